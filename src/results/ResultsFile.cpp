#include "ResultsFile.h"

#include "ResultsJournal.h"
#include "codec/Cp1251.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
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

// Reads the whole of an open file into content, at most MaxContentBytes; 0,
// EFBIG for a larger file, or the errno of the failure.
int readAll(int fd, qint64 size, QByteArray &content)
{
    if (size > ResultsJournal::MaxContentBytes)
        return EFBIG;
    content.resize(qsizetype(size) + 1);
    qsizetype have = 0;
    for (;;) {
        if (have == content.size()) {
            if (have > ResultsJournal::MaxContentBytes)
                return EFBIG; // it grows while it is read
            content.resize(have + 65536);
        }
        const ssize_t n = ::read(fd, content.data() + have, size_t(content.size() - have));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        have += n;
    }
    if (have > ResultsJournal::MaxContentBytes)
        return EFBIG;
    content.truncate(have);
    return 0;
}

// Writes the bytes at the offset; 0 or the errno of the failure.
int writeAt(int fd, const char *p, qsizetype size, off_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, p, size_t(size), offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        p += n;
        size -= n;
        offset += n;
    }
    return 0;
}

// Makes a change of the folder's entries (a file made, renamed or removed) durable.
void syncFolder(const QByteArray &folder)
{
    Fd dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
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
    // The lock file is opened to everyone only when this store has just made it. A name
    // already taken is opened as it stands: never through a symbolic link, which could lead
    // to any file of the user running the store, and never waiting on a pipe.
    constexpr int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int err = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        result.fd = Fd(::open(lockPath.constData(), flags | O_CREAT | O_EXCL, 0666));
        if (result.fd.valid()) {
            // Pupils of one school may log in as different users: the lock file must stay usable by all.
            ::fchmod(result.fd.get(), 0666);
            break;
        }
        err = errno;
        if (err != EEXIST)
            break;
        result.fd = Fd(::open(lockPath.constData(), flags));
        err = errno;
        if (result.fd.valid() || err != ENOENT) // ENOENT: removed in between, so make it again
            break;
    }
    struct stat st = {};
    if (result.fd.valid() && ::fstat(result.fd.get(), &st) != 0) {
        err = errno;
        result.fd.reset();
    } else if (result.fd.valid() && !S_ISREG(st.st_mode)) {
        err = EINVAL;
        result.fd.reset();
    }
    if (!result.fd.valid()) {
        result.err = err;
        // A lock file another user made and we may not write, or something other than a lock
        // file under its name (a link, a folder, a pipe): it guards nothing we can trust, so
        // store without the lock rather than never store at all.
        const bool untrusted = err == EACCES || err == EPERM || err == ELOOP || err == EISDIR || err == ENXIO
            || err == EINVAL || err == EEXIST || err == ENOENT;
        result.state = untrusted && !(err == ENOENT && !QFileInfo(QFile::decodeName(folderOf(lockPath))).isDir())
            ? Lock::Unsupported
            : Lock::Failed;
        return result;
    }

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
// they did; otherwise the cause, for a message, and cannotKeep set when the
// cause is that this user may not give them (a store in place keeps them).
QString keepOwnerAndMode(int fd, const QByteArray &path, const struct stat &old, bool &cannotKeep)
{
    cannotKeep = false;
    struct stat now = {};
    if (::fstat(fd, &now) != 0)
        return causeOf(errno);
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        if (errno != EPERM)
            return causeOf(errno);
        cannotKeep = true;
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
    if ((aclSize > 0 && ::fsetxattr(fd, aclName, acl.constData(), size_t(aclSize), 0) != 0)
        || (aclSize < 0 && errno == ERANGE)
        || (aclSize <= 0 && ::fremovexattr(fd, aclName) != 0 && errno != ENODATA && errno != ENOTSUP)) {
        cannotKeep = true;
        return aclLost;
    }

    const mode_t mode = old.st_mode & 07777;
    const QString modeLost = QStringLiteral("права доступа к файлу (%1) нельзя сохранить в его новой копии. "
                                            "Попросите администратора проверить права файла или укажите в "
                                            "Save.txt другую папку")
                                 .arg(mode, 4, 8, QLatin1Char('0'));
    if (::fchmod(fd, mode) != 0) {
        cannotKeep = errno == EPERM;
        return cannotKeep ? modeLost : causeOf(errno);
    }
    if (::fstat(fd, &now) != 0)
        return causeOf(errno);
    cannotKeep = true;
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid)
        return causeOf(EPERM);
    if ((now.st_mode & 07777) != mode)
        return modeLost;
    cannotKeep = false;
    return {};
}

QByteArray randomTag()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray tag(12, Qt::Uninitialized);
    for (char &c : tag)
        c = letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))];
    return tag;
}

// Whether a name in the folder is a temporary copy of the results file named base.
bool isTempName(const QByteArray &name, const QByteArray &base)
{
    if (name.size() != base.size() + 17 || !name.startsWith(base + '.') || !name.endsWith(".tmp"))
        return false;
    for (qsizetype i = base.size() + 1; i < base.size() + 13; ++i) {
        const char c = name.at(i);
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Makes the temporary copy under a name nobody can foresee: a name already
// taken (by a link someone planted, say) is never opened, another is tried.
Fd createTemp(const QByteArray &path, QByteArray &tempPath)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = path + '.' + randomTag() + ".tmp";
        Fd fd(::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd.valid() || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return Fd();
}

// Under the lock, temporary copies left by stores that were killed can go.
void removeLeftoverTemps(const QByteArray &path)
{
    const QByteArray folder = folderOf(path);
    const QByteArray base = path.mid(path.lastIndexOf('/') + 1);
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        if (isTempName(QByteArray(entry->d_name), base))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

QString notWritable(uid_t owner)
{
    return QStringLiteral("нет прав на запись в этот файл (его владелец — «%1»). Попросите владельца или "
                          "администратора разрешить запись или укажите в Save.txt другую папку")
        .arg(userName(owner));
}

QString journalInTheWay(const QByteArray &journal)
{
    return QStringLiteral("рядом с ним лежит «%1», который программа не может ни использовать как журнал записи, "
                          "ни удалить. Попросите администратора удалить его, когда никто не сохраняет ответы")
        .arg(shownPath(journal));
}

// Puts the content back into the results file, byte for byte, and syncs it; 0 or the errno.
int restore(int fd, const QByteArray &content)
{
    if (const int err = writeAt(fd, content.constData(), content.size(), 0))
        return err;
    if (::ftruncate(fd, off_t(content.size())) != 0 || ::fsync(fd) != 0)
        return errno;
    return 0;
}

// Ends a journal whose work is done: emptied and synced first, so that a
// journal whose removal is lost in a crash holds nothing to restore, then
// removed. False when it is neither emptied nor removed and would be restored.
bool endJournal(int fd, const QByteArray &journal, const QByteArray &folder)
{
    const bool emptied = fd >= 0 && ::ftruncate(fd, 0) == 0 && ::fsync(fd) == 0;
    if (::unlink(journal.constData()) == 0) {
        syncFolder(folder);
        return true;
    }
    return emptied;
}

// A store finds the journal of one that was cut short: the results file is
// put back as it was before that store began, and the journal goes. Empty
// when there was nothing to do or it is done; otherwise the cause. busy is
// set when another writer, one without the lock, is using the journal.
QString recoverJournal(const QByteArray &path, const QByteArray &folder, bool &busy)
{
    busy = false;
    const QByteArray journal = ResultsJournal::journalPath(path);
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    Fd fd(::open(journal.constData(), O_RDWR | flags));
    if (!fd.valid() && (errno == EACCES || errno == EPERM))
        fd = Fd(::open(journal.constData(), O_RDONLY | flags));
    if (!fd.valid()) {
        if (errno == ENOENT)
            return {};
        if (errno == ELOOP || errno == ENXIO || errno == EISDIR) {
            // Not a journal this program wrote: only a link, a pipe or a folder someone put there.
            ::unlink(journal.constData());
            return {};
        }
        return causeOf(errno);
    }
    bool openFileLock = true;
    if (!tryLock(fd.get(), openFileLock) && (errno == EAGAIN || errno == EACCES)) {
        busy = true;
        return {};
    }

    struct stat file = {};
    const bool fileThere = ::lstat(path.constData(), &file) == 0;
    if (!fileThere) {
        file.st_uid = ::geteuid();
        file.st_gid = ::getegid();
        file.st_mode = 0;
    }
    const ResultsJournal::Found found = ResultsJournal::read(fd.get(), file.st_uid, file.st_gid, file.st_mode);
    switch (found.state) {
    case ResultsJournal::Found::Unreadable:
        return causeOf(found.err);
    case ResultsJournal::Found::None:
    case ResultsJournal::Found::Incomplete:
    case ResultsJournal::Found::Untrusted:
        // Nothing to restore: an emptied journal, or one whose store never touched the results
        // file, or one no writer of this file made. It only needs to go.
        ::unlink(journal.constData());
        return {};
    case ResultsJournal::Found::Complete:
        break;
    }

    Fd out(::open(path.constData(), O_RDWR | flags));
    if (!out.valid() && errno == ENOENT)
        out = Fd(::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    const QString interrupted = QStringLiteral("прошлое сохранение в этот файл прервалось на середине, и его "
                                               "прежнее содержимое, записанное в «%1», вернуть в файл нельзя: %2")
                                    .arg(shownPath(journal));
    if (!out.valid())
        return interrupted.arg(errno == EACCES || errno == EPERM ? notWritable(file.st_uid) : causeOf(errno));
    struct stat st = {};
    if (::fstat(out.get(), &st) != 0)
        return interrupted.arg(causeOf(errno));
    if (!S_ISREG(st.st_mode))
        return interrupted.arg(QStringLiteral("под именем файла теперь не обычный файл"));
    if (const int err = restore(out.get(), found.content))
        return interrupted.arg(causeOf(err));
    if (!endJournal(fd.get(), journal, folder))
        return journalInTheWay(journal);
    return {};
}

// Opens the journal for a store in place: made here, or an empty one left by a
// writer of the file who could not remove it (a folder with the sticky bit
// lets only its owner do that). Empty or the cause.
QString beginJournal(const QByteArray &journal, const struct stat &file, Fd &fd, bool &busy)
{
    busy = false;
    fd = Fd(::open(journal.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.valid()) {
        // Whoever may write the results file may clear the journal too; nobody else may read it.
        if (::fchown(fd.get(), uid_t(-1), file.st_gid) != 0) { }
        ::fchmod(fd.get(), file.st_mode & 0666);
    } else if (errno == EEXIST) {
        fd = Fd(::open(journal.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st = {};
        if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1
            || !ResultsJournal::trusted(st, file.st_uid, file.st_gid, file.st_mode)) {
            fd.reset();
            return journalInTheWay(journal);
        }
        if (st.st_size != 0) {
            // Recovery found none; this one is another writer's, begun since.
            busy = true;
            fd.reset();
            return {};
        }
    } else {
        return causeOf(errno);
    }
    bool openFileLock = true;
    if (!tryLock(fd.get(), openFileLock) && (errno == EAGAIN || errno == EACCES)) {
        busy = true;
        fd.reset();
    }
    return {};
}

void reach(const StoreOptions &options, InPlaceStep step)
{
    if (options.onStep)
        options.onStep(step);
}

// Rewrites the results file where it is, for a file whose new copy could not
// keep its owner, group, access list or other names. A whole copy of the old
// content goes to the journal and reaches the disk before the file is touched;
// the journal is emptied and removed only once the new content is on disk, so
// that whatever cuts the store short, the next store (or the report) finds the
// old content whole. Empty or the cause; busy set when another writer is at it.
QString storeInPlace(const QByteArray &path, const QByteArray &folder, const struct stat &st, const QByteArray &old,
    const QByteArray &content, const StoreOptions &options, bool &busy)
{
    busy = false;
    Fd file(::open(path.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid())
        return errno == EACCES || errno == EPERM ? notWritable(st.st_uid) : causeOf(errno);
    struct stat now = {};
    if (::fstat(file.get(), &now) != 0)
        return causeOf(errno);
    if (now.st_dev != st.st_dev || now.st_ino != st.st_ino || now.st_size != st.st_size) {
        busy = true;
        return {};
    }

    const QByteArray journal = ResultsJournal::journalPath(path);
    Fd jfd;
    if (const QString cause = beginJournal(journal, st, jfd, busy); !cause.isEmpty() || busy)
        return cause;
    const QByteArray saved = ResultsJournal::encode(old);
    auto dropJournal = [&](int err) {
        ::unlink(journal.constData());
        return causeOf(err);
    };
    if (const int err = writeAt(jfd.get(), saved.constData(), saved.size(), 0))
        return dropJournal(err);
    if (::ftruncate(jfd.get(), off_t(saved.size())) != 0 || ::fsync(jfd.get()) != 0)
        return dropJournal(errno);
    syncFolder(folder);
    reach(options, InPlaceStep::JournalWritten);

    // From here the file may be half new: a failure puts the old content back.
    auto undo = [&](int err) {
        if (restore(file.get(), old) == 0)
            endJournal(jfd.get(), journal, folder);
        return causeOf(err);
    };
    const qsizetype half = content.size() / 2;
    if (const int err = writeAt(file.get(), content.constData(), half, 0))
        return undo(err);
    reach(options, InPlaceStep::HalfRewritten);
    if (const int err = writeAt(file.get(), content.constData() + half, content.size() - half, off_t(half)))
        return undo(err);
    if (::ftruncate(file.get(), off_t(content.size())) != 0 || ::fsync(file.get()) != 0)
        return undo(errno);
    reach(options, InPlaceStep::Rewritten);

    const bool emptied = ::ftruncate(jfd.get(), 0) == 0 && ::fsync(jfd.get()) == 0;
    if (!emptied && ::unlink(journal.constData()) != 0)
        return undo(errno);
    reach(options, InPlaceStep::JournalEmptied);
    if (emptied)
        ::unlink(journal.constData());
    syncFolder(folder);
    return {};
}

} // namespace

QString lockFileName(const QString &fileName)
{
    return fileName + QStringLiteral(".lock");
}

QString tempFileName(const QString &fileName)
{
    return fileName + '.' + QString::fromLatin1(randomTag()) + QStringLiteral(".tmp");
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
    const QString busy = QStringLiteral("файл занят другой программой или другим компьютером. "
                                        "Подождите немного и нажмите кнопку ещё раз");

    // Only a regular file can be a results file: a pipe would keep the store
    // waiting and a device would feed it without end. Looked at before the lock
    // too, so that no lock file is made beside a device.
    const QString notRegular = QStringLiteral("под этим именем находится не обычный файл, а канал, устройство или "
                                              "сокет, и ответы в него не записать. Удалите его или укажите в "
                                              "Save.txt другую папку");
    struct stat st = {};
    if (::lstat(path.constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return fail(S_ISDIR(st.st_mode) ? causeOf(EISDIR) : notRegular);

    Lock lock = takeLock(path + ".lock", options.lockTimeoutMs);
    switch (lock.state) {
    case Lock::Held:
    case Lock::Unsupported:
        break;
    case Lock::Busy:
        return fail(busy);
    case Lock::Failed:
        return fail(lock.err == ENOENT ? noFolder : causeOf(lock.err));
    }

    // A store cut short in the middle of a rewrite in place is undone first.
    bool journalBusy = false;
    if (const QString cause = recoverJournal(path, folder, journalBusy); !cause.isEmpty())
        return fail(cause);
    if (journalBusy)
        return fail(busy);
    // Under the lock, temporary copies left by killed stores can go; without it they
    // may be another writer's work in progress.
    if (lock.state == Lock::Held)
        removeLeftoverTemps(path);

    QByteArray old;
    QByteArray pieces[4]; // counter line, the old records, the record, its line break
    bool existed = false;
    // Never a link here (the name is the end of the chain) and never waiting on a pipe.
    Fd in(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (in.valid()) {
        existed = true;
        if (::fstat(in.get(), &st) != 0)
            return fail(causeOf(errno));
        if (S_ISDIR(st.st_mode))
            return fail(causeOf(EISDIR));
        if (!S_ISREG(st.st_mode))
            return fail(notRegular);
        if (const int err = readAll(in.get(), st.st_size, old); err == EFBIG)
            return fail(QStringLiteral("файл больше %1 МБ: таким файл результатов не бывает, он повреждён или это "
                                       "чужой файл. Перенесите его из папки или укажите в Save.txt другую папку")
                            .arg(ResultsJournal::MaxContentBytes >> 20));
        else if (err != 0)
            return fail(causeOf(err));
        in.reset();
        // A file nobody may write was made read-only on purpose, and one this user may
        // not write is not to be changed by a copy put in its place either.
        if ((st.st_mode & 0222) == 0)
            return fail(QStringLiteral("файл защищён от записи (только для чтения). "
                                       "Снимите защиту или укажите в Save.txt другую папку"));
        if (::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM))
            return fail(notWritable(st.st_uid));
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
    } else if (errno == ENOENT) {
        // A link that points nowhere: its file is made, as writing through the link would.
        if (!QFileInfo(QFile::decodeName(folder)).isDir())
            return fail(noFolder);
        result.counter = 1;
        pieces[0] = QByteArrayLiteral("1\r\n");
    } else {
        return fail(errno == ELOOP ? QStringLiteral("под этим именем только что появилась символическая ссылка. "
                                                    "Нажмите кнопку ещё раз")
                                   : causeOf(errno));
    }
    pieces[2] = record;
    pieces[3] = QByteArrayLiteral("\r\n");

    auto inPlace = [&] {
        bool taken = false;
        const QString cause
            = storeInPlace(path, folder, st, old, pieces[0] + pieces[1] + pieces[2] + pieces[3], options, taken);
        if (!cause.isEmpty())
            return fail(cause);
        if (taken)
            return fail(busy);
        result.ok = true;
        return result;
    };
    // A new copy would leave the file's other names holding the old records.
    if (existed && st.st_nlink > 1)
        return inPlace();

    QByteArray tempPath;
    Fd out = createTemp(path, tempPath);
    if (!out.valid())
        return fail(causeOf(errno));
    auto abandon = [&](const QString &cause) {
        out.reset();
        ::unlink(tempPath.constData());
        return fail(cause);
    };
    if (existed) {
        bool cannotKeep = false;
        if (const QString kept = keepOwnerAndMode(out.get(), path, st, cannotKeep); !kept.isEmpty()) {
            if (!cannotKeep)
                return abandon(kept);
            // The file stays itself, with its owner, group and access list, and gets the record where it is.
            out.reset();
            ::unlink(tempPath.constData());
            return inPlace();
        }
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
    syncFolder(folder);

    result.ok = true;
    return result;
}

} // namespace ResultsFile
