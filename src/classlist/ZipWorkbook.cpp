// Zipped workbooks: Office Open XML (.xlsx, .xlsm) and OpenDocument (.ods).
//
// libzip unpacks the parts, streaming, with a cap on what they really
// produce, so a small hostile file cannot make us allocate much. libxml2's
// SAX parser reads the XML parts (no network, no entity substitution, its
// own depth and size limits).
//
// liborcus has whole-format filters for both and a SAX parser; none is used
// here because, in 0.17 (Debian 12): the xlsx filter drops inline strings,
// which openpyxl and Gnumeric write for every text cell, and part names given
// from the package root ("/xl/worksheets/sheet1.xml", as openpyxl writes
// them); the ods filter fails on nested text spans (Gnumeric writes them for
// rich text) and does not read settings.xml, where the active sheet is named;
// both size each part from what the zip directory declares (gigabytes from a
// small file); and under fuzzing the filter crashes and the SAX parser aborts
// on assertions and reads past the end of its buffer (a cut-short attribute
// value, a character reference beyond U+10FFFF). What is ours is the little of
// each format a list needs: the sheet list and the active sheet, and the cells
// of that sheet.
#include "classlist/ZipWorkbook.h"

#include "classlist/SheetColumn.h"

#include <functional>
#include <libxml/parser.h>
#include <list>
#include <memory>
#include <string>
#include <vector>
#include <zip.h>

namespace ZipWorkbook
{
namespace
{

// What a class list workbook never comes near, unpacked.
constexpr qint64 MaxPartBytes = 16 * 1024 * 1024;
constexpr qint64 MaxTotalBytes = 32 * 1024 * 1024;
constexpr qint64 MaxEntries = 10000;
constexpr int MaxSheets = 1000;
// Cells (and shared strings) in a part; a class list has a few dozen. An
// OpenDocument repeat count is bounded by the rows a list can have instead.
constexpr qint64 MaxCells = 4 * 1000 * 1000;

struct Abort { // thrown from a handler to stop the parser
    Failure failure;
};

class Strings
{
public:
    size_t append(std::string_view s)
    {
        if (offsets.size() >= size_t(MaxCells))
            throw Abort { Failure::TooBig };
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

// A zip archive whose parts are unpacked on demand, within the caps.
class Archive
{
public:
    explicit Archive(const QByteArray &bytes)
    {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
        if (source)
            zip = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (source && !zip)
            zip_source_free(source);
        zip_error_fini(&error);
        if (zip && zip_get_num_entries(zip, 0) > MaxEntries)
            failure = Failure::TooBig;
    }
    ~Archive()
    {
        if (zip)
            zip_discard(zip);
    }
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    bool isOpen() const { return zip; }
    // The first fault met while unpacking; a part that failed reads as absent.
    Failure failure = Failure::None;

    // The part's bytes, or nullopt when it is absent or cannot be unpacked.
    std::optional<QByteArray> part(const QString &name)
    {
        if (!zip || failure != Failure::None)
            return std::nullopt;
        QByteArray utf8 = name.toUtf8();
        zip_int64_t i = zip_name_locate(zip, utf8.constData(), 0);
        if (i < 0)
            return std::nullopt;
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_ENCRYPTION_METHOD)
            && st.encryption_method != ZIP_EM_NONE) {
            failure = Failure::Encrypted;
            return std::nullopt;
        }
        zip_file_t *file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (!file) {
            failure = Failure::Damaged;
            return std::nullopt;
        }
        QByteArray data;
        char buffer[16384];
        zip_int64_t got = 0;
        while ((got = zip_fread(file, buffer, sizeof buffer)) > 0) {
            unpacked += got;
            if (data.size() + got > MaxPartBytes || unpacked > MaxTotalBytes) {
                failure = Failure::TooBig;
                break;
            }
            data.append(buffer, qsizetype(got));
        }
        zip_fclose(file);
        if (got < 0)
            failure = Failure::Damaged;
        if (failure != Failure::None)
            return std::nullopt;
        return data;
    }

private:
    zip_t *zip = nullptr;
    qint64 unpacked = 0;
};

// One element's or attribute's qualified name, as the parser reports it:
// handlers compare local names (prefixes vary between writers).
struct XmlElement {
    std::string_view ns; // the prefix
    std::string_view name;
};
struct XmlAttribute {
    std::string_view ns;
    std::string_view name;
    std::string_view value;
    bool transient; // the value lives only as long as the call
};

// What a handler may do; each overrides what it needs. An element's
// attributes come before it.
class XmlHandler
{
public:
    void attribute(const XmlAttribute &) { }
    void start_element(const XmlElement &) { }
    void end_element(const XmlElement &) { }
    void characters(std::string_view, bool) { }
};

// the handlers below keep them until it comes.
struct Attributes {
    QList<XmlAttribute> list;
    std::list<std::string> owned; // values the parser decoded into a buffer of its own (a list keeps them in place)
    void add(const XmlAttribute &a)
    {
        XmlAttribute copy = a;
        if (a.transient) {
            owned.emplace_back(a.value);
            copy.value = owned.back();
        }
        list.append(copy);
    }
    // The attribute's value; qualified: the name must carry a prefix (as r:id does).
    std::string_view value(std::string_view name, bool qualified = false) const
    {
        for (const auto &a : list)
            if (a.name == name && (a.ns.empty() != qualified))
                return a.value;
        return {};
    }
    void clear()
    {
        list.clear();
        owned.clear();
    }
};

qint64 toNumber(std::string_view s, qint64 fallback)
{
    bool ok = false;
    qint64 v = QByteArrayView(s.data(), qsizetype(s.size())).toLongLong(&ok);
    return ok ? v : fallback;
}

QString utf8(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::string_view view(const xmlChar *s)
{
    return s ? std::string_view(reinterpret_cast<const char *>(s)) : std::string_view();
}

// Runs libxml2's SAX parser over a part, calling the handler. False when the
// part is not well-formed XML. An Abort thrown by the handler stops the
// parser and is thrown again here, outside libxml2's C frames.
template <typename Handler> bool parseXml(const QByteArray &xml, Handler &handler)
{
    struct Adapter {
        Handler &handler;
        xmlParserCtxtPtr context = nullptr;
        std::optional<Abort> abort;
        void guard(const std::function<void()> &call)
        {
            if (abort)
                return;
            try {
                call();
            } catch (const Abort &a) {
                abort = a;
                xmlStopParser(context);
            }
        }
    } adapter { handler, nullptr, std::nullopt };

    xmlSAXHandler sax {};
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = [](void *user, const xmlChar *local, const xmlChar *prefix, const xmlChar *, int,
                             const xmlChar **, int count, int, const xmlChar **attributes) {
        auto *a = static_cast<Adapter *>(user);
        // The values stay valid until this call returns, so past the element too.
        a->guard([&] {
            for (int i = 0; i < count; ++i) {
                const xmlChar *const *at = attributes + 5 * i;
                a->handler.attribute({ view(at[1]), view(at[0]),
                    std::string_view(reinterpret_cast<const char *>(at[3]), size_t(at[4] - at[3])), false });
            }
            a->handler.start_element({ view(prefix), view(local) });
        });
    };
    sax.endElementNs = [](void *user, const xmlChar *local, const xmlChar *prefix, const xmlChar *) {
        auto *a = static_cast<Adapter *>(user);
        a->guard([&] { a->handler.end_element({ view(prefix), view(local) }); });
    };
    sax.characters = [](void *user, const xmlChar *text, int length) {
        auto *a = static_cast<Adapter *>(user);
        a->guard([&] {
            a->handler.characters(std::string_view(reinterpret_cast<const char *>(text), size_t(length)), true);
        });
    };
    sax.serror = [](void *, xmlErrorPtr) {};

    xmlParserCtxtPtr context = xmlCreatePushParserCtxt(&sax, &adapter, nullptr, 0, nullptr);
    if (!context)
        return false;
    adapter.context = context;
    xmlCtxtUseOptions(context, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlParseChunk(context, xml.constData(), int(xml.size()), 1);
    bool ok = context->wellFormed && !adapter.abort;
    xmlFreeParserCtxt(context);
    if (adapter.abort)
        throw *adapter.abort;
    return ok;
}

// The names of the sheet's first used column, or why there are none.
Failure take(const SheetColumn &column, FirstColumn &result)
{
    switch (column.state()) {
    case SheetColumn::State::Empty:
        return Failure::Empty;
    case SheetColumn::State::TooManyRows:
        return Failure::TooManyRows;
    case SheetColumn::State::Ok:
        break;
    }
    result.names = column.names();
    return Failure::None;
}

// OpenDocument.

// The name of the sheet open when the file was saved: settings.xml's first
// "ActiveTable" item.
class SettingsHandler : public XmlHandler
{
public:
    void attribute(const XmlAttribute &a) { attrs.add(a); }
    void start_element(const XmlElement &e)
    {
        inActive = e.name == "config-item" && attrs.value("name", true) == "ActiveTable" && !found;
        attrs.clear();
    }
    void end_element(const XmlElement &)
    {
        if (inActive)
            found = true;
        inActive = false;
    }
    void characters(std::string_view s, bool)
    {
        if (inActive && name.size() < 1000)
            name.append(s);
    }
    std::string name;

private:
    Attributes attrs;
    bool inActive = false, found = false;
};

// The cells of content.xml. Only the sheet named active (or, when none is,
// the first) is kept; of each row only its leftmost value, which is all the
// first used column needs, repeated over the row's repeat count.
class ContentHandler : public XmlHandler
{
public:
    explicit ContentHandler(const std::string &activeName)
        : activeName(activeName)
    {
    }
    void attribute(const XmlAttribute &a) { attrs.add(a); }
    void start_element(const XmlElement &e)
    {
        if (annotation) {
            annotation += e.name == "annotation";
        } else if (e.name == "table") {
            if (++tableDepth == 1)
                startTable(attrs.value("name", true));
        } else if (tableDepth != 1 || !current) {
        } else if (e.name == "table-row") {
            rowRepeat = qBound<qint64>(1, toNumber(attrs.value("number-rows-repeated", true), 1), qint64(1) << 24);
            col = 0;
            rowValue.reset();
        } else if (e.name == "table-cell" || e.name == "covered-table-cell") {
            startCell();
        } else if (inCell && e.name == "annotation") {
            annotation = 1;
        } else if (inCell && e.name == "p") {
            if (paragraphs++)
                text += '\n';
        } else if (inCell && e.name == "s") {
            text.append(size_t(qBound<qint64>(1, toNumber(attrs.value("c", true), 1), qint64(100))), ' ');
        } else if (inCell && (e.name == "tab" || e.name == "line-break")) {
            text += ' ';
        }
        attrs.clear();
    }
    void end_element(const XmlElement &e)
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
        if (!activeName.empty() && name == activeName && !sawNamed) {
            sawNamed = true;
            current = &named;
        } else {
            current = tables == 1 ? &first : nullptr;
        }
        if (tables > MaxSheets)
            throw Abort { Failure::TooBig };
    }
    void startCell()
    {
        if (++cells > MaxCells)
            throw Abort { Failure::TooBig };
        inCell = true;
        cellRepeat = qBound<qint64>(1, toNumber(attrs.value("number-columns-repeated", true), 1), qint64(1) << 24);
        type = std::string(attrs.value("value-type", true).substr(0, 16));
        value = std::string(attrs.value("value", true).substr(0, 64));
        stringValue = std::string(attrs.value("string-value", true).substr(0, 4 * SheetColumn::MaxTextChars));
        hasStringValue = !attrs.value("string-value", true).empty();
        text.clear();
        paragraphs = 0;
    }
    void endCell()
    {
        inCell = false;
        if (!rowValue && !type.empty() && type != "boolean") {
            std::optional<QString> v;
            if (type == "float" || type == "percentage" || type == "currency") {
                bool ok = false;
                double d = QByteArrayView(value.data(), qsizetype(value.size())).toDouble(&ok);
                if (ok)
                    v = SheetColumn::numberText(d);
            } else {
                v = utf8(hasStringValue ? stringValue : text);
            }
            if (v && !v->isEmpty())
                rowValue = { col, *v };
        }
        col = qMin<qint64>(col + cellRepeat, 1 << 24);
    }
    void endRow()
    {
        if (rowValue)
            for (qint64 i = 0; i < rowRepeat && !current->overflowed(); ++i)
                current->text(row + i, rowValue->first, rowValue->second);
        if (current->overflowed())
            throw Abort { Failure::TooManyRows };
        row = qMin<qint64>(row + rowRepeat, qint64(1) << 40);
    }

    const std::string &activeName;
    Attributes attrs;
    SheetColumn *current = nullptr;
    int tableDepth = 0, tables = 0, annotation = 0, paragraphs = 0;
    qint64 row = 0, col = 0, rowRepeat = 1, cellRepeat = 1, cells = 0;
    bool inCell = false, hasStringValue = false;
    std::string type, value, stringValue, text;
    std::optional<std::pair<qint64, QString>> rowValue;
};

Failure readOds(Archive &archive, FirstColumn &result)
{
    if (std::optional<QByteArray> manifest = archive.part(QStringLiteral("META-INF/manifest.xml"));
        manifest && manifest->contains("encryption-data"))
        return Failure::Encrypted;
    SettingsHandler settings;
    if (std::optional<QByteArray> data = archive.part(QStringLiteral("settings.xml")))
        parseXml(*data, settings); // without it, the first sheet
    std::optional<QByteArray> content = archive.part(QStringLiteral("content.xml"));
    if (!content)
        return archive.failure != Failure::None ? archive.failure : Failure::Damaged;
    ContentHandler handler(settings.name);
    if (!parseXml(*content, handler))
        return Failure::Damaged;
    const SheetColumn &column = handler.sawNamed ? handler.named : handler.first;
    return take(column, result);
}

// Office Open XML.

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

class RelationshipsHandler : public XmlHandler
{
public:
    explicit RelationshipsHandler(const QString &part)
        : part(part)
    {
    }
    void attribute(const XmlAttribute &a) { attrs.add(a); }
    void start_element(const XmlElement &e)
    {
        if (e.name == "Relationship" && attrs.value("TargetMode") != "External" && out.size() < MaxSheets * 4)
            out.append(
                { utf8(attrs.value("Id")), utf8(attrs.value("Type")), resolvePart(part, utf8(attrs.value("Target"))) });
        attrs.clear();
    }
    QList<Relationship> out;

private:
    QString part;
    Attributes attrs;
};

// The relationships of a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
QList<Relationship> relationships(Archive &archive, const QString &part)
{
    int slash = int(part.lastIndexOf(QLatin1Char('/')));
    QString rels = part.left(slash + 1) + QLatin1String("_rels/") + part.mid(slash + 1) + QLatin1String(".rels");
    RelationshipsHandler handler(part);
    if (std::optional<QByteArray> data = archive.part(rels))
        parseXml(*data, handler);
    return handler.out;
}

QString relationshipTarget(const QList<Relationship> &rels, QLatin1String typeEnd)
{
    for (const Relationship &r : rels)
        if (r.type.endsWith(typeEnd))
            return r.target;
    return {};
}

class WorkbookHandler : public XmlHandler
{
public:
    void attribute(const XmlAttribute &a) { attrs.add(a); }
    void start_element(const XmlElement &e)
    {
        if (e.name == "workbookView" && activeTab < 0)
            activeTab = qMax<qint64>(0, toNumber(attrs.value("activeTab"), 0));
        else if (e.name == "sheet" && sheetIds.size() < MaxSheets)
            sheetIds.append(utf8(attrs.value("id", true)));
        attrs.clear();
    }
    QStringList sheetIds;
    qint64 activeTab = -1;

private:
    Attributes attrs;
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

class SharedStringsHandler : public XmlHandler
{
public:
    explicit SharedStringsHandler(Strings &strings)
        : strings(strings)
    {
    }
    void start_element(const XmlElement &e)
    {
        if (e.name == "si") {
            inItem = true;
            item = {};
        } else if (inItem) {
            item.start(e.name);
        }
    }
    void end_element(const XmlElement &e)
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
    qint64 r = toNumber(ref.substr(i), 0);
    if (r >= 1)
        row = r - 1;
    return col - 1;
}

class SheetHandler : public XmlHandler
{
public:
    SheetHandler(const Strings &strings, SheetColumn &column)
        : strings(strings)
        , column(column)
    {
    }
    void attribute(const XmlAttribute &a) { attrs.add(a); }
    void start_element(const XmlElement &e)
    {
        if (e.name == "row") {
            qint64 r = toNumber(attrs.value("r"), 0);
            row = r >= 1 ? r - 1 : row + 1;
            col = -1;
        } else if (e.name == "c") {
            if (++cells > MaxCells)
                throw Abort { Failure::TooBig };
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
    void end_element(const XmlElement &e)
    {
        if (e.name == "c" && inCell) {
            inCell = false;
            commit();
            if (column.overflowed())
                throw Abort { Failure::TooManyRows };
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
            qint64 i = toNumber(value, -1);
            if (i < 0 || (!strings.isEmpty(size_t(i)) && !strings.at(size_t(i)))) {
                damaged = true;
                return;
            }
            if (std::optional<QString> text = strings.at(size_t(i)))
                column.text(row, col, *text);
        } else if (inlineText) {
            column.text(row, col, utf8(item.text));
        } else if (type == "str" || type == "inlineStr" || type == "d") {
            column.text(row, col, utf8(value));
        } else if (type.empty() || type == "n") {
            bool ok = false;
            double v = QByteArrayView(value.data(), qsizetype(value.size())).toDouble(&ok);
            if (ok)
                column.number(row, col, v);
        } // booleans and errors are not names
    }

    const Strings &strings;
    SheetColumn &column;
    Attributes attrs;
    ItemText item;
    std::string type, value;
    qint64 row = -1, col = -1, cells = 0;
    bool inCell = false, inValue = false, inlineText = false, hasValue = false;
};

Failure readXlsx(Archive &archive, FirstColumn &result)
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
    if (!parseXml(*bookXml, workbook) || workbook.sheetIds.isEmpty())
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
        if (data && !parseXml(*data, handler))
            return Failure::Damaged;
    }

    SheetColumn column;
    SheetHandler handler(strings, column);
    if (!parseXml(*sheetXml, handler) || handler.damaged)
        return Failure::Damaged;
    return take(column, result);
}

} // namespace

FirstColumn firstColumn(const QByteArray &bytes)
{
    FirstColumn result;
    Archive archive(bytes);
    if (!archive.isOpen()) {
        result.failure = Failure::Damaged;
        return result;
    }
    if (archive.failure == Failure::None) {
        std::optional<QByteArray> mimetype = archive.part(QStringLiteral("mimetype"));
        std::optional<QByteArray> types = archive.part(QStringLiteral("[Content_Types].xml"));
        if (mimetype && mimetype->startsWith("application/vnd.oasis.opendocument.spreadsheet"))
            result.kind = Kind::Ods;
        else if (types && types->contains("spreadsheetml"))
            result.kind = Kind::Xlsx;
    }
    if (archive.failure != Failure::None)
        result.failure = archive.failure;
    else if (result.kind == Kind::Ods) {
        try {
            result.failure = readOds(archive, result);
        } catch (const Abort &a) {
            result.failure = a.failure;
        }
    } else if (result.kind == Kind::Xlsx) {
        try {
            result.failure = readXlsx(archive, result);
        } catch (const Abort &a) {
            result.failure = a.failure;
        }
    } else
        result.failure = Failure::NotWorkbook;
    if (result.failure != Failure::None)
        result.names.clear();
    return result;
}

} // namespace ZipWorkbook
