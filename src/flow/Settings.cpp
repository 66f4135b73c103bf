#include "Settings.h"

#include "codec/Cp1251.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    QFile file;
    const QString shown = QFileInfo(path).absoluteFilePath();
    if (QFileInfo(path).isDir()) {
        r.error = QStringLiteral("Не удалось открыть файл настроек «%1»: под этим именем находится папка. "
                                 "Ответы будут сохранены в текущую папку.")
                      .arg(shown);
        return r;
    }
    // Opened without waiting and read only when it is a regular file: a pipe
    // under the name would hold the program up, a device would feed it noise.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st = {};
    const bool regular = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (fd >= 0 && !regular) {
        ::close(fd);
        r.error = QStringLiteral("Не удалось открыть файл настроек «%1»: это не обычный файл, а канал, устройство "
                                 "или сокет. Удалите его и при необходимости создайте на его месте текстовый файл. "
                                 "Ответы будут сохранены в текущую папку.")
                      .arg(shown);
        return r;
    }
    if (!regular || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        r.error = QStringLiteral("Не удалось открыть файл настроек «%1» (%2). "
                                 "Ответы будут сохранены в текущую папку.")
                      .arg(shown,
                          QFileInfo::exists(path) ? QStringLiteral("нет прав на чтение") : QStringLiteral("файла нет"));
        return r;
    }
    // Only the first line matters; a huge file is not read whole.
    QByteArray head;
    while (!file.atEnd() && head.size() < (1 << 20)) {
        const QByteArray chunk = file.read(64 * 1024);
        if (chunk.isEmpty())
            break;
        head += chunk;
        if (chunk.contains('\r') || chunk.contains('\n'))
            break;
    }
    r.ok = true;
    r.prefix = prefixFromContent(head);
    return r;
}

} // namespace Settings
