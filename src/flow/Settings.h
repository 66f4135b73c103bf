#pragma once

#include <QByteArray>
#include <QString>

// The settings file "Save.txt": its first line is the prefix of the results file names.
namespace Settings
{

inline constexpr char FileName[] = "Save.txt";

struct PrefixResult {
    bool ok = false;
    QByteArray prefix; // Windows-1251
    QString error; // a Russian message, when the file cannot be read
};

// The first line, byte for byte. A UTF-8 byte order mark is dropped, and a
// first line that is valid UTF-8 with non-ASCII characters is taken as UTF-8
// and converted to Windows-1251 (Windows-1251 Cyrillic is never valid UTF-8).
PrefixResult ReadSavePrefix(const QString &path = QString::fromLatin1(FileName));

// The same rule applied to the bytes of the file.
QByteArray prefixFromContent(const QByteArray &content);

} // namespace Settings
