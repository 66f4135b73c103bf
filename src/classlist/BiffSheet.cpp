#include "classlist/BiffSheet.h"

#include "classlist/SheetColumn.h"
#include "codec/CodePage.h"

#include <QList>
#include <QStringDecoder>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace BiffSheet
{

using Failure = FirstColumn::Failure;

namespace
{

enum : quint16 {
    Bof2 = 0x0009,
    Bof3 = 0x0209,
    Bof4 = 0x0409,
    Bof58 = 0x0809,
    Eof = 0x000A,
    Continue = 0x003C,
    FilePass = 0x002F,
    CodePage = 0x0042,
    Window1 = 0x003D,
    BoundSheet = 0x0085,
    Sst = 0x00FC,
    Integer2 = 0x0002,
    Number2 = 0x0003,
    Label2 = 0x0004,
    Formula2 = 0x0006,
    Formula = 0x0006,
    Formula3 = 0x0206,
    Formula4 = 0x0406,
    String = 0x0207,
    Label = 0x0204,
    RString = 0x00D6,
    LabelSst = 0x00FD,
    Number = 0x0203,
    Rk = 0x027E,
    MulRk = 0x00BD,
    ShrFmla = 0x04BC,
    Array = 0x0221,
    Table = 0x0236,
    Dimension3 = 0x0200,
};

// A name is never that long; the cut keeps every record we write far below
// the BIFF3 record limit.
constexpr int MaxTextBytes = 1000;
constexpr int CodePageUtf16 = 1200;
constexpr int CodePageDefault = 1252;

quint16 u16(const uchar *d)
{
    return quint16(d[0] | d[1] << 8);
}
quint32 u32(const uchar *d)
{
    return quint32(d[0]) | quint32(d[1]) << 8 | quint32(d[2]) << 16 | quint32(d[3]) << 24;
}
double f64(const uchar *d)
{
    return std::bit_cast<double>(quint64(u32(d)) | quint64(u32(d + 4)) << 32);
}

double rkValue(quint32 rk)
{
    double v = (rk & 2) ? double(qint32(rk) >> 2) : std::bit_cast<double>(quint64(rk & 0xFFFFFFFCu) << 32);
    return (rk & 1) ? v / 100 : v;
}

struct Record {
    quint16 id = 0;
    const uchar *data = nullptr;
    int size = 0;
    int next = 0; // offset of the following record
};

class Stream
{
public:
    explicit Stream(const QByteArray &bytes)
        : p(reinterpret_cast<const uchar *>(bytes.constData()))
        , n(int(bytes.size()))
    {
    }
    // The record at pos, or false when its header or body runs past the end.
    bool record(qint64 pos, Record &r) const
    {
        if (pos < 0 || pos > qint64(n) - 4)
            return false;
        int size = u16(p + pos + 2);
        if (size > n - pos - 4)
            return false;
        r = { u16(p + pos), p + pos + 4, size, int(pos) + 4 + size };
        return true;
    }
    int size() const { return n; }
    quint16 idAt(int pos) const { return pos <= n - 2 ? u16(p + pos) : 0; }

private:
    const uchar *p;
    int n;
};

bool isBof(quint16 id)
{
    return id == Bof2 || id == Bof3 || id == Bof4 || id == Bof58;
}

// Appends n characters at d, one byte each (high byte zero) or two, as UTF-16LE.
void appendChars(QByteArray &raw, const uchar *d, int n, bool wide)
{
    qsizetype at = raw.size();
    raw.resize(at + 2 * qsizetype(n));
    char *o = raw.data() + at;
    if (wide) {
        std::memcpy(o, d, size_t(2) * size_t(n));
        return;
    }
    for (int i = 0; i < n; ++i) {
        o[2 * i] = char(d[i]);
        o[2 * i + 1] = 0;
    }
}

// Text as the program wants it from a cell: lone surrogates become '?'.
QByteArray finishUtf16(QByteArray raw)
{
    qsizetype units = qMin<qsizetype>(raw.size(), MaxTextBytes) / 2;
    raw.truncate(2 * units);
    auto *d = reinterpret_cast<uchar *>(raw.data());
    auto set = [d](qsizetype i, quint16 u) {
        d[2 * i] = uchar(u & 0xFF);
        d[2 * i + 1] = uchar(u >> 8);
    };
    auto isLow = [](quint16 u) { return u >= 0xDC00 && u < 0xE000; };
    for (qsizetype i = 0; i < units; ++i) {
        quint16 u = u16(d + 2 * i);
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units && isLow(u16(d + 2 * i + 2)))
            ++i;
        else if (u >= 0xD800 && u < 0xE000)
            set(i, '?');
    }
    return raw;
}

QByteArray byteText(const uchar *d, int len)
{
    return QByteArray(reinterpret_cast<const char *>(d), qMin(len, MaxTextBytes));
}

// A BIFF8 string in one record: flags byte at d, then optional run and
// extension counts, then the characters, one or two bytes each.
std::optional<QByteArray> unicodeText(const uchar *d, int size, int cch, bool decode = true)
{
    if (size < 1)
        return std::nullopt;
    uchar flags = d[0];
    int at = 1 + ((flags & 0x08) ? 2 : 0) + ((flags & 0x04) ? 4 : 0);
    bool wide = flags & 0x01;
    qint64 need = qint64(cch) * (wide ? 2 : 1);
    if (at > size || need > size - at)
        return std::nullopt;
    if (!decode)
        return QByteArray(cch > 0 ? 1 : 0, ' ');
    QByteArray raw;
    appendChars(raw, d + at, cch, wide);
    return finishUtf16(std::move(raw));
}

// The shared string table: the SST record and its CONTINUE records read as
// one sequence, where a string's characters that run on into the next
// record start there with a fresh flags byte. Only where each string starts
// is kept; a string is decoded when a cell of the first column needs it.
class SstReader
{
public:
    // A workbook that reaches these is no class list; beyond them strings
    // are not indexed, and a cell that uses one reads as damaged.
    static constexpr int MaxSegments = 1 << 16;
    static constexpr int MaxStrings = 1 << 20;

    void add(const Record &r)
    {
        if (segments.size() < MaxSegments)
            segments.append(r);
    }

    // Walks the table once and notes where each string starts.
    void index()
    {
        seg = pos = 0;
        quint32 total = 0, unique = 0;
        if (!u32(total) || !u32(unique))
            return;
        while (quint32(starts.size()) < unique && starts.size() < MaxStrings) {
            quint64 at = quint64(seg) << 32 | quint32(pos);
            String s;
            if (!header(s))
                break;
            if (!chars(s.cch, s.wide, nullptr))
                break;
            if (!skip(qint64(s.runs) * 4 + s.ext))
                break;
            starts.append(at | (s.cch > 0 ? EmptyBit : 0));
        }
    }
    int size() const { return int(starts.size()); }
    bool isEmpty(int i) const { return !(starts[i] & EmptyBit); }
    // The string as UTF-16LE bytes.
    QByteArray decode(int i)
    {
        quint64 at = starts[i] & ~EmptyBit;
        seg = int(at >> 32);
        pos = int(at & 0xFFFFFFFFu);
        String s;
        QByteArray raw;
        if (!header(s) || !chars(qMin<int>(s.cch, MaxTextBytes / 2), s.wide, &raw))
            return {};
        return finishUtf16(std::move(raw));
    }

private:
    static constexpr quint64 EmptyBit = quint64(1) << 63;
    struct String {
        quint16 cch = 0;
        bool wide = false;
        quint16 runs = 0;
        quint32 ext = 0;
    };
    bool header(String &s)
    {
        uchar flags = 0;
        if (!u16(s.cch) || !byte(flags))
            return false;
        s.wide = flags & 0x01;
        if ((flags & 0x08) && !u16(s.runs))
            return false;
        if ((flags & 0x04) && !u32(s.ext))
            return false;
        return true;
    }
    bool current()
    {
        while (seg < segments.size() && pos >= segments[seg].size) {
            ++seg;
            pos = 0;
        }
        return seg < segments.size();
    }
    bool byte(uchar &b)
    {
        if (!current())
            return false;
        b = segments[seg].data[pos++];
        return true;
    }
    bool u16(quint16 &v)
    {
        uchar a, b;
        if (!byte(a) || !byte(b))
            return false;
        v = quint16(a | b << 8);
        return true;
    }
    bool u32(quint32 &v)
    {
        quint16 a, b;
        if (!u16(a) || !u16(b))
            return false;
        v = quint32(a) | quint32(b) << 16;
        return true;
    }
    bool skip(qint64 count)
    {
        while (count > 0) {
            if (!current())
                return false;
            qint64 step = qMin<qint64>(count, segments[seg].size - pos);
            pos += int(step);
            count -= step;
        }
        return true;
    }
    // Reads cch characters; raw, when given, gets them as UTF-16LE.
    bool chars(int cch, bool wide, QByteArray *raw)
    {
        int got = 0;
        while (true) {
            if (seg < segments.size()) {
                const Record &r = segments[seg];
                int avail = (r.size - pos) / (wide ? 2 : 1);
                int take = qMin(avail, cch - got);
                if (raw)
                    appendChars(*raw, r.data + pos, take, wide);
                pos += take * (wide ? 2 : 1);
                got += take;
            }
            if (got == cch)
                return true;
            if (++seg >= segments.size() || segments[seg].size < 1)
                return false;
            wide = segments[seg].data[0] & 0x01;
            pos = 1;
        }
    }

    QList<Record> segments;
    QList<quint64> starts; // segment << 32 | offset, and whether the string has characters
    int seg = 0;
    int pos = 0;
};

struct Value {
    bool isText = false;
    double number = 0;
    QByteArray text; // in the stream's code page, or UTF-16LE for BIFF8

    // A cell holds a value when it has a number or a non-empty text; blank
    // cells that only carry a format (which widen the sheet's own
    // dimensions) and empty strings do not count.
    bool holds() const { return !isText || !text.isEmpty(); }
};

Value number(double v)
{
    return { false, v, {} };
}
Value text(QByteArray t)
{
    return { true, 0, std::move(t) };
}

struct Sheet {
    int biff = 8;
    int start = 0; // offset of the sheet's BOF
    SstReader *sst = nullptr;
    int decodeColumn = -1; // texts elsewhere are only checked; a stand-in tells empty from not
};

// Walks the sheet's records at nesting depth 1 and reports each cell value.
template <typename Cell> Failure walk(const Stream &s, const Sheet &sheet, Cell &&cell)
{
    Record r;
    int pos = sheet.start;
    int depth = 0;
    int pendingRow = -1, pendingCol = 0; // formula cell waiting for its STRING record
    const int dataAt = sheet.biff == 2 ? 7 : 6;
    while (pos < s.size()) {
        if (!s.record(pos, r))
            return Failure::Damaged;
        pos = r.next;
        const uchar *d = r.data;
        if (isBof(r.id)) {
            ++depth;
            continue;
        }
        if (r.id == Eof) {
            if (--depth == 0)
                return Failure::None;
            continue;
        }
        if (r.id == FilePass)
            return Failure::Encrypted;
        if (depth != 1)
            continue;
        auto bytes = [&](int col, const uchar *at, int len) {
            return col == sheet.decodeColumn ? byteText(at, len) : QByteArray(len > 0 ? 1 : 0, ' ');
        };
        if (r.id == String && sheet.biff > 2 && pendingRow >= 0) {
            int row = pendingRow, col = pendingCol;
            pendingRow = -1;
            if (r.size < 2)
                return Failure::Damaged;
            if (sheet.biff == 8) {
                auto t = unicodeText(d + 2, r.size - 2, u16(d), col == sheet.decodeColumn);
                if (!t)
                    return Failure::Damaged;
                cell(row, col, text(*t));
            } else {
                if (2 + u16(d) > r.size)
                    return Failure::Damaged;
                cell(row, col, text(bytes(col, d + 2, u16(d))));
            }
            continue;
        }
        if (r.id != ShrFmla && r.id != Array && r.id != Table)
            pendingRow = -1;
        if (sheet.biff == 2) {
            switch (r.id) {
            case Label2:
                if (r.size < 8 || 8 + d[7] > r.size)
                    return Failure::Damaged;
                cell(u16(d), u16(d + 2), text(bytes(u16(d + 2), d + 8, d[7])));
                break;
            case Number2:
            case Formula2:
                if (r.size < 15)
                    return Failure::Damaged;
                cell(u16(d), u16(d + 2), number(f64(d + 7)));
                break;
            case Integer2:
                if (r.size < 9)
                    return Failure::Damaged;
                cell(u16(d), u16(d + 2), number(u16(d + 7)));
                break;
            }
            continue;
        }
        switch (r.id) {
        case Label:
        case RString:
            if (r.size < 8)
                return Failure::Damaged;
            if (sheet.biff == 8) {
                auto t = unicodeText(d + 8, r.size - 8, u16(d + 6), u16(d + 2) == sheet.decodeColumn);
                if (!t)
                    return Failure::Damaged;
                cell(u16(d), u16(d + 2), text(*t));
            } else {
                if (8 + u16(d + 6) > r.size)
                    return Failure::Damaged;
                cell(u16(d), u16(d + 2), text(bytes(u16(d + 2), d + 8, u16(d + 6))));
            }
            break;
        case LabelSst: {
            if (r.size < 10 || !sheet.sst || u32(d + 6) >= quint32(sheet.sst->size()))
                return Failure::Damaged;
            int i = int(u32(d + 6));
            if (u16(d + 2) == sheet.decodeColumn)
                cell(u16(d), u16(d + 2), text(sheet.sst->decode(i)));
            else
                cell(u16(d), u16(d + 2), text(QByteArray(sheet.sst->isEmpty(i) ? 0 : 1, ' ')));
            break;
        }
        case Number:
            if (r.size < 14)
                return Failure::Damaged;
            cell(u16(d), u16(d + 2), number(f64(d + 6)));
            break;
        case Rk:
            if (r.size < 10)
                return Failure::Damaged;
            cell(u16(d), u16(d + 2), number(rkValue(u32(d + 6))));
            break;
        case MulRk:
            if (r.size < 6)
                return Failure::Damaged;
            for (int i = 0; 4 + 6 * i + 6 <= r.size - 2; ++i)
                cell(u16(d), u16(d + 2) + i, number(rkValue(u32(d + 6 + 6 * i))));
            break;
        case Formula:
        case Formula3:
        case Formula4:
            if (r.size < 14)
                return Failure::Damaged;
            if (u16(d + dataAt + 6) != 0xFFFF)
                cell(u16(d), u16(d + 2), number(f64(d + dataAt)));
            else if (d[dataAt] == 0) {
                pendingRow = u16(d);
                pendingCol = u16(d + 2);
            }
            break; // booleans, errors and empty strings are not names
        }
    }
    // A stream that ends on a record boundary without the closing EOF is read as it is.
    return depth > 0 ? Failure::None : Failure::Damaged;
}

FirstColumn fail(Failure f)
{
    return FirstColumn(FirstColumn::Format::Biff, f);
}

FirstColumn column(const Stream &s, const Sheet &sheet, int codePage)
{
    int minCol = INT32_MAX, minRow = INT32_MAX, maxRow = -1;
    Failure f = walk(s, sheet, [&](int row, int col, const Value &v) {
        if (!v.holds())
            return;
        minCol = qMin(minCol, col);
        minRow = qMin(minRow, row);
        maxRow = qMax(maxRow, row);
    });
    if (f != Failure::None)
        return fail(f);
    if (maxRow < 0)
        return fail(Failure::Empty);
    int rows = maxRow - minRow + 1;
    if (rows > 0xFFFF)
        return fail(Failure::TooManyRows);

    FirstColumn c(FirstColumn::Format::Biff);
    c.names.resize(rows);
    Sheet decoding = sheet;
    decoding.decodeColumn = minCol;
    std::optional<::CodePage> decoder;
    if (codePage != CodePageUtf16)
        decoder.emplace(codePage);
    walk(s, decoding, [&](int row, int col, const Value &v) {
        if (col != minCol || row < minRow || row > maxRow)
            return;
        std::optional<QString> &name = c.names[row - minRow];
        if (!v.holds())
            name.reset();
        else if (!v.isText)
            name = SheetColumn::numberText(v.number);
        else if (codePage == CodePageUtf16)
            name = QString::fromUtf16(reinterpret_cast<const char16_t *>(v.text.constData()), v.text.size() / 2);
        else
            name = decoder->decode(v.text);
    });
    return c;
}

FirstColumn legacy(const Stream &s, const Record &bof, int biff)
{
    if (bof.size < 4)
        return fail(Failure::Damaged);
    quint16 type = u16(bof.data + 2);
    if (type == 0x0100)
        return fail(Failure::Unsupported);
    if (type != 0x0010 && type != 0x0040)
        return fail(Failure::NoCells);
    int codePage = CodePageDefault;
    Record r;
    for (int pos = bof.next; s.record(pos, r) && r.id != Eof; pos = r.next)
        if (r.id == CodePage && r.size >= 2)
            codePage = u16(r.data);
    if (codePage == CodePageUtf16)
        codePage = CodePageDefault;
    return column(s, { biff, 0, nullptr }, codePage);
}

FirstColumn workbook(const Stream &s, const Record &bof)
{
    if (bof.size < 4)
        return fail(Failure::Damaged);
    int biff = u16(bof.data) == 0x0500 ? 5 : 8;
    quint16 type = u16(bof.data + 2);
    if (type == 0x0010 || type == 0x0040) // a lone worksheet stream
        return column(s, { biff, 0, nullptr }, biff == 8 ? CodePageUtf16 : CodePageDefault);
    if (type != 0x0005)
        return fail(Failure::NoCells);

    int codePage = CodePageDefault;
    std::optional<int> activeTab;
    struct Tab {
        quint32 offset;
        uchar kind;
    };
    QList<Tab> tabs;
    SstReader sst;
    bool inSst = false;
    Record r;
    int pos = bof.next;
    for (;; pos = r.next) {
        if (!s.record(pos, r))
            return fail(Failure::Damaged);
        if (r.id == Eof)
            break;
        inSst = (r.id == Sst) || (inSst && r.id == Continue);
        switch (r.id) {
        case FilePass:
            return fail(Failure::Encrypted);
        case CodePage:
            if (r.size >= 2)
                codePage = u16(r.data);
            break;
        case Window1:
            if (r.size >= 12 && !activeTab)
                activeTab = u16(r.data + 10);
            break;
        case BoundSheet:
            if (r.size < 6)
                return fail(Failure::Damaged);
            tabs.append({ u32(r.data), r.data[5] });
            break;
        }
        if (inSst && biff == 8)
            sst.add(r);
    }
    if (tabs.isEmpty())
        return fail(Failure::Damaged);
    // The tab that was active when the workbook was saved.
    const Tab &tab = tabs.value(activeTab.value_or(0) < tabs.size() ? activeTab.value_or(0) : 0);
    if (tab.kind != 0 && tab.kind != 1)
        return fail(Failure::NoCells);
    Record sheetBof;
    if (tab.offset > quint32(s.size()) || !s.record(tab.offset, sheetBof) || !isBof(sheetBof.id) || sheetBof.size < 4)
        return fail(Failure::Damaged);
    quint16 sheetType = u16(sheetBof.data + 2);
    if (sheetType != 0x0010 && sheetType != 0x0040)
        return fail(Failure::NoCells);
    sst.index();
    if (biff == 8)
        codePage = CodePageUtf16;
    else if (codePage == CodePageUtf16)
        codePage = CodePageDefault;
    return column(s, { biff, int(tab.offset), &sst }, codePage);
}

} // namespace

bool isBiff(const QByteArray &bytes)
{
    return isBof(Stream(bytes).idAt(0));
}

FirstColumn firstColumn(const QByteArray &bytes)
{
    Stream s(bytes);
    quint16 id = s.idAt(0);
    if (!isBof(id))
        return fail(Failure::NotWorkbook);
    Record bof;
    if (!s.record(0, bof))
        return fail(Failure::Damaged);
    switch (id) {
    case Bof2:
        return legacy(s, bof, 2);
    case Bof3:
        return legacy(s, bof, 3);
    case Bof4:
        return legacy(s, bof, 4);
    default:
        return workbook(s, bof);
    }
}

} // namespace BiffSheet
