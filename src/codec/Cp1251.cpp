#include "Cp1251.h"

#include "CodePageTables.h"

#include <array>

// The code page is one of the program's own tables rather than a converter of Qt's:
// Qt without ICU (as it is built for Windows) knows no Windows code pages, and
// every record, Save.txt and CSV class list is written in this one.
namespace Cp1251
{

namespace
{

// The characters of the bytes 0x80 to 0xFF; the bytes below are ASCII. 0x98,
// which Windows leaves undefined, stands for U+0098 both ways, as in ICU.
const CodePageTables::UpperHalf &high()
{
    static const CodePageTables::UpperHalf &table = *CodePageTables::find(1251);
    return table;
}

// Each character's byte, 0 for a character the code page has no place for.
const std::array<char, 0x10000> &byteOf()
{
    static const std::array<char, 0x10000> table = [] {
        std::array<char, 0x10000> t {};
        for (int b = 0; b < 0x80; ++b)
            t[size_t(b)] = char(b);
        const CodePageTables::UpperHalf &h = high();
        for (int i = 0; i < 0x80; ++i)
            t[h[size_t(i)]] = char(0x80 + i);
        return t;
    }();
    return table;
}

} // namespace

QByteArray fromUnicode(const QString &text)
{
    const std::array<char, 0x10000> &table = byteOf();
    // Every character, or surrogate pair, gives exactly one byte.
    QByteArray out(text.size(), Qt::Uninitialized);
    char *o = out.data();
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80) {
            o[n++] = char(c);
        } else if (table[c]) {
            o[n++] = table[c];
        } else {
            // A character beyond the code page: a surrogate pair is one character.
            o[n++] = '?';
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
        }
    }
    out.truncate(n);
    return out;
}

QString toUnicode(const QByteArray &bytes)
{
    const CodePageTables::UpperHalf &h = high();
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *o = out.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *o++ = QChar(u < 0x80 ? char16_t(u) : h[u - 0x80]);
    }
    return out;
}

bool canHold(QChar c)
{
    return c.unicode() < 0x80 || byteOf()[c.unicode()] != 0;
}

QString fileName(const QByteArray &bytes)
{
    return toUnicode(bytes);
}

} // namespace Cp1251
