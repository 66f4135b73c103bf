#include "ResultsFile.h"

#include "flow/Cp1251.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/xattr.h>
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

QString userName(uid_t uid)
{
    struct passwd pw = {};
    struct passwd *found = nullptr;
    char buf[4096];
    if (::getpwuid_r(uid, &pw, buf, sizeof buf, &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

QString groupName(gid_t gid)
{
    struct group gr = {};
    struct group *found = nullptr;
    char buf[4096];
    if (::getgrgid_r(gid, &gr, buf, sizeof buf, &found) == 0 && found)
        return QString::fromLocal8Bit(found->gr_name);
    return QString::number(gid);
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

// The folder part of a path as the system reads it: "." for a bare name.
QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// The file a name stands for: the name itself, or the end of its chain of
// symbolic links. A relative link is read from the link's own folder, and the
// path is joined without tidying "..", so that it means what it means to the
// system. A name that does not exist (the end of a link that points nowhere,
// too) is the answer as it stands. 0 or the errno of the failure.
int followLinks(const QByteArray &name, QByteArray &target)
{
    target = name;
    for (int hops = 0;; ++hops) {
        struct stat st = {};
        if (::lstat(target.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return 0; // what is missing or unreachable is reported by the steps that need it
        if (hops == 40)
            return ELOOP;
        char to[PATH_MAX];
        const ssize_t n = ::readlink(target.constData(), to, sizeof to);
        if (n < 0)
            return errno;
        if (n == 0 || size_t(n) == sizeof to)
            return n == 0 ? ENOENT : ENAMETOOLONG;
        const QByteArray link(to, n);
        if (link.startsWith('/') || !target.contains('/'))
            target = link;
        else
            target = target.left(target.lastIndexOf('/') + 1) + link;
    }
}

// A path for a message: its folder as the system resolves it, and the name.
QString shownPath(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray name = slash < 0 ? path : path.mid(slash + 1);
    char real[PATH_MAX];
    if (::realpath(folderOf(path).constData(), real))
        return QDir(QFile::decodeName(real)).filePath(QFile::decodeName(name));
    return QFileInfo(QFile::decodeName(path)).absoluteFilePath();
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

// Gives the new copy of a file the old one's owner, group, access list and
// mode, in that order (a change of owner clears the set-id bits, and an access
// list sets the mode bits), then checks that all of them took. Empty when
// they did; otherwise the cause, for a message.
QString keepOwnerAndMode(int fd, const QByteArray &path, const struct stat &old)
{
    struct stat now = {};
    if (::fstat(fd, &now) != 0)
        return causeOf(errno);
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        if (errno != EPERM)
            return causeOf(errno);
        if (now.st_uid != old.st_uid)
            return QStringLiteral("файл принадлежит пользователю «%1», а программа работает от имени «%2» и не "
                                  "может сохранить за файлом его владельца. Запустите программу от имени «%1», "
                                  "попросите администратора передать файл пользователю «%2» или укажите в "
                                  "Save.txt другую папку")
                .arg(userName(old.st_uid), userName(::geteuid()));
        return QStringLiteral("файл принадлежит группе «%1», а пользователь «%2» в неё не входит, поэтому группу "
                              "файла нельзя сохранить. Попросите администратора включить «%2» в группу «%1» или "
                              "передать файл группе пользователя «%2», или укажите в Save.txt другую папку")
            .arg(groupName(old.st_gid), userName(::geteuid()));
    }

    // The access list, where the file has one; a new copy must not keep one of its own
    // taken from the folder's defaults either.
    static const char aclName[] = "system.posix_acl_access";
    QByteArray acl(4096, Qt::Uninitialized);
    const ssize_t aclSize = ::getxattr(path.constData(), aclName, acl.data(), size_t(acl.size()));
    const QString aclLost = QStringLiteral("список прав доступа (ACL) файла нельзя перенести на его новую копию. "
                                           "Попросите администратора упростить права файла или укажите в Save.txt "
                                           "другую папку");
    if (aclSize > 0) {
        if (::fsetxattr(fd, aclName, acl.constData(), size_t(aclSize), 0) != 0)
            return aclLost;
    } else if (aclSize < 0 && errno == ERANGE) {
        return aclLost;
    } else if (::fremovexattr(fd, aclName) != 0 && errno != ENODATA && errno != ENOTSUP) {
        return aclLost;
    }

    const mode_t mode = old.st_mode & 07777;
    const QString modeLost = QStringLiteral("права доступа к файлу (%1) нельзя сохранить в его новой копии. "
                                            "Попросите администратора проверить права файла или укажите в "
                                            "Save.txt другую папку")
                                 .arg(mode, 4, 8, QLatin1Char('0'));
    if (::fchmod(fd, mode) != 0)
        return errno == EPERM ? modeLost : causeOf(errno);
    if (::fstat(fd, &now) != 0)
        return causeOf(errno);
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid)
        return causeOf(EPERM);
    if ((now.st_mode & 07777) != mode)
        return modeLost;
    return {};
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

    // A symbolic link stands for the file it leads to: that file is replaced, in
    // its own folder, and guarded by the lock file beside it, so that a writer
    // going through the link and one naming the file itself take the same lock.
    QByteArray path;
    if (const int err = followLinks(native(fileName), path)) {
        result.error = failure(fileName,
            err == ELOOP ? QStringLiteral("файл — символическая ссылка, а цепочка ссылок замкнута в круг или "
                                          "слишком длинна. Исправьте ссылку или укажите в Save.txt сам файл")
                         : causeOf(err));
        return result;
    }
    const bool viaLink = path != native(fileName);
    const QByteArray folder = folderOf(path);
    auto fail = [&](const QString &cause) {
        result.ok = false;
        result.counter = 0;
        result.error = failure(fileName,
            viaLink ? QStringLiteral("файл — символическая ссылка на «%1», и %2").arg(shownPath(path), cause) : cause);
        return result;
    };
    const QString noFolder = QStringLiteral("папка «%1» не существует. %2")
                                 .arg(QFileInfo(QFile::decodeName(folder)).absoluteFilePath(),
                                     viaLink ? QStringLiteral("Исправьте ссылку или создайте папку")
                                             : QStringLiteral("Проверьте путь в Save.txt"));

    Lock lock = takeLock(path + ".lock", options.lockTimeoutMs);
    switch (lock.state) {
    case Lock::Held:
    case Lock::Unsupported:
        break;
    case Lock::Busy:
        return fail(QStringLiteral("файл занят другой программой или другим компьютером. "
                                   "Подождите немного и нажмите кнопку ещё раз"));
    case Lock::Failed:
        return fail(lock.err == ENOENT ? noFolder : causeOf(lock.err));
    }

    // Under the lock the temporary file is ours alone, and one left by a writer that
    // was killed can go; without a lock each writer needs a name of its own.
    const QByteArray tempPath
        = lock.state == Lock::Held ? path + ".tmp" : path + '.' + QByteArray::number(::getpid()) + ".tmp";
    if (lock.state == Lock::Held)
        ::unlink(tempPath.constData());

    struct stat st = {};
    QByteArray old;
    QByteArray pieces[4]; // counter line, the old records, the record, its line break
    bool existed = false;
    if (const int err = readAll(path, old, st); err == 0) {
        existed = true;
        // Replacing the file would get past its protection, so honour it here: a file
        // nobody may write was made read-only on purpose, and one we may not write
        // is not ours to replace.
        if ((st.st_mode & 0222) == 0)
            return fail(QStringLiteral("файл защищён от записи (только для чтения). "
                                       "Снимите защиту или укажите в Save.txt другую папку"));
        if (::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM))
            return fail(QStringLiteral("нет прав на запись в этот файл (его владелец — «%1»). Попросите владельца "
                                       "или администратора разрешить запись или укажите в Save.txt другую папку")
                            .arg(userName(st.st_uid)));
        // The new copy would leave the file's other names holding the old records.
        if (st.st_nlink > 1)
            return fail(QStringLiteral("у файла есть другие имена (жёсткие ссылки), и они перестали бы получать "
                                       "новые записи. Оставьте у файла одно имя (вместо жёсткой ссылки сделайте "
                                       "символическую) или укажите в Save.txt другую папку"));
        if (old.isEmpty())
            return fail(QStringLiteral("файл пуст, в нём нет строки со счётчиком записей. "
                                       "Удалите пустой файл или впишите в его первую строку число записей"));
        qsizetype lineEnd = 0;
        while (lineEnd < old.size() && old.at(lineEnd) != '\r' && old.at(lineEnd) != '\n')
            ++lineEnd;
        const QByteArray counterLine = old.left(lineEnd);
        const std::optional<qint32> counter = parseCounter(counterLine);
        if (!counter || *counter == INT_MAX) {
            const QString what = looksLikeNumber(counterLine)
                ? QStringLiteral("число записей в первой строке файла («%1») выходит за допустимые пределы")
                : QStringLiteral("первая строка файла («%1») должна быть числом записей, а это не число");
            return fail(what.arg(shownLine(counterLine))
                + QStringLiteral(". Исправьте первую строку или укажите в Save.txt другую папку"));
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
    } else if (err == ENOENT) {
        // A link that points nowhere: its file is made, as writing through the link would.
        if (!QFileInfo(QFile::decodeName(folder)).isDir())
            return fail(noFolder);
        result.counter = 1;
        pieces[0] = QByteArrayLiteral("1\r\n");
    } else {
        return fail(causeOf(err));
    }
    pieces[2] = record;
    pieces[3] = QByteArrayLiteral("\r\n");

    Fd out(::open(tempPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!out.valid())
        return fail(causeOf(errno));
    auto abandon = [&](const QString &cause) {
        out.reset();
        ::unlink(tempPath.constData());
        return fail(cause);
    };
    if (existed) {
        if (const QString kept = keepOwnerAndMode(out.get(), path, st); !kept.isEmpty())
            return abandon(kept);
    }
    if (const int e = writeAll(out.get(), pieces, 4))
        return abandon(causeOf(e));
    if (::fsync(out.get()) != 0)
        return abandon(causeOf(errno));
    if (::close(out.release()) != 0)
        return abandon(causeOf(errno));
    if (::rename(tempPath.constData(), path.constData()) != 0)
        return abandon(causeOf(errno));

    // Make the rename itself durable. The record is in place by now, so a
    // folder that cannot be synced does not undo the store.
    Fd dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());

    result.ok = true;
    return result;
}

} // namespace ResultsFile
