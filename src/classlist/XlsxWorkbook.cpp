#include "classlist/XlsxWorkbook.h"

#include "classlist/SheetColumn.h"
#include "classlist/XmlSax.h"
#include "classlist/ZipArchive.h"
#include "classlist/ZipWorkbookReaders.h"

#include <QList>
#include <QStringList>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace XlsxWorkbook
{

using Failure = FirstColumn::Failure;
using ZipWorkbookReaders::MaxCells;
using ZipWorkbookReaders::MaxSheets;

namespace
{

// The shared string table, kept packed as UTF-8: a string is decoded when a
// cell needs it.
class Strings
{
public:
    size_t append(std::string_view s)
    {
        if (offsets.size() >= size_t(MaxCells))
            throw XmlSax::Abort { Failure::TooBig };
        offsets.push_back(quint32(pool.size()));
        pool.append(s);
        offsets.push_back(quint32(pool.size()));
        return offsets.size() / 2 - 1;
    }
    // The string, or nullopt for an index the table does not have.
    std::optional<QString> at(size_t i) const
    {
        if (i >= offsets.size() / 2)
            return std::nullopt;
        quint32 from = offsets[2 * i], to = offsets[2 * i + 1];
        qsizetype n = qMin<qsizetype>(to - from, 4 * SheetColumn::MaxTextChars);
        return QString::fromUtf8(pool.data() + from, n);
    }
    bool isEmpty(size_t i) const { return i < offsets.size() / 2 && offsets[2 * i] == offsets[2 * i + 1]; }

private:
    std::string pool;
    std::vector<quint32> offsets; // start and end of each string in pool
};

// A part name from a relationship's target: relative to the folder of the
// part that holds the relationship, or from the package root when it starts
// with '/'.
QString resolvePart(const QString &base, const QString &target)
{
    QString path = target.startsWith(QLatin1Char('/'))
        ? target.mid(1)
        : base.section(QLatin1Char('/'), 0, -2) + QLatin1Char('/') + target;
    QStringList out;
    for (const QString &piece : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (piece == QLatin1String(".."))
            out.isEmpty() ? void() : out.removeLast();
        else if (piece != QLatin1String("."))
            out.append(piece);
    }
    return out.join(QLatin1Char('/'));
}

struct Relationship {
    QString id, type, target;
};

class RelationshipsHandler : public XmlSax::Handler
{
public:
    explicit RelationshipsHandler(const QString &part)
        : part(part)
    {
    }
    void attribute(const XmlSax::Attribute &a) { attrs.add(a); }
    void start_element(const XmlSax::Element &e)
    {
        if (e.name == "Relationship" && attrs.value("TargetMode") != "External" && out.size() < MaxSheets * 4)
            out.append({ XmlSax::utf8(attrs.value("Id")), XmlSax::utf8(attrs.value("Type")),
                resolvePart(part, XmlSax::utf8(attrs.value("Target"))) });
        attrs.clear();
    }
    QList<Relationship> out;

private:
    QString part;
    XmlSax::Attributes attrs;
};

// The relationships of a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
QList<Relationship> relationships(ZipArchive &archive, const QString &part)
{
    int slash = int(part.lastIndexOf(QLatin1Char('/')));
    QString rels = part.left(slash + 1) + QLatin1String("_rels/") + part.mid(slash + 1) + QLatin1String(".rels");
    RelationshipsHandler handler(part);
    if (std::optional<QByteArray> data = archive.part(rels))
        XmlSax::parse(*data, handler);
    return handler.out;
}

QString relationshipTarget(const QList<Relationship> &rels, QLatin1String typeEnd)
{
    for (const Relationship &r : rels)
        if (r.type.endsWith(typeEnd))
            return r.target;
    return {};
}

class WorkbookHandler : public XmlSax::Handler
{
public:
    void attribute(const XmlSax::Attribute &a) { attrs.add(a); }
    void start_element(const XmlSax::Element &e)
    {
        if (e.name == "workbookView" && activeTab < 0)
            activeTab = qMax<qint64>(0, XmlSax::toNumber(attrs.value("activeTab"), 0));
        else if (e.name == "sheet" && sheetIds.size() < MaxSheets)
            sheetIds.append(XmlSax::utf8(attrs.value("id", true)));
        attrs.clear();
    }
    QStringList sheetIds;
    qint64 activeTab = -1;

private:
    XmlSax::Attributes attrs;
};

// Collects the text of string items (<si> in the table, <is> in a cell): the
// <t> elements of plain or rich text, without phonetic hints (<rPh>).
class ItemText
{
public:
    void start(std::string_view name)
    {
        if (name == "rPh")
            ++phonetic;
        else if (name == "t" && !phonetic)
            inText = true;
    }
    void end(std::string_view name)
    {
        if (name == "rPh")
            phonetic = qMax(0, phonetic - 1);
        else if (name == "t")
            inText = false;
    }
    void characters(std::string_view s)
    {
        if (inText && text.size() < size_t(4 * SheetColumn::MaxTextChars))
            text.append(s.substr(0, size_t(4 * SheetColumn::MaxTextChars)));
    }
    std::string text;

private:
    int phonetic = 0;
    bool inText = false;
};

class SharedStringsHandler : public XmlSax::Handler
{
public:
    explicit SharedStringsHandler(Strings &strings)
        : strings(strings)
    {
    }
    void start_element(const XmlSax::Element &e)
    {
        if (e.name == "si") {
            inItem = true;
            item = {};
        } else if (inItem) {
            item.start(e.name);
        }
    }
    void end_element(const XmlSax::Element &e)
    {
        if (e.name == "si" && inItem) {
            strings.append(item.text);
            inItem = false;
        } else if (inItem) {
            item.end(e.name);
        }
    }
    void characters(std::string_view s, bool) { item.characters(s); }

private:
    Strings &strings;
    ItemText item;
    bool inItem = false;
};

// "C5" -> column 2 and row 4; no letters -> -1.
qint64 columnOf(std::string_view ref, qint64 &row)
{
    qint64 col = 0;
    size_t i = 0;
    for (; i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z')); ++i)
        col = qMin<qint64>(col * 26 + ((ref[i] & ~0x20) - 'A' + 1), 1 << 20);
    if (i == 0)
        return -1;
    qint64 r = XmlSax::toNumber(ref.substr(i), 0);
    if (r >= 1)
        row = r - 1;
    return col - 1;
}

class SheetHandler : public XmlSax::Handler
{
public:
    SheetHandler(const Strings &strings, SheetColumn &column)
        : strings(strings)
        , column(column)
    {
    }
    void attribute(const XmlSax::Attribute &a) { attrs.add(a); }
    void start_element(const XmlSax::Element &e)
    {
        if (e.name == "row") {
            qint64 r = XmlSax::toNumber(attrs.value("r"), 0);
            row = r >= 1 ? r - 1 : row + 1;
            col = -1;
        } else if (e.name == "c") {
            if (++cells > MaxCells)
                throw XmlSax::Abort { Failure::TooBig };
            qint64 at = columnOf(attrs.value("r"), row);
            col = at >= 0 ? at : col + 1;
            type = std::string(attrs.value("t").substr(0, 16));
            inCell = true;
            hasValue = inlineText = inValue = false;
            value.clear();
            item = {};
        } else if (inCell && e.name == "v") {
            inValue = hasValue = true;
        } else if (inCell && e.name == "is") {
            inlineText = hasValue = true;
        } else if (inlineText) {
            item.start(e.name);
        }
        attrs.clear();
    }
    void end_element(const XmlSax::Element &e)
    {
        if (e.name == "c" && inCell) {
            inCell = false;
            commit();
            if (column.overflowed())
                throw XmlSax::Abort { Failure::TooManyRows };
        } else if (e.name == "v") {
            inValue = false;
        } else if (inlineText) {
            item.end(e.name);
        }
    }
    void characters(std::string_view s, bool)
    {
        if (inValue && value.size() < size_t(4 * SheetColumn::MaxTextChars))
            value.append(s.substr(0, size_t(4 * SheetColumn::MaxTextChars)));
        else if (inlineText)
            item.characters(s);
    }
    bool damaged = false;

private:
    void commit()
    {
        if (!hasValue || row < 0)
            return;
        if (type == "s") {
            qint64 i = XmlSax::toNumber(value, -1);
            if (i < 0 || (!strings.isEmpty(size_t(i)) && !strings.at(size_t(i)))) {
                damaged = true;
                return;
            }
            if (std::optional<QString> text = strings.at(size_t(i)))
                column.text(row, col, *text);
        } else if (inlineText) {
            column.text(row, col, XmlSax::utf8(item.text));
        } else if (type == "str" || type == "inlineStr" || type == "d") {
            column.text(row, col, XmlSax::utf8(value));
        } else if (type.empty() || type == "n") {
            bool ok = false;
            double v = QByteArrayView(value.data(), qsizetype(value.size())).toDouble(&ok);
            if (ok)
                column.number(row, col, v);
        } // booleans and errors are not names
    }

    const Strings &strings;
    SheetColumn &column;
    XmlSax::Attributes attrs;
    ItemText item;
    std::string type, value;
    qint64 row = -1, col = -1, cells = 0;
    bool inCell = false, inValue = false, inlineText = false, hasValue = false;
};

} // namespace

Failure read(ZipArchive &archive, FirstColumn &result)
{
    auto unpackFailure = [&] { return archive.failure != Failure::None ? archive.failure : Failure::Damaged; };
    QString book = relationshipTarget(relationships(archive, QString()), QLatin1String("/officeDocument"));
    if (book.isEmpty())
        book = QStringLiteral("xl/workbook.xml");
    std::optional<QByteArray> bookXml = archive.part(book);
    if (!bookXml)
        return unpackFailure();

    // The sheets in tab order, and the tab open when the book was saved.
    WorkbookHandler workbook;
    if (!XmlSax::parse(*bookXml, workbook) || workbook.sheetIds.isEmpty())
        return Failure::Damaged;
    qint64 activeTab = workbook.activeTab < workbook.sheetIds.size() ? qMax<qint64>(0, workbook.activeTab) : 0;
    QList<Relationship> rels = relationships(archive, book);
    QString sheetPart;
    for (const Relationship &r : rels)
        if (r.id == workbook.sheetIds.at(activeTab))
            sheetPart = r.target;
    if (sheetPart.isEmpty())
        return unpackFailure();
    std::optional<QByteArray> sheetXml = archive.part(sheetPart);
    if (!sheetXml)
        return unpackFailure();

    // Shared strings, kept packed as UTF-8 and decoded when a cell needs one.
    Strings strings;
    QString stringsPart = relationshipTarget(rels, QLatin1String("/sharedStrings"));
    if (!stringsPart.isEmpty()) {
        std::optional<QByteArray> data = archive.part(stringsPart);
        if (!data && archive.failure != Failure::None)
            return archive.failure;
        SharedStringsHandler handler(strings);
        if (data && !XmlSax::parse(*data, handler))
            return Failure::Damaged;
    }

    SheetColumn column(result.width);
    SheetHandler handler(strings, column);
    if (!XmlSax::parse(*sheetXml, handler) || handler.damaged)
        return Failure::Damaged;
    result.take(column);
    return result.failure;
}

} // namespace XlsxWorkbook
