// Zipped workbooks. libzip unpacks the parts, streaming, with a cap on
// what they really produce: a small hostile file must not make us allocate
// gigabytes (liborcus sizes each part from the size the zip directory
// declares, so it never sees the original archive).
//
// OpenDocument is read with liborcus, through our own import factory that
// keeps only the first used column of each sheet (SheetColumn); liborcus 0.17
// does not read settings.xml, where the active sheet is named, so Qt's XML
// reader finds it there.
//
// Office Open XML is read with liborcus's SAX parser, not its xlsx filter: 0.17
// (Debian 12) silently drops inline strings, which openpyxl and Gnumeric
// write for every text cell, and part names given from the package root
// ("/xl/worksheets/sheet1.xml", as openpyxl writes them), so two of the three
// writers we tried gave an empty list (the filter also reads every sheet and
// the styles, where a list needs one sheet). What is ours is the little of the
// format a list needs: the workbook's sheet list and active tab, their
// relationships, the shared strings and the active sheet's cells; every other
// part stays packed.
#include "classlist/ZipWorkbook.h"

#include "classlist/SheetColumn.h"

#include <QXmlStreamReader>
#include <list>
#include <memory>
#include <orcus/orcus_ods.hpp>
#include <orcus/sax_parser.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <orcus/spreadsheet/import_interface_view.hpp>
#include <string>
#include <vector>
#include <zip.h>

namespace ZipWorkbook
{
namespace
{

namespace iface = orcus::spreadsheet::iface;

// What a class list workbook never comes near, unpacked.
constexpr qint64 MaxPartBytes = 16 * 1024 * 1024;
constexpr qint64 MaxTotalBytes = 32 * 1024 * 1024;
constexpr qint64 MaxEntries = 10000;
constexpr int MaxSheets = 1000;
// Cells reported by the parser (a repeat count in OpenDocument can make one
// element many cells).
constexpr qint64 MaxCells = 4 * 1000 * 1000;

struct Abort { // thrown from the factory to stop the parser
    Failure failure;
};

class Strings final : public iface::import_shared_strings
{
public:
    size_t append(std::string_view s) override
    {
        if (offsets.size() >= size_t(MaxCells))
            throw Abort { Failure::TooBig };
        offsets.push_back(quint32(pool.size()));
        pool.append(s);
        offsets.push_back(quint32(pool.size()));
        return offsets.size() / 2 - 1;
    }
    size_t add(std::string_view s) override { return append(s); }
    void set_segment_font(size_t) override { }
    void set_segment_bold(bool) override { }
    void set_segment_italic(bool) override { }
    void set_segment_font_name(std::string_view) override { }
    void set_segment_font_size(double) override { }
    void set_segment_font_color(orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t,
        orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t) override
    {
    }
    void append_segment(std::string_view s) override { segments.append(s); }
    size_t commit_segments() override
    {
        size_t i = append(segments);
        segments.clear();
        return i;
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
    std::string segments;
    std::vector<quint32> offsets; // start and end of each string in pool
};

class Sheet;

class View final : public iface::import_sheet_view
{
public:
    explicit View(bool &active)
        : active(active)
    {
    }
    void set_sheet_active() override { active = true; }
    void set_split_pane(
        double, double, const orcus::spreadsheet::address_t &, orcus::spreadsheet::sheet_pane_t) override
    {
    }
    void set_frozen_pane(orcus::spreadsheet::col_t, orcus::spreadsheet::row_t, const orcus::spreadsheet::address_t &,
        orcus::spreadsheet::sheet_pane_t) override
    {
    }
    void set_selected_range(orcus::spreadsheet::sheet_pane_t, orcus::spreadsheet::range_t) override { }

private:
    bool &active;
};

// A formula cell counts with its last computed value.
class Formula final : public iface::import_formula
{
public:
    Formula(Sheet &sheet)
        : sheet(sheet)
    {
    }
    void set_position(orcus::spreadsheet::row_t r, orcus::spreadsheet::col_t c) override
    {
        row = r;
        col = c;
        kind = None;
    }
    void set_formula(orcus::spreadsheet::formula_grammar_t, std::string_view) override { }
    void set_shared_formula_index(size_t) override { }
    void set_result_string(std::string_view value) override
    {
        kind = Text;
        text = QString::fromUtf8(value.data(), qMin<qsizetype>(value.size(), 4 * SheetColumn::MaxTextChars));
    }
    void set_result_value(double value) override
    {
        kind = Number;
        number = value;
    }
    void set_result_bool(bool) override { kind = None; }
    void set_result_empty() override { kind = None; }
    void commit() override;

private:
    Sheet &sheet;
    enum { None, Text, Number } kind = None;
    qint64 row = 0, col = 0;
    QString text;
    double number = 0;
};

class Sheet final : public iface::import_sheet
{
public:
    Sheet(const Strings &strings, qint64 &cells, QString name)
        : name(std::move(name))
        , strings(strings)
        , cells(cells)
        , view(active)
        , formula(*this)
    {
    }
    iface::import_sheet_view *get_sheet_view() override { return &view; }
    iface::import_formula *get_formula() override { return &formula; }
    void set_auto(orcus::spreadsheet::row_t row, orcus::spreadsheet::col_t col, std::string_view s) override
    {
        count();
        column.text(row, col, QString::fromUtf8(s.data(), qMin<qsizetype>(s.size(), 4 * SheetColumn::MaxTextChars)));
    }
    void set_string(
        orcus::spreadsheet::row_t row, orcus::spreadsheet::col_t col, orcus::spreadsheet::string_id_t id) override
    {
        count();
        if (strings.isEmpty(id))
            return;
        // Only a cell that may be in the first column is decoded.
        std::optional<QString> s = strings.at(id);
        if (!s)
            throw Abort { Failure::Damaged };
        column.text(row, col, *s);
    }
    void set_value(orcus::spreadsheet::row_t row, orcus::spreadsheet::col_t col, double value) override
    {
        count();
        column.number(row, col, value);
    }
    void set_bool(orcus::spreadsheet::row_t, orcus::spreadsheet::col_t, bool) override { count(); }
    void set_date_time(orcus::spreadsheet::row_t row, orcus::spreadsheet::col_t col, int year, int month, int day,
        int hour, int minute, double second) override
    {
        count();
        QString t = QStringLiteral("%1.%2.%3")
                        .arg(day, 2, 10, QLatin1Char('0'))
                        .arg(month, 2, 10, QLatin1Char('0'))
                        .arg(year, 4, 10, QLatin1Char('0'));
        if (hour || minute || second > 0)
            t += QStringLiteral(" %1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
        column.text(row, col, t);
    }
    void set_format(orcus::spreadsheet::row_t, orcus::spreadsheet::col_t, size_t) override { }
    void set_format(orcus::spreadsheet::row_t, orcus::spreadsheet::col_t, orcus::spreadsheet::row_t,
        orcus::spreadsheet::col_t, size_t) override
    {
    }
    void fill_down_cells(orcus::spreadsheet::row_t, orcus::spreadsheet::col_t, orcus::spreadsheet::row_t) override { }
    orcus::spreadsheet::range_size_t get_sheet_size() const override { return { 1048576, 16384 }; }

    void count()
    {
        if (++cells > MaxCells)
            throw Abort { Failure::TooBig };
        if (column.overflowed())
            throw Abort { Failure::TooManyRows };
    }

    QString name;
    bool active = false;
    SheetColumn column;

private:
    const Strings &strings;
    qint64 &cells;
    View view;
    Formula formula;
};

void Formula::commit()
{
    sheet.count();
    if (kind == Text)
        sheet.column.text(row, col, text);
    else if (kind == Number)
        sheet.column.number(row, col, number);
    kind = None;
}

class Factory final : public iface::import_factory
{
public:
    iface::import_shared_strings *get_shared_strings() override { return &strings; }
    iface::import_sheet *append_sheet(orcus::spreadsheet::sheet_t index, std::string_view name) override
    {
        if (index != orcus::spreadsheet::sheet_t(sheets.size()) || sheets.size() >= MaxSheets)
            throw Abort { Failure::TooBig };
        sheets.push_back(std::make_unique<Sheet>(strings, cells, QString::fromUtf8(name.data(), name.size())));
        return sheets.back().get();
    }
    iface::import_sheet *get_sheet(std::string_view name) override
    {
        QString n = QString::fromUtf8(name.data(), name.size());
        for (auto &s : sheets)
            if (s->name == n)
                return s.get();
        return nullptr;
    }
    iface::import_sheet *get_sheet(orcus::spreadsheet::sheet_t index) override
    {
        return index >= 0 && size_t(index) < sheets.size() ? sheets[size_t(index)].get() : nullptr;
    }
    void finalize() override { }

    Strings strings;
    std::vector<std::unique_ptr<Sheet>> sheets;
    qint64 cells = 0;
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

// The given parts as a zip with no compression, whose sizes are true.
QByteArray storedZip(const std::vector<std::pair<QByteArray, QByteArray>> &parts)
{
    QByteArray out;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t *copy = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    bool ok = copy;
    if (copy) {
        zip_source_keep(buffer);
        for (const auto &[name, data] : parts) {
            zip_source_t *s = zip_source_buffer(copy, data.constData(), zip_uint64_t(data.size()), 0);
            zip_int64_t at = s ? zip_file_add(copy, name.constData(), s, ZIP_FL_ENC_RAW) : -1;
            if (at < 0) {
                if (s)
                    zip_source_free(s);
                ok = false;
                break;
            }
            zip_set_file_compression(copy, zip_uint64_t(at), ZIP_CM_STORE, 0);
        }
        if (!ok || zip_close(copy) != 0) {
            zip_discard(copy);
            ok = false;
        }
    } else if (buffer) {
        zip_source_free(buffer);
        buffer = nullptr;
    }
    if (ok && zip_source_open(buffer) == 0) {
        if (zip_source_seek(buffer, 0, SEEK_END) == 0) {
            zip_int64_t size = zip_source_tell(buffer);
            if (size > 0 && size <= 2 * MaxTotalBytes && zip_source_seek(buffer, 0, SEEK_SET) == 0) {
                out.resize(qsizetype(size));
                if (zip_source_read(buffer, out.data(), zip_uint64_t(size)) != size)
                    out.clear();
            }
        }
        zip_source_close(buffer);
    }
    if (buffer)
        zip_source_free(buffer);
    zip_error_fini(&error);
    return out;
}

// The name of the sheet open when an OpenDocument file was saved.
QString odsActiveTable(const std::optional<QByteArray> &settings)
{
    if (!settings)
        return {};
    QXmlStreamReader xml(*settings);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("config-item")
            && xml.attributes().value(QLatin1String("config:name")) == QLatin1String("ActiveTable"))
            return xml.readElementText();
    }
    return {};
}

Failure readOds(Archive &archive, FirstColumn &result)
{
    if (std::optional<QByteArray> manifest = archive.part(QStringLiteral("META-INF/manifest.xml"));
        manifest && manifest->contains("encryption-data"))
        return Failure::Encrypted;
    std::vector<std::pair<QByteArray, QByteArray>> parts;
    for (const char *name : { "mimetype", "content.xml" }) {
        std::optional<QByteArray> data = archive.part(QString::fromLatin1(name));
        if (!data)
            return archive.failure != Failure::None ? archive.failure : Failure::Damaged;
        parts.emplace_back(name, std::move(*data));
    }
    QByteArray copy = storedZip(parts);
    if (copy.isEmpty())
        return Failure::Damaged;
    Factory factory;
    try {
        orcus::orcus_ods filter(&factory);
        filter.read_stream(std::string_view(copy.constData(), size_t(copy.size())));
    } catch (const Abort &a) {
        return a.failure;
    } catch (...) {
        return Failure::Damaged;
    }
    if (factory.sheets.empty())
        return Failure::Damaged;
    Sheet *active = factory.sheets.front().get();
    QString name = odsActiveTable(archive.part(QStringLiteral("settings.xml")));
    if (auto *named = factory.get_sheet(name.toStdString()))
        active = static_cast<Sheet *>(named);
    switch (active->column.state()) {
    case SheetColumn::State::Empty:
        return Failure::Empty;
    case SheetColumn::State::TooManyRows:
        return Failure::TooManyRows;
    case SheetColumn::State::Ok:
        break;
    }
    result.names = active->column.names();
    return Failure::None;
}

// Office Open XML.

// liborcus's SAX parser reports an element's attributes before the element;
// the handlers below keep them until it comes.
struct Attributes {
    QList<orcus::sax::parser_attribute> list;
    std::list<std::string> owned; // values the parser decoded into a buffer of its own (a list keeps them in place)
    void add(const orcus::sax::parser_attribute &a)
    {
        orcus::sax::parser_attribute copy = a;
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

template <typename Handler> bool parseXml(const QByteArray &xml, Handler &handler)
{
    try {
        orcus::sax_parser<Handler> parser(xml.constData(), size_t(xml.size()), handler);
        parser.parse();
    } catch (const Abort &) {
        throw;
    } catch (...) {
        return false;
    }
    return true;
}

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

class RelationshipsHandler : public orcus::sax_handler
{
public:
    explicit RelationshipsHandler(const QString &part)
        : part(part)
    {
    }
    void attribute(const orcus::sax::parser_attribute &a) { attrs.add(a); }
    void start_element(const orcus::sax::parser_element &e)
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

class WorkbookHandler : public orcus::sax_handler
{
public:
    void attribute(const orcus::sax::parser_attribute &a) { attrs.add(a); }
    void start_element(const orcus::sax::parser_element &e)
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

class SharedStringsHandler : public orcus::sax_handler
{
public:
    explicit SharedStringsHandler(Strings &strings)
        : strings(strings)
    {
    }
    void start_element(const orcus::sax::parser_element &e)
    {
        if (e.name == "si") {
            inItem = true;
            item = {};
        } else if (inItem) {
            item.start(e.name);
        }
    }
    void end_element(const orcus::sax::parser_element &e)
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

class SheetHandler : public orcus::sax_handler
{
public:
    SheetHandler(const Strings &strings, SheetColumn &column)
        : strings(strings)
        , column(column)
    {
    }
    void attribute(const orcus::sax::parser_attribute &a) { attrs.add(a); }
    void start_element(const orcus::sax::parser_element &e)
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
    void end_element(const orcus::sax::parser_element &e)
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
    else if (result.kind == Kind::Ods)
        result.failure = readOds(archive, result);
    else if (result.kind == Kind::Xlsx) {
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
