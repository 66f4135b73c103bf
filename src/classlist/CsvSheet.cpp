#include "classlist/CsvSheet.h"

#include "classlist/SheetColumn.h"
#include "codec/Cp1251.h"

#include <QStringDecoder>

namespace CsvSheet
{
namespace
{

enum class Parse { Ok, Damaged, TooManyRows };

// Feeds the cells of CSV text to a SheetColumn, row by row. A field in
// double quotes holds separators, line breaks and doubled quotes; blanks
// (spaces and tabs) after its closing quote are skipped, and anything else
// there but a separator or a line end is damage. A quoted field the text's
// end leaves open is its last one, unless it has a doubled quote. Lines end
// in LF. A byte order mark with text after it (a second one: the caller
// strips the first) is skipped.
class Parser
{
public:
    Parser(QByteArrayView text, char separator, SheetColumn &column)
        : p(text.begin())
        , end(text.end())
        , separator(separator)
        , column(column)
    {
        if (text.size() > 3 && text.startsWith("\xEF\xBB\xBF"))
            p += 3;
    }

    Parse parse()
    {
        while (p != end) {
            col = 0;
            const Parse r = row();
            if (r != Parse::Ok)
                return r;
            ++rowIndex;
        }
        return Parse::Ok;
    }

private:
    Parse row()
    {
        while (true) {
            Parse r = Parse::Ok;
            if (*p == '"') {
                // A quote that ends the text opens no field.
                if (++p == end)
                    return Parse::Ok;
                r = quoted();
            } else {
                const char *from = p;
                while (p != end && *p != '\n' && *p != separator)
                    ++p;
                r = cell(QByteArrayView(from, p));
            }
            if (r != Parse::Ok || p == end)
                return r;
            if (*p == '\n') {
                ++p;
                return Parse::Ok;
            }
            if (*p != separator)
                return Parse::Damaged;
            if (++p == end)
                return Parse::Ok;
        }
    }

    // A field from after its opening quote.
    Parse quoted()
    {
        QByteArray value;
        const char *from = p;
        bool doubled = false;
        while (p != end) {
            if (*p != '"') {
                ++p;
            } else if (p + 1 != end && p[1] == '"') {
                value.append(from, p + 1 - from);
                p += 2;
                from = p;
                doubled = true;
            } else {
                value.append(from, p - from);
                ++p;
                while (p != end && (*p == ' ' || *p == '\t'))
                    ++p;
                return cell(value);
            }
        }
        if (doubled)
            return Parse::Damaged;
        value.append(from, p - from);
        return cell(value);
    }

    Parse cell(QByteArrayView text)
    {
        if (!text.isEmpty())
            column.text(rowIndex, col,
                QString::fromUtf8(text.first(qMin<qsizetype>(text.size(), 4 * SheetColumn::MaxTextChars))));
        ++col;
        return column.overflowed() ? Parse::TooManyRows : Parse::Ok;
    }

    const char *p;
    const char *const end;
    const char separator;
    SheetColumn &column;
    qint64 rowIndex = 0, col = 0;
};

// The separator a spreadsheet used: the one of ';', tab and ',' found most
// often outside quotes in the first line; ';' when none is.
char separator(const QByteArray &text)
{
    int counts[3] = {};
    const char seps[3] = { ';', '\t', ',' };
    bool quoted = false;
    for (char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '\n')
            break;
        else if (!quoted)
            for (int i = 0; i < 3; ++i)
                counts[i] += c == seps[i];
    }
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (counts[i] > counts[best])
            best = i;
    return seps[best];
}

} // namespace

bool looksLikeText(const QByteArray &bytes)
{
    for (char c : bytes) {
        uchar u = uchar(c);
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f')
            return false;
    }
    return true;
}

FirstColumn firstColumn(const QByteArray &bytes, int width)
{
    using Failure = FirstColumn::Failure;
    FirstColumn result(FirstColumn::Format::Csv);
    result.width = width;
    // UTF-8 when it decodes as such, else the Russian Windows code page.
    QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString decoded = utf8.decode(text);
    if (utf8.hasError()) {
        text = Cp1251::toUnicode(text).toUtf8();
    }
    decoded.clear();
    // Lines end in LF for the parser; Excel writes CR LF.
    text.replace("\r\n", "\n");

    SheetColumn column(width);
    switch (Parser(text, separator(text), column).parse()) {
    case Parse::Ok:
        break;
    case Parse::TooManyRows:
        result.failure = Failure::TooManyRows;
        return result;
    case Parse::Damaged:
        result.failure = Failure::Damaged;
        return result;
    }
    result.take(column);
    return result;
}

} // namespace CsvSheet
