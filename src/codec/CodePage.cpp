#include "CodePage.h"

namespace
{

constexpr int MacRomanInWorkbooks = 32768; // the number Excel's workbooks give Mac Roman
constexpr int MacRoman = 10000;
constexpr int Fallback = 1252;

} // namespace

CodePage::CodePage(int codePage)
    : high(CodePageTables::find(codePage == MacRomanInWorkbooks ? MacRoman : codePage))
{
    if (!high)
        high = CodePageTables::find(Fallback);
}

QString CodePage::decode(const QByteArray &bytes) const
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *o = out.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        char16_t c = u < 0x80 ? char16_t(u) : (*high)[u - 0x80];
        // An undefined byte, and one that only stands for a control character of its own number.
        if (c == QChar::ReplacementCharacter || (c >= 0x80 && c < 0xA0))
            c = u'?';
        *o++ = QChar(c);
    }
    return out;
}
