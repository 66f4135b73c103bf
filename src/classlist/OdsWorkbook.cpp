/*
 * Reads the first used column, or the first width columns, of an OpenDocument spreadsheet's active
 * sheet. read first checks the manifest for encryption, then takes the active sheet's name from
 * settings.xml through SettingsHandler, then streams content.xml through ContentHandler.
 * ContentHandler collects cells into one of two SheetColumns: the sheet with that name, and the
 * first sheet as a fallback. Whichever applies is handed to FirstColumn::take. Size limits inside
 * the handler throw XmlSax::Abort, which leaves read unhandled.
 */
#include "classlist/OdsWorkbook.h"

#include "classlist/SheetColumn.h"
#include "classlist/XmlSax.h"
#include "classlist/ZipArchive.h"
#include "classlist/ZipWorkbookReaders.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace OdsWorkbook
{

using Failure = FirstColumn::Failure;
using ZipWorkbookReaders::MaxCells;
using ZipWorkbookReaders::MaxSheets;

namespace
{

// The name of the sheet open when the file was saved: settings.xml's first
// "ActiveTable" item.
class SettingsHandler : public XmlSax::Handler
{
public:
    // Attributes arrive before the start_element of their element, which reads them and then
    // clears them.
    void attribute(const XmlSax::Attribute &a) { attrs.add(a); }
    void start_element(const XmlSax::Element &e)
    {
        // Only the first ActiveTable item counts, because found is set when it ends. The text that
        // follows it is the sheet's name.
        inActive = e.name == "config-item" && attrs.value("name", true) == "ActiveTable" && !found;
        attrs.clear();
    }
    void end_element(const XmlSax::Element &)
    {
        if (inActive)
            found = true;
        inActive = false;
    }
    void characters(std::string_view s, bool)
    {
        // The name stops growing once it reaches 1000 bytes.
        if (inActive && name.size() < 1000)
            name.append(s);
    }
    std::string name;

private:
    XmlSax::Attributes attrs;
    bool inActive = false, found = false;
};

// The cells of content.xml. Only the sheet named active (or, when none is,
// the first) is kept; of each row only its leftmost value, which is all the
// first used column needs, repeated over the row's repeat count.
class ContentHandler : public XmlSax::Handler
{
public:
    ContentHandler(const std::string &activeName, int width)
        : first(width)
        , named(width)
        , activeName(activeName)
        , width(width)
    {
    }
    void attribute(const XmlSax::Attribute &a) { attrs.add(a); }
    void start_element(const XmlSax::Element &e)
    {
        // Inside an annotation, only nested annotation elements are counted, so that the closing
        // one is found. Everything else, tables included, is skipped.
        if (annotation) {
            annotation += e.name == "annotation";
        } else if (e.name == "table") {
            // A table inside a table only raises the depth; only top-level tables start a sheet.
            if (++tableDepth == 1)
                startTable(attrs.value("name", true));
        } else if (tableDepth != 1 || !current) {
        } else if (e.name == "table-row") {
            // The repeat count is kept between 1 and 2^24, so a huge or missing count cannot
            // inflate the loop in endRow.
            rowRepeat
                = qBound<qint64>(1, XmlSax::toNumber(attrs.value("number-rows-repeated", true), 1), qint64(1) << 24);
            col = 0;
            rowValues.clear();
        } else if (e.name == "table-cell" || e.name == "covered-table-cell") {
            startCell();
        } else if (inCell && e.name == "annotation") {
            annotation = 1;
        } else if (inCell && e.name == "p") {
            // Only text inside a paragraph is kept, and paragraphs after the first start on a new
            // line.
            if (paragraphs++)
                text += '\n';
        } else if (inCell && e.name == "s") {
            // A run of c spaces, kept between 1 and 100.
            text.append(size_t(qBound<qint64>(1, XmlSax::toNumber(attrs.value("c", true), 1), qint64(100))), ' ');
        } else if (inCell && (e.name == "tab" || e.name == "line-break")) {
            text += ' ';
        }
        attrs.clear();
    }
    void end_element(const XmlSax::Element &e)
    {
        if (annotation) {
            annotation -= e.name == "annotation";
        } else if (e.name == "table") {
            --tableDepth;
            if (tableDepth == 0)
                current = nullptr;
        } else if (tableDepth != 1 || !current) {
        } else if (e.name == "table-cell" || e.name == "covered-table-cell") {
            endCell();
        } else if (e.name == "table-row") {
            endRow();
        }
    }
    void characters(std::string_view s, bool)
    {
        // Text is appended only while under the cap, so it can exceed the cap by at most one
        // chunk.
        if (inCell && !annotation && paragraphs && text.size() < size_t(4 * SheetColumn::MaxTextChars))
            text.append(s.substr(0, size_t(4 * SheetColumn::MaxTextChars)));
    }

    SheetColumn first, named;
    bool sawNamed = false;

private:
    void startTable(std::string_view name)
    {
        ++tables;
        row = 0;
        // The first table carrying the active name goes to named; later tables of that name do
        // not. Otherwise only the first table is kept, in first. A first table that is itself the
        // active one fills named and leaves first empty.
        if (!activeName.empty() && name == activeName && !sawNamed) {
            sawNamed = true;
            current = &named;
        } else {
            current = tables == 1 ? &first : nullptr;
        }
        if (tables > MaxSheets)
            throw XmlSax::Abort { Failure::TooBig };
    }
    void startCell()
    {
        // Only the cells of kept sheets are counted, because startCell is reached only for them.
        if (++cells > MaxCells)
            throw XmlSax::Abort { Failure::TooBig };
        inCell = true;
        cellRepeat
            = qBound<qint64>(1, XmlSax::toNumber(attrs.value("number-columns-repeated", true), 1), qint64(1) << 24);
        type = std::string(attrs.value("value-type", true).substr(0, 16));
        value = std::string(attrs.value("value", true).substr(0, 64));
        stringValue = std::string(attrs.value("string-value", true).substr(0, 4 * SheetColumn::MaxTextChars));
        // Whether the attribute exists is taken from the full value, not the cut one.
        hasStringValue = !attrs.value("string-value", true).empty();
        text.clear();
        paragraphs = 0;
    }
    void endCell()
    {
        inCell = false;
        // A row's first width values: the cells after them lie beyond the columns kept.
        if (rowValues.size() < width && !type.empty() && type != "boolean") {
            std::optional<QString> v;
            if (type == "float" || type == "percentage" || type == "currency") {
                bool ok = false;
                double d = QByteArrayView(value.data(), qsizetype(value.size())).toDouble(&ok);
                if (ok)
                    v = SheetColumn::numberText(d);
            } else {
                v = XmlSax::utf8(hasStringValue ? stringValue : text);
            }
            // Empty values are dropped. Cells with no value-type or of boolean type add nothing,
            // but they still move col.
            if (v && !v->isEmpty())
                rowValues.append({ col, *v });
        }
        // A cell repeated across columns is recorded once, at its first column. For example, a
        // cell at col 2 repeated 3 times moves col to 5.
        col = qMin<qint64>(col + cellRepeat, 1 << 24);
    }
    void endRow()
    {
        // Each value is written to every repeated row. A row repeated 3 times at row 10 fills rows
        // 10 to 12, and the next row is 13. A repeated row with no values adds no cells and only
        // moves row.
        for (const auto &[at, value] : rowValues)
            for (qint64 i = 0; i < rowRepeat && !current->overflowed(); ++i)
                current->text(row + i, at, value);
        if (current->overflowed())
            throw XmlSax::Abort { Failure::TooManyRows };
        row = qMin<qint64>(row + rowRepeat, qint64(1) << 40);
    }

    // Refers to the SettingsHandler's name, which must outlive this handler.
    const std::string &activeName;
    XmlSax::Attributes attrs;
    SheetColumn *current = nullptr;
    int tableDepth = 0, tables = 0, annotation = 0, paragraphs = 0;
    qint64 row = 0, col = 0, rowRepeat = 1, cellRepeat = 1, cells = 0;
    bool inCell = false, hasStringValue = false;
    std::string type, value, stringValue, text;
    const int width;
    QList<std::pair<qint64, QString>> rowValues;
};

} // namespace

Failure read(ZipArchive &archive, FirstColumn &result)
{
    // An encrypted package is reported before any part is parsed.
    if (std::optional<QByteArray> manifest = archive.part(QStringLiteral("META-INF/manifest.xml"));
        manifest && manifest->contains("encryption-data"))
        return Failure::Encrypted;
    SettingsHandler settings;
    if (std::optional<QByteArray> data = archive.part(QStringLiteral("settings.xml")))
        XmlSax::parse(*data, settings); // without it, the first sheet
    std::optional<QByteArray> content = archive.part(QStringLiteral("content.xml"));
    // A failure the archive itself recorded wins over plain damage.
    if (!content)
        return archive.failure != Failure::None ? archive.failure : Failure::Damaged;
    ContentHandler handler(settings.name, result.width);
    if (!XmlSax::parse(*content, handler))
        return Failure::Damaged;
    // The named sheet wins whenever it was found. Otherwise the first sheet is used.
    const SheetColumn &column = handler.sawNamed ? handler.named : handler.first;
    result.take(column);
    return result.failure;
}

} // namespace OdsWorkbook
