// The file layer on POSIX systems (Linux): every system call the programs make
// on files is in this file, each behind a wrapper that retries what an
// interrupted call leaves undone and turns errno into an Os::Status in one
// place. What the layer promises beyond the calls is in FileSystemPolicy.cpp.
#include "os/SystemCalls.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <langinfo.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <vector>

namespace Os
{

namespace
{

constexpr System::CodeFault ErrnoFaults[] = {
    { ENOENT, Fault::Missing }, { ENOTDIR, Fault::NotFolder }, { EACCES, Fault::Denied }, { EPERM, Fault::Denied },
    { EROFS, Fault::ReadOnlyDisk }, { ENOSPC, Fault::NoSpace }, { EDQUOT, Fault::NoSpace }, { EFBIG, Fault::TooLarge },
    { EISDIR, Fault::IsFolder }, { ELOOP, Fault::Link }, { ENXIO, Fault::NotRegular },
    { ENAMETOOLONG, Fault::NameTooLong }, { EIO, Fault::Io }, { EMFILE, Fault::TooManyOpen },
    { ENFILE, Fault::TooManyOpen }, { EEXIST, Fault::Exists },
    { EAGAIN, Fault::Busy }, // a file another program holds a lease on
};

Status fromErrno(int err)
{
    return System::statusOf(err, ErrnoFaults);
}

Status lastError()
{
    return fromErrno(errno);
}

// Closes a descriptor, keeping errno as it was.
void closeQuietly(int fd)
{
    if (fd >= 0) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
    }
}

Kind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return Kind::Regular;
    if (S_ISDIR(mode))
        return Kind::Folder;
    if (S_ISLNK(mode))
        return Kind::Link;
    return Kind::Special;
}

Info infoOf(const struct stat &st)
{
    Info i;
    i.kind = kindOf(st.st_mode);
    i.size = qint64(st.st_size);
    i.links = quint64(st.st_nlink);
    i.device = quint64(st.st_dev);
    i.file = quint64(st.st_ino);
    i.user = quint64(st.st_uid);
    i.group = quint64(st.st_gid);
    i.mode = quint32(st.st_mode & 07777);
    return i;
}

Result<Info> statWith(int (*call)(const char *, struct stat *), const NativePath &path)
{
    struct stat st = {};
    if (call(path.constData(), &st) != 0) {
        if (errno == ENOENT)
            return Info {};
        return lastError();
    }
    return infoOf(st);
}

// fsync, again where a signal cut it short.
int syncDescriptor(int fd)
{
    int r;
    do {
        r = ::fsync(fd);
    } while (r != 0 && errno == EINTR);
    return r;
}

// A lock of the open file, not of the process, where the system has them.
bool tryLock(int fd, bool &openFileLock)
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (openFileLock) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
            return true;
        if (errno != EINVAL)
            return false;
        openFileLock = false;
    }
    return ::fcntl(fd, F_SETLK, &lock) == 0;
}

} // namespace

NativePath nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

QString displayPath(const NativePath &path)
{
    return QFile::decodeName(path);
}

NativePath folderOf(const NativePath &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

NativePath fileNameOf(const NativePath &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

NativePath joined(const NativePath &folder, const NativePath &name)
{
    if (folder.isEmpty() || folder == ".")
        return name;
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QString systemText(int code)
{
    return qt_error_string(code);
}

Result<Info> linkInfo(const NativePath &path)
{
    return statWith(::lstat, path);
}

Result<Info> info(const NativePath &path)
{
    return statWith(::stat, path);
}

Result<LinkEnd> endOfLinks(const NativePath &path)
{
    NativePath target = path;
    for (int hops = 0;; ++hops) {
        // The link itself, held open: its owner is judged and its target read from one and
        // the same link, whatever takes its name in between.
        const Handle link(::open(target.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat st = {};
        if (!link.valid() || ::fstat(int(link.get()), &st) != 0 || !S_ISLNK(st.st_mode))
            return LinkEnd { target, 0 }; // what is missing or unreachable is reported by the steps that need it
        if (hops == 40)
            return Status(Fault::Link, ELOOP);
        struct stat folder = {};
        if (st.st_uid != ::geteuid() && ::stat(folderOf(target).constData(), &folder) == 0 && (folder.st_mode & S_IWOTH)
            && st.st_uid != folder.st_uid) {
            Result<LinkEnd> refused(Status(Fault::UntrustedLink, EACCES));
            refused.value = { target, quint64(st.st_uid) };
            return refused;
        }
        char to[PATH_MAX];
        const ssize_t n = ::readlinkat(int(link.get()), "", to, sizeof to);
        if (n < 0)
            return lastError();
        if (n == 0)
            return Status(Fault::Missing, ENOENT);
        if (size_t(n) == sizeof to)
            return Status(Fault::NameTooLong, ENAMETOOLONG);
        const QByteArray next(to, n);
        if (next.startsWith('/') || !target.contains('/'))
            target = next;
        else
            target = target.left(target.lastIndexOf('/') + 1) + next;
    }
}

NativePath resolvedFolderPath(const NativePath &path)
{
    char real[PATH_MAX];
    if (::realpath(folderOf(path).constData(), real))
        return joined(NativePath(real), fileNameOf(path));
    return path;
}

void Handle::close()
{
    closeQuietly(int(release()));
}

Status File::close()
{
    const int fd = int(m_handle.release());
    if (fd >= 0 && ::close(fd) != 0)
        return lastError();
    return {};
}

Status File::takeOwnershipOf(const NativePath &original, const Info &old)
{
    const int fd = int(m_handle.get());
    struct stat now = {};
    if (::fstat(fd, &now) != 0)
        return lastError();
    // The owner first: a change of owner clears the set-id bits, and an access list sets the mode bits.
    if ((now.st_uid != uid_t(old.user) || now.st_gid != gid_t(old.group))
        && ::fchown(fd, uid_t(old.user), gid_t(old.group)) != 0) {
        if (errno != EPERM)
            return lastError();
        return Status(now.st_uid != uid_t(old.user) ? Fault::OwnerNotKept : Fault::GroupNotKept, EPERM);
    }

    // The access list, where the file has one; a new copy must not keep one of its own
    // taken from the folder's defaults either.
    static const char aclName[] = "system.posix_acl_access";
    QByteArray acl(4096, Qt::Uninitialized);
    const ssize_t aclSize = ::getxattr(original.constData(), aclName, acl.data(), size_t(acl.size()));
    if ((aclSize > 0 && ::fsetxattr(fd, aclName, acl.constData(), size_t(aclSize), 0) != 0)
        || (aclSize < 0 && errno == ERANGE)
        || (aclSize <= 0 && ::fremovexattr(fd, aclName) != 0 && errno != ENODATA && errno != ENOTSUP))
        return Status(Fault::AccessListNotKept, errno);

    const mode_t mode = mode_t(old.mode & 07777);
    if (::fchmod(fd, mode) != 0)
        return errno == EPERM ? Status(Fault::ModeNotKept, EPERM) : lastError();
    if (::fstat(fd, &now) != 0)
        return lastError();
    if (now.st_uid != uid_t(old.user))
        return Status(Fault::OwnerNotKept, EPERM);
    if (now.st_gid != gid_t(old.group))
        return Status(Fault::GroupNotKept, EPERM);
    if ((now.st_mode & 07777) != mode)
        return Status(Fault::ModeNotKept, EPERM);
    return {};
}

void File::setGroup(quint64 group)
{
    if (::fchown(int(m_handle.get()), uid_t(-1), gid_t(group)) != 0) { }
}

void File::setPermissions(quint32 mode)
{
    if (::fchmod(int(m_handle.get()), mode_t(mode)) != 0) { }
}

namespace
{

Status syncOpened(const NativePath &path, int flags)
{
    const Handle fd(::open(path.constData(), flags | O_RDONLY | O_CLOEXEC));
    if (!fd.valid())
        return lastError();
    return syncDescriptor(int(fd.get())) == 0 ? Status() : lastError();
}

} // namespace

namespace
{

Status syncFolderCall(const NativePath &folder)
{
    return syncOpened(folder, O_DIRECTORY);
}

Status syncFileCall(const NativePath &path)
{
    return syncOpened(path, O_NOFOLLOW | O_NONBLOCK);
}

} // namespace

namespace
{

// The entries of the folder open on fd, read through a descriptor of their own,
// so that the folder stays open for what is done with them.
Result<QList<Folder::Entry>> entriesOf(int fd)
{
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        return lastError();
    DIR *dir = ::fdopendir(own);
    if (!dir) {
        const Status s = lastError();
        closeQuietly(own);
        return s;
    }
    ::rewinddir(dir);
    QList<Folder::Entry> list;
    while (const dirent *e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        struct stat st = {};
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        list.append({ NativePath(e->d_name), kindOf(st.st_mode) });
    }
    ::closedir(dir);
    return list;
}

// Removes what the folder open on fd holds; links are removed, never followed.
bool removeContent(int fd)
{
    const Result<QList<Folder::Entry>> entries = entriesOf(fd);
    bool ok = entries.ok();
    for (const Folder::Entry &e : entries.value) {
        if (e.kind == Kind::Folder) {
            const Handle child(::openat(fd, e.name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            ok = child.valid() && removeContent(int(child.get())) && ok;
            ok = ::unlinkat(fd, e.name.constData(), AT_REMOVEDIR) == 0 && ok;
        } else {
            ok = ::unlinkat(fd, e.name.constData(), 0) == 0 && ok;
        }
    }
    return ok;
}

} // namespace

Status removeTree(const NativePath &folder)
{
    const Handle fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid())
        return lastError();
    removeContent(int(fd.get()));
    if (::rmdir(folder.constData()) != 0)
        return lastError();
    return {};
}

Status mayWrite(const NativePath &path)
{
    if (::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0)
        return lastError();
    return {};
}

namespace
{

// The entry of a login in the user database; false where it cannot be had
// (an unknown login, a directory service out of reach).
bool loginEntry(quint64 user, struct passwd &pw, std::vector<char> &buf)
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    buf.resize(size_t(size > 0 ? size : 4096));
    for (;;) {
        struct passwd *found = nullptr;
        const int err = ::getpwuid_r(uid_t(user), &pw, buf.data(), buf.size(), &found);
        if (err == ERANGE && buf.size() < (size_t(1) << 20)) {
            buf.resize(buf.size() * 2);
            continue;
        }
        return err == 0 && found;
    }
}

// The groups of a login: its own and those it is a member of.
Result<QList<quint64>> groupsOf(quint64 user)
{
    struct passwd pw = {};
    std::vector<char> buf;
    if (!loginEntry(user, pw, buf))
        return Status(Fault::Other, ENOENT);
    int count = 64;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    while (::getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &count) < 0) {
        if (count <= int(groups.size()))
            return Status(Fault::Other, ENOENT);
        groups.resize(size_t(count));
    }
    QList<quint64> list;
    for (int i = 0; i < count; ++i)
        list.append(quint64(groups[size_t(i)]));
    return list;
}

// An entry of a POSIX access list as the kernel keeps it in its extended attribute.
struct AclEntry {
    quint16 tag;
    quint16 perm;
    quint32 id;
};
constexpr quint16 AclUserObj = 0x01, AclUser = 0x02, AclGroupObj = 0x04, AclGroup = 0x08, AclMask = 0x10,
                  AclOther = 0x20;
constexpr quint16 AclWrite = 0x02;
constexpr quint32 AclVersion = 2;

// The file's access list: empty where it has none; a status where it cannot be read.
Result<QList<AclEntry>> accessListOf(const NativePath &path)
{
    QByteArray bytes(65536, Qt::Uninitialized);
    const ssize_t size = ::lgetxattr(path.constData(), "system.posix_acl_access", bytes.data(), size_t(bytes.size()));
    if (size < 0)
        return errno == ENODATA || errno == ENOTSUP ? Result<QList<AclEntry>>(QList<AclEntry>()) : lastError();
    auto le = [&](ssize_t at, int n) {
        quint32 v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(bytes.at(qsizetype(at + i)));
        return v;
    };
    if (size < 4 || (size - 4) % 8 != 0 || le(0, 4) != AclVersion)
        return Status(Fault::Other, EINVAL);
    QList<AclEntry> entries;
    for (ssize_t at = 4; at + 8 <= size; at += 8)
        entries.append({ quint16(le(at, 2)), quint16(le(at + 2, 2)), le(at + 4, 4) });
    return entries;
}

// The access check of POSIX.1e: the owner's entry, then a named user's, then
// the groups' (any one granting is enough), then everyone else's; the mask
// limits all but the owner's and everyone else's.
bool aclGrantsWrite(const QList<AclEntry> &acl, const Info &info, quint64 user, const QList<quint64> &groups)
{
    quint16 mask = 0xFFFF;
    for (const AclEntry &e : acl) {
        if (e.tag == AclMask)
            mask = e.perm;
    }
    if (user == info.user) {
        for (const AclEntry &e : acl) {
            if (e.tag == AclUserObj)
                return e.perm & AclWrite;
        }
        return false;
    }
    for (const AclEntry &e : acl) {
        if (e.tag == AclUser && e.id == user)
            return e.perm & mask & AclWrite;
    }
    bool inAGroup = false;
    for (const AclEntry &e : acl) {
        const bool member = (e.tag == AclGroupObj && groups.contains(info.group))
            || (e.tag == AclGroup && groups.contains(quint64(e.id)));
        if (member && (e.perm & mask & AclWrite))
            return true;
        inAGroup = inAGroup || member;
    }
    if (inAGroup)
        return false;
    for (const AclEntry &e : acl) {
        if (e.tag == AclOther)
            return e.perm & AclWrite;
    }
    return false;
}

} // namespace

Result<bool> userMayWrite(const NativePath &path, const Info &info, quint64 user)
{
    if (user == 0)
        return true;
    const Result<QList<AclEntry>> acl = accessListOf(path);
    if (!acl.ok())
        return acl.status;
    if (acl.value.isEmpty()) {
        if (user == info.user)
            return bool(info.mode & 0200);
        // The group's bits and everyone else's say the same: no need to know the login's groups.
        if (bool(info.mode & 0020) == bool(info.mode & 0002))
            return bool(info.mode & 0002);
    }
    const Result<QList<quint64>> groups = user == info.user ? Result<QList<quint64>>() : groupsOf(user);
    if (!groups.ok())
        return groups.status;
    if (acl.value.isEmpty())
        return bool(info.mode & (groups.value.contains(info.group) ? 0020 : 0002));
    return aclGrantsWrite(acl.value, info, user, groups.value);
}

quint64 currentUser()
{
    return quint64(::geteuid());
}

quint64 currentGroup()
{
    return quint64(::getegid());
}

QString userName(quint64 user)
{
    struct passwd pw = {};
    std::vector<char> buf;
    return loginEntry(user, pw, buf) ? QString::fromLocal8Bit(pw.pw_name) : QString::number(user);
}

// Started with no locale (a container, env -i) the program would hand its
// Russian window titles to the window system as Latin-1. Every text it
// handles is Unicode inside and UTF-8 outside, so without a UTF-8 locale it
// takes C.UTF-8, which every Debian has.
void useUtf8Text()
{
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
        return;
    ::setenv("LC_ALL", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "");
}

void useUtf8Console() { }

QStringList arguments(int argc, char **argv)
{
    QStringList list;
    for (int i = 1; i < argc; ++i)
        list.append(QString::fromLocal8Bit(argv[i]));
    return list;
}

bool standardErrorIsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

// --- The system calls under the layer (SystemCalls.h) --------------------------------

namespace
{

Result<System::RawHandle> openCall(const NativePath &path, const OpenMode &mode)
{
    int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    switch (mode.access) {
    case Access::Read:
        flags |= O_RDONLY;
        break;
    case Access::Write:
        flags |= O_WRONLY;
        break;
    case Access::ReadWrite:
        flags |= O_RDWR;
        break;
    }
    if (mode.create == Create::IfMissing)
        flags |= O_CREAT;
    if (mode.create == Create::Exclusive)
        flags |= O_CREAT | O_EXCL; // never follows a link either
    if (mode.links == Links::Refuse)
        flags |= O_NOFOLLOW;
    int fd;
    do {
        fd = ::open(path.constData(), flags, mode_t(mode.permissions));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return lastError();
    return System::RawHandle(fd);
}

Result<Info> infoCall(System::RawHandle file)
{
    struct stat st = {};
    if (::fstat(int(file), &st) != 0)
        return lastError();
    return infoOf(st);
}

Result<qint64> readAtCall(System::RawHandle file, char *into, qint64 size, qint64 offset)
{
    for (;;) {
        const ssize_t n = ::pread(int(file), into, size_t(size), off_t(offset));
        if (n >= 0)
            return qint64(n);
        if (errno != EINTR)
            return lastError();
    }
}

Result<qint64> writeAtCall(System::RawHandle file, const char *from, qint64 size, qint64 offset)
{
    for (;;) {
        const ssize_t n = ::pwrite(int(file), from, size_t(size), off_t(offset));
        if (n >= 0)
            return qint64(n);
        if (errno != EINTR)
            return lastError();
    }
}

Status appendCall(System::RawHandle file, const QList<QByteArrayView> &pieces)
{
    std::vector<iovec> vec;
    for (const QByteArrayView &piece : pieces) {
        if (!piece.isEmpty())
            vec.push_back({ const_cast<char *>(piece.data()), size_t(piece.size()) });
    }
    iovec *v = vec.data();
    int n = int(std::min<size_t>(vec.size(), IOV_MAX));
    iovec *end = vec.data() + vec.size();
    while (v < end) {
        const ssize_t done = ::writev(int(file), v, n);
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            return lastError();
        if (done == 0)
            return Status(Fault::Io, EIO);
        size_t left = size_t(done);
        while (v < end && left >= v->iov_len) {
            left -= v->iov_len;
            ++v;
        }
        if (v < end) {
            v->iov_base = static_cast<char *>(v->iov_base) + left;
            v->iov_len -= left;
        }
        n = int(std::min<ptrdiff_t>(end - v, IOV_MAX));
    }
    return {};
}

Status truncateCall(System::RawHandle file, qint64 size)
{
    while (::ftruncate(int(file), off_t(size)) != 0) {
        if (errno != EINTR)
            return lastError();
    }
    return {};
}

Status syncCall(System::RawHandle file)
{
    return syncDescriptor(int(file)) == 0 ? Status() : lastError();
}

Status tryLockCall(System::RawHandle file)
{
    // Whether the system has locks of an open file, as the first try found.
    static thread_local bool openFileLocks = true;
    if (tryLock(int(file), openFileLocks))
        return {};
    const int err = errno;
    if (err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS || err == EINVAL)
        return Status(Fault::NoLocks, err);
    if (err == EACCES || err == EAGAIN || err == EINTR)
        return Status(Fault::Busy, err);
    return fromErrno(err);
}

Status renameCall(const NativePath &from, const NativePath &to)
{
    return ::rename(from.constData(), to.constData()) == 0 ? Status() : lastError();
}

Status unlinkCall(const NativePath &path)
{
    return ::unlink(path.constData()) == 0 ? Status() : lastError();
}

void sleepCall(int ms)
{
    timespec ts { ms / 1000, long(ms % 1000) * 1000000L };
    while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) { }
}

} // namespace

namespace System
{

constexpr Calls Native { openCall, infoCall, readAtCall, writeAtCall, appendCall, truncateCall, syncCall, tryLockCall,
    renameCall, unlinkCall, sleepCall, syncFolderCall, syncFileCall };

bool mayPass(const Status &, Retry)
{
    return false;
}

Result<NativePath> makePrivateFolder(const NativePath &prefix)
{
    QByteArray path = prefix + "XXXXXX";
    if (!::mkdtemp(path.data()))
        return lastError();
    return path;
}

Status makeFolder(const NativePath &path, quint32 permissions)
{
    return ::mkdir(path.constData(), mode_t(permissions)) == 0 ? Status() : lastError();
}

Result<Readers> readersOf(const NativePath &path)
{
    struct stat st = {};
    if (::lstat(path.constData(), &st) != 0)
        return lastError();
    Readers r;
    r.kind = kindOf(st.st_mode);
    // The group's or everyone's read or search bit; with an access list the group's bits are its mask,
    // which limits every named login and group.
    r.othersGranted = (st.st_mode & 0055) != 0;
    r.othersOwn = st.st_uid != ::geteuid();
    return r;
}

Result<QList<NativePath>> folderNames(const NativePath &folder)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return lastError();
    QList<NativePath> names;
    while (const dirent *e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names.append(NativePath(e->d_name));
    }
    ::closedir(dir);
    return names;
}

Result<QList<Folder::Entry>> folderEntries(RawHandle folder)
{
    return entriesOf(int(folder));
}

Result<RawHandle> openFolder(const NativePath &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return lastError();
    return RawHandle(fd);
}

Result<RawHandle> openFolderIn(RawHandle folder, const NativePath &name)
{
    const int fd = ::openat(int(folder), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return lastError();
    return RawHandle(fd);
}

} // namespace System

} // namespace Os
