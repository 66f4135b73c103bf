#include "ResultsFile.h"

#include "flow/Cp1251.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace ResultsFile
{

namespace
{

QString causeOf(int err)
{
    switch (err) {
    case ENOENT:
        return QStringLiteral("папка или файл исчезли во время записи");
    case ENOTDIR:
        return QStringLiteral("в пути к файлу вместо папки стоит файл. Проверьте путь в Save.txt");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав на запись в эту папку или в этот файл");
    case EROFS:
        return QStringLiteral("диск доступен только для чтения");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("на диске нет свободного места. Освободите место или сохраните файл в другой папке");
    case EFBIG:
        return QStringLiteral(
            "файл слишком велик: система не разрешает записать его целиком (диск переполнен или действует "
            "ограничение размера файла)");
    case EISDIR:
        return QStringLiteral("под этим именем находится папка");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя файла");
    case EIO:
        return QStringLiteral("ошибка чтения или записи диска");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов. Закройте лишние программы и нажмите кнопку ещё раз");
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
class Fd
{
public:
    explicit Fd(int fd = -1)
        : m_fd(fd)
    {
    }
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    Fd(Fd &&other) noexcept
        : m_fd(other.release())
    {
    }
    Fd &operator=(Fd &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_fd = other.release();
        }
        return *this;
    }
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
        if (m_fd >= 0) {
            const int saved = errno;
            ::close(m_fd);
            errno = saved;
        }
        m_fd = -1;
    }

private:
    int m_fd;
};

QByteArray native(const QString &name)
{
    return QFile::encodeName(name);
}

// Writes the pieces in order; 0 or the errno of the failure.
int writeAll(int fd, const QByteArray *pieces, int count)
{
    iovec vec[4];
    int n = 0;
    for (int i = 0; i < count && n < 4; ++i) {
        if (!pieces[i].isEmpty())
            vec[n++] = { const_cast<char *>(pieces[i].constData()), size_t(pieces[i].size()) };
    }
    iovec *v = vec;
    while (n > 0) {
        const ssize_t done = ::writev(fd, v, n);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (done == 0)
            return EIO;
        size_t left = size_t(done);
        while (n > 0 && left >= v->iov_len) {
            left -= v->iov_len;
            ++v;
            --n;
        }
        if (n > 0) {
            v->iov_base = static_cast<char *>(v->iov_base) + left;
            v->iov_len -= left;
        }
    }
    return 0;
}

// Reads the whole file into content; 0 or the errno of the failure (ENOENT: no such file).
int readAll(const QByteArray &path, QByteArray &content, struct stat &st)
{
    Fd fd(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid())
        return errno;
    if (::fstat(fd.get(), &st) != 0)
        return errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    content.resize(qsizetype(st.st_size) + 1);
    qsizetype have = 0;
    for (;;) {
        if (have == content.size())
            content.resize(have + 65536);
        const ssize_t n = ::read(fd.get(), content.data() + have, size_t(content.size() - have));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        have += n;
    }
    content.truncate(have);
    return 0;
}

void sleepMs(int ms)
{
    timespec ts { ms / 1000, long(ms % 1000) * 1000000L };
    while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) { }
}

struct Lock {
    enum State { Held, Busy, Unsupported, Failed };
    Fd fd;
    State state = Failed;
    int err = 0;
};

bool tryLock(int fd, bool &openFileLock)
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (openFileLock) {
        // Locks of the open file, not of the process: two stores in one process exclude each other too.
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
            return true;
        if (errno != EINVAL)
            return false;
        openFileLock = false;
    }
    return ::fcntl(fd, F_SETLK, &lock) == 0;
}

// Takes the exclusive lock of the lock file, waiting for other writers up to the timeout.
// The lock belongs to the operating system, so a writer that dies leaves none behind.
Lock takeLock(const QByteArray &lockPath, int timeoutMs)
{
    Lock result;
    result.fd = Fd(::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (!result.fd.valid()) {
        result.err = errno;
        // A lock file another user made and we may not write: store without the lock
        // rather than never store at all.
        result.state = (errno == EACCES || errno == EPERM) ? Lock::Unsupported : Lock::Failed;
        return result;
    }
    // Pupils of one school may log in as different users: the lock file must stay usable by all.
    struct stat st = {};
    if (::fstat(result.fd.get(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 0666) != 0666)
        ::fchmod(result.fd.get(), (st.st_mode & 07777) | 0666);

    QDeadlineTimer deadline(std::max(timeoutMs, 0));
    bool openFileLock = true;
    int pause = 1;
    for (;;) {
        if (tryLock(result.fd.get(), openFileLock)) {
            result.state = Lock::Held;
            return result;
        }
        const int err = errno;
        if (err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS || err == EINVAL) {
            // A file system without locks: store as the program always did, unguarded.
            result.state = Lock::Unsupported;
            result.err = err;
            return result;
        }
        if (err != EACCES && err != EAGAIN && err != EINTR) {
            result.state = Lock::Failed;
            result.err = err;
            return result;
        }
        const qint64 left = deadline.remainingTime();
        if (left <= 0) {
            result.state = Lock::Busy;
            return result;
        }
        sleepMs(int(std::min<qint64>(pause, left)));
        pause = std::min(pause * 2, 20);
    }
}

// Line 1 for a message: at most 40 characters, control characters shown as '?'.
QString shownLine(const QByteArray &line)
{
    QByteArray shown = line.left(40);
    for (char &c : shown) {
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            c = '?';
    }
    return Cp1251::toUnicode(shown) + (line.size() > 40 ? QStringLiteral("…") : QString());
}

// Whether the line is a whole number, however large: to tell "too large" from "not a number".
bool looksLikeNumber(const QByteArray &line)
{
    qsizetype i = 0;
    while (i < line.size() && (line.at(i) == ' ' || line.at(i) == '\t'))
        ++i;
    if (i < line.size() && (line.at(i) == '+' || line.at(i) == '-'))
        ++i;
    qsizetype end = line.size();
    while (end > i && static_cast<unsigned char>(line.at(end - 1)) <= 32)
        --end;
    if (i == end)
        return false;
    for (; i < end; ++i) {
        if (line.at(i) < '0' || line.at(i) > '9')
            return false;
    }
    return true;
}

// Whether every line of the text already ends with CR LF, so that it can be written as it is.
bool endsEveryLineWithCrLf(const QByteArray &text)
{
    if (text.isEmpty())
        return true;
    const char *p = text.constData();
    const char *end = p + text.size();
    if (end[-1] != '\n')
        return false;
    for (;;) {
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        const char *cr = static_cast<const char *>(std::memchr(p, '\r', size_t((lf ? lf : end) - p)));
        if (!lf)
            return !cr;
        // The only CR before this LF must stand right before it.
        if (lf == p || lf[-1] != '\r' || (cr && cr != lf - 1))
            return false;
        p = lf + 1;
        if (p == end)
            return true;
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
    const QString folder = QFileInfo(fileName).absolutePath();
    const QString noFolder = QStringLiteral("папка «%1» не существует. Проверьте путь в Save.txt").arg(folder);

    Lock lock = takeLock(native(lockFileName(fileName)), options.lockTimeoutMs);
    switch (lock.state) {
    case Lock::Held:
    case Lock::Unsupported:
        break;
    case Lock::Busy:
        result.error = failure(fileName,
            QStringLiteral("файл занят другой программой или другим компьютером. "
                           "Подождите немного и нажмите кнопку ещё раз"));
        return result;
    case Lock::Failed:
        result.error = failure(fileName, lock.err == ENOENT ? noFolder : causeOf(lock.err));
        return result;
    }

    // Under the lock the temporary file is ours alone, and one left by a writer that
    // was killed can go; without a lock each writer needs a name of its own.
    const QByteArray tempPath = lock.state == Lock::Held ? native(tempFileName(fileName))
                                                         : native(fileName + QStringLiteral(".%1.tmp").arg(::getpid()));
    if (lock.state == Lock::Held)
        ::unlink(tempPath.constData());

    struct stat st = {};
    QByteArray old;
    QByteArray pieces[4]; // counter line, the old records, the record, its line break
    mode_t mode = 0666;
    bool haveMode = false;
    if (const int err = readAll(path, old, st); err == 0) {
        // Replacing the file would get past its protection, so honour it here: a file
        // nobody may write was made read-only on purpose. (One only its owner may write
        // belongs to another pupil's login and is stored into as usual.)
        if ((st.st_mode & 0222) == 0) {
            result.error = failure(fileName,
                QStringLiteral("файл защищён от записи (только для чтения). "
                               "Снимите защиту или укажите в Save.txt другую папку"));
            return result;
        }
        if (old.isEmpty()) {
            result.error = failure(fileName,
                QStringLiteral("файл пуст, в нём нет строки со счётчиком записей. "
                               "Удалите пустой файл или впишите в его первую строку число записей"));
            return result;
        }
        qsizetype lineEnd = 0;
        while (lineEnd < old.size() && old.at(lineEnd) != '\r' && old.at(lineEnd) != '\n')
            ++lineEnd;
        const QByteArray counterLine = old.left(lineEnd);
        const std::optional<qint32> counter = parseCounter(counterLine);
        if (!counter || *counter == INT_MAX) {
            const QString what = looksLikeNumber(counterLine)
                ? QStringLiteral("число записей в первой строке файла («%1») выходит за допустимые пределы")
                : QStringLiteral("первая строка файла («%1») должна быть числом записей, а это не число");
            result.error = failure(fileName,
                what.arg(shownLine(counterLine))
                    + QStringLiteral(". Исправьте первую строку или укажите в Save.txt другую папку"));
            return result;
        }
        result.counter = *counter + 1;
        pieces[0] = QByteArray::number(result.counter) + "\r\n";
        // Skip the counter line's own line break; the rest keeps its lines.
        qsizetype rest = lineEnd;
        if (rest < old.size() && old.at(rest) == '\r')
            ++rest;
        if (rest < old.size() && old.at(rest) == '\n')
            ++rest;
        pieces[1] = QByteArray::fromRawData(old.constData() + rest, old.size() - rest);
        if (!endsEveryLineWithCrLf(pieces[1]))
            pieces[1] = normaliseLineEnds(pieces[1]);
        mode = st.st_mode & 07777;
        haveMode = true;
    } else if (err == ENOENT) {
        if (!QFileInfo(folder).isDir()) {
            result.error = failure(fileName, noFolder);
            return result;
        }
        result.counter = 1;
        pieces[0] = QByteArrayLiteral("1\r\n");
    } else {
        result.error = failure(fileName, causeOf(err));
        return result;
    }
    pieces[2] = record;
    pieces[3] = QByteArrayLiteral("\r\n");

    Fd out(::open(tempPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!out.valid()) {
        result.error = failure(fileName, causeOf(errno));
        result.counter = 0;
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
    if (const int e = writeAll(out.get(), pieces, 4))
        return abandon(e);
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
