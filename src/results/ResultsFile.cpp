#include "ResultsFile.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ResultsFile {

namespace {

QString causeOf(int err)
{
    switch (err) {
    case ENOENT:
        return QStringLiteral("папка не существует");
    case ENOTDIR:
        return QStringLiteral("в пути к файлу вместо папки стоит файл");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав на запись в эту папку или в этот файл");
    case EROFS:
        return QStringLiteral("диск доступен только для чтения");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("на диске нет места");
    case EFBIG:
        return QStringLiteral("файл стал слишком большим для диска");
    case EISDIR:
        return QStringLiteral("под этим именем находится папка");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя файла");
    case EIO:
        return QStringLiteral("ошибка чтения или записи диска");
    default:
        return QStringLiteral("системная ошибка %1 (%2)").arg(err).arg(QString::fromLocal8Bit(strerror(err)));
    }
}

QString failure(const QString &fileName, const QString &cause)
{
    return QStringLiteral("Не удалось сохранить ответы в файл результатов «%1»: %2.")
        .arg(QFileInfo(fileName).absoluteFilePath(), cause);
}

// Closes the descriptor on every way out.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release()
    {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

QByteArray native(const QString &name)
{
    return QFile::encodeName(name);
}

bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Reads the whole file; nullopt with errno set on failure, or when there is no file.
std::optional<QByteArray> readAll(const QByteArray &path, struct stat &st)
{
    Fd fd(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid())
        return std::nullopt;
    if (::fstat(fd.get(), &st) != 0)
        return std::nullopt;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return std::nullopt;
    }
    QByteArray content;
    content.reserve(qsizetype(st.st_size) + 1024);
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (n == 0)
            break;
        content.append(buf, n);
    }
    return content;
}

// Takes the exclusive lock of the lock file, waiting for other writers up to the timeout.
// The lock belongs to the operating system, so a writer that dies leaves none behind.
int takeLock(const QByteArray &lockPath, int timeoutMs, int &err)
{
    Fd fd(::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (!fd.valid()) {
        err = errno;
        return -1;
    }
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (::fcntl(fd.get(), F_SETLK, &lock) == 0)
            return fd.release();
        if (errno != EACCES && errno != EAGAIN && errno != EINTR) {
            err = errno;
            return -1;
        }
        if (deadline.hasExpired()) {
            err = EAGAIN;
            return -1;
        }
        QThread::msleep(10);
    }
}

} // namespace

QString lockFileName(const QString &fileName)
{
    return fileName + QStringLiteral(".lock");
}

QString tempFileName(const QString &fileName)
{
    return fileName + QStringLiteral(".tmp");
}

std::optional<qint32> parseCounter(const QByteArray &line)
{
    qsizetype end = line.size();
    while (end > 0 && static_cast<unsigned char>(line.at(end - 1)) <= 32)
        --end;
    qsizetype i = 0;
    while (i < end && (line.at(i) == ' ' || line.at(i) == '\t'))
        ++i;
    bool negative = false;
    if (i < end && (line.at(i) == '+' || line.at(i) == '-')) {
        negative = line.at(i) == '-';
        ++i;
    }
    if (i == end)
        return std::nullopt;
    qint64 value = 0;
    for (; i < end; ++i) {
        const char c = line.at(i);
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > qint64(INT_MAX) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX || value < INT_MIN)
        return std::nullopt;
    return qint32(value);
}

QByteArray normaliseLineEnds(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size() + 64);
    const char *p = text.constData();
    const char *end = p + text.size();
    while (p < end) {
        const char *stop = p;
        while (stop < end && *stop != '\r' && *stop != '\n')
            ++stop;
        out.append(p, stop - p);
        out.append("\r\n", 2);
        if (stop < end && *stop == '\r' && stop + 1 < end && stop[1] == '\n')
            p = stop + 2;
        else
            p = stop + 1;
    }
    return out;
}

StoreResult StoreRecord(const QString &fileName, const QByteArray &record, const StoreOptions &options)
{
    StoreResult result;
    if (record.contains('\r') || record.contains('\n')) {
        result.error = failure(fileName, QStringLiteral("в ответах оказался перевод строки"));
        return result;
    }

    const QByteArray path = native(fileName);
    const QByteArray tempPath = native(tempFileName(fileName));
    const QString folder = QFileInfo(fileName).absolutePath();

    int err = 0;
    Fd lock(takeLock(native(lockFileName(fileName)), options.lockTimeoutMs, err));
    if (!lock.valid()) {
        if (err == EAGAIN)
            result.error = failure(fileName,
                QStringLiteral("файл занят другой программой или другим компьютером. "
                               "Подождите немного и нажмите кнопку ещё раз"));
        else if (err == ENOENT)
            result.error = failure(fileName, QStringLiteral("папка «%1» не существует").arg(folder));
        else
            result.error = failure(fileName, causeOf(err));
        return result;
    }

    struct stat st = {};
    QByteArray content;
    mode_t mode = 0666;
    bool haveMode = false;
    if (std::optional<QByteArray> old = readAll(path, st)) {
        const qsizetype lineEnd = [&] {
            qsizetype i = 0;
            while (i < old->size() && old->at(i) != '\r' && old->at(i) != '\n')
                ++i;
            return i;
        }();
        if (old->isEmpty()) {
            result.error = failure(fileName, QStringLiteral("файл пуст, в нём нет строки со счётчиком записей"));
            return result;
        }
        const QByteArray counterLine = old->left(lineEnd);
        const std::optional<qint32> counter = parseCounter(counterLine);
        if (!counter || *counter == INT_MAX) {
            result.error = failure(fileName,
                QStringLiteral("первая строка файла («%1») не является числом записей. "
                               "Исправьте её или сохраните файл в другом месте")
                    .arg(QString::fromLatin1(counterLine.left(40))));
            return result;
        }
        result.counter = *counter + 1;
        content.reserve(old->size() + record.size() + 16);
        content = QByteArray::number(result.counter);
        content += "\r\n";
        // Skip the counter line's own line break; the rest keeps its lines.
        qsizetype rest = lineEnd;
        if (rest < old->size() && old->at(rest) == '\r')
            ++rest;
        if (rest < old->size() && old->at(rest) == '\n')
            ++rest;
        const QByteArray tail = QByteArray::fromRawData(old->constData() + rest, old->size() - rest);
        content += normaliseLineEnds(tail);
        mode = st.st_mode & 07777;
        haveMode = true;
    } else if (errno == ENOENT) {
        // No such file, or no such folder: tell which.
        if (!QFileInfo(folder).isDir()) {
            result.error = failure(fileName, QStringLiteral("папка «%1» не существует").arg(folder));
            return result;
        }
        result.counter = 1;
        content = "1\r\n";
    } else {
        result.error = failure(fileName, causeOf(errno));
        return result;
    }
    content += record;
    content += "\r\n";

    // A temporary file left by a writer that was killed is overwritten here.
    Fd out(::open(tempPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!out.valid()) {
        result.error = failure(fileName, causeOf(errno));
        return result;
    }
    auto abandon = [&](int e) {
        out.reset();
        ::unlink(tempPath.constData());
        result.error = failure(fileName, causeOf(e));
        result.counter = 0;
        return result;
    };
    if (haveMode && ::fchmod(out.get(), mode) != 0)
        return abandon(errno);
    if (!writeAll(out.get(), content.constData(), content.size()))
        return abandon(errno);
    if (::fsync(out.get()) != 0)
        return abandon(errno);
    if (::close(out.release()) != 0)
        return abandon(errno);
    if (::rename(tempPath.constData(), path.constData()) != 0)
        return abandon(errno);

    // Make the rename itself durable. The record is in place by now, so a
    // folder that cannot be synced does not undo the store.
    Fd dir(::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());

    result.ok = true;
    return result;
}

} // namespace ResultsFile
