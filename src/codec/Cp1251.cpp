#include "Cp1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace Cp1251
{

namespace
{

// One character, or a surrogate pair, through Qt's converter: its byte, or '?' when the code page
// has no place for it.
char encodeOne(QStringView ch)
{
    QStringEncoder encoder("windows-1251", QStringConverter::Flag::Stateless);
    const QByteArray b = encoder.encode(ch);
    return encoder.hasError() || b.size() != 1 ? '?' : b.at(0);
}

// The converter character by character is the slow part of loading a class list, so each
// character it maps to a byte of its own is looked up in a table made from it once.
const std::array<char, 0x10000> &byteOf()
{
    static const std::array<char, 0x10000> table = [] {
        std::array<char, 0x10000> t {};
        QStringDecoder decoder("windows-1251", QStringConverter::Flag::Stateless);
        for (int b = 0x80; b < 0x100; ++b) {
            const char byte = char(b);
            const QString u = decoder.decode(QByteArrayView(&byte, 1));
            if (u.size() == 1 && encodeOne(u) == byte)
                t[u.at(0).unicode()] = byte;
        }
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
            const qsizetype len = (QChar::isHighSurrogate(c) && i + 1 < text.size()) ? 2 : 1;
            o[n++] = encodeOne(QStringView(text).mid(i, len));
            i += len - 1;
        }
    }
    out.truncate(n);
    return out;
}

QString toUnicode(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1251", QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

bool canHold(QChar c)
{
    if (c.unicode() < 0x80)
        return true;
    if (c.isSurrogate())
        return false;
    return fromUnicode(QString(c)) != "?";
}

QString fileName(const QByteArray &bytes)
{
    return toUnicode(bytes);
}

} // namespace Cp1251
