#include "Settings.h"

#include "codec/Cp1251.h"
#include "os/FileSystem.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace Settings
{

namespace
{

bool isNonAsciiUtf8(const QByteArray &line)
{
    bool nonAscii = false;
    for (char c : line) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            nonAscii = true;
            break;
        }
    }
    if (!nonAscii)
        return false;
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(line);
    return !decoder.hasError();
}

} // namespace

QByteArray prefixFromContent(const QByteArray &content)
{
    QByteArray data = content;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    qsizetype end = 0;
    while (end < data.size() && data.at(end) != '\r' && data.at(end) != '\n')
        ++end;
    QByteArray line = data.left(end);
    if (isNonAsciiUtf8(line))
        line = Cp1251::fromUnicode(QString::fromUtf8(line));
    return line;
}

PrefixResult ReadSavePrefix(const QString &path)
{
    PrefixResult r;
    const QString shown = QFileInfo(path).absoluteFilePath();
    // Only the first line matters: a huge file is not read whole.
    QByteArray head;
    const Os::Status read = Os::readRegularFile(Os::nativePath(path), 1 << 20, head);
    switch (read.fault()) {
    case Os::Fault::None:
    case Os::Fault::TooLarge:
        break;
    case Os::Fault::IsFolder:
        r.error = QStringLiteral("Не удалось открыть файл настроек «%1»: под этим именем находится папка. "
                                 "Ответы будут сохранены в текущую папку.")
                      .arg(shown);
        return r;
    case Os::Fault::NotRegular:
        r.error = QStringLiteral("Не удалось открыть файл настроек «%1»: это не обычный файл, а канал, устройство "
                                 "или сокет. Удалите его и при необходимости создайте на его месте текстовый файл. "
                                 "Ответы будут сохранены в текущую папку.")
                      .arg(shown);
        return r;
    default:
        // A file that was never made is no more than missing; any other failure says its own cause.
        r.error = QStringLiteral("Не удалось открыть файл настроек «%1» (%2). "
                                 "Ответы будут сохранены в текущую папку.")
                      .arg(shown, read.fault() == Os::Fault::Missing ? QStringLiteral("файла нет") : read.text());
        return r;
    }
    r.ok = true;
    r.prefix = prefixFromContent(head);
    return r;
}

} // namespace Settings
