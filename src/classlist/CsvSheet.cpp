#include "classlist/CsvSheet.h"

#include "classlist/SheetColumn.h"
#include "codec/Cp1251.h"

#include <QStringDecoder>
#include <orcus/csv_parser.hpp>

namespace CsvSheet
{
namespace
{

struct TooMany {
};

// Feeds liborcus's CSV cells to a SheetColumn.
class Handler
{
public:
    explicit Handler(SheetColumn &column)
        : column(column)
    {
    }
    void begin_parse() { }
    void end_parse() { }
    void begin_row() { col = 0; }
    void end_row() { ++row; }
    void cell(const char *p, size_t n, bool)
    {
        // A quoted field that the file's end leaves open comes with the
        // terminating NUL of our buffer (the text itself has no NUL).
        while (n > 0 && p[n - 1] == '\0')
            --n;
        if (n > 0)
            column.text(row, col, QString::fromUtf8(p, qMin<qsizetype>(qsizetype(n), 4 * SheetColumn::MaxTextChars)));
        if (column.overflowed())
            throw TooMany {};
        ++col;
    }

private:
    SheetColumn &column;
    qint64 row = 0, col = 0;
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

FirstColumn firstColumn(const QByteArray &bytes)
{
    using Failure = FirstColumn::Failure;
    FirstColumn result(FirstColumn::Format::Csv);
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

    orcus::csv::parser_config config;
    config.delimiters.push_back(separator(text));
    config.text_qualifier = '"';
    SheetColumn column;
    Handler handler(column);
    try {
        orcus::csv_parser<Handler> parser(text.constData(), size_t(text.size()), handler, config);
        parser.parse();
    } catch (const TooMany &) {
        result.failure = Failure::TooManyRows;
        return result;
    } catch (...) {
        result.failure = Failure::Damaged;
        return result;
    }
    result.take(column);
    return result;
}

} // namespace CsvSheet
