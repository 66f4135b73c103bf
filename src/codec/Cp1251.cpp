#include "Cp1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace Cp1251
{

QByteArray fromUnicode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    QStringEncoder encoder("windows-1251", QStringConverter::Flag::Stateless);
    // Encode one character at a time so that an unmappable one becomes exactly one '?'.
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QStringView ch = QStringView(text).mid(i, len);
        i += len - 1;
        if (ch.size() == 1 && ch.at(0).unicode() < 0x80) {
            out.append(char(ch.at(0).unicode()));
            continue;
        }
        QByteArray b = encoder.encode(ch);
        if (encoder.hasError() || b.size() != 1 || b == "?") {
            encoder.resetState();
            out.append('?');
        } else {
            out.append(b);
        }
    }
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
