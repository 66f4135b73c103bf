#pragma once

#include <QByteArray>
#include <QString>

// Conversions between the program's Windows-1251 texts and Qt's Unicode strings.
namespace Cp1251
{

QByteArray fromUnicode(const QString &text); // a character it cannot hold becomes '?'
QString toUnicode(const QByteArray &bytes);
bool canHold(QChar c);
// A file name formed in Windows-1251, as the file system spells it (UTF-8 on Linux).
QString fileName(const QByteArray &bytes);

} // namespace Cp1251
