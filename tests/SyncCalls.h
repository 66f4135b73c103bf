#pragma once

// Puts this test program's own fsync, fdatasync, rename, unlink and open in
// front of the C library's, so that every call the code under test makes is
// seen as it is made. Include it in one file of a test program only.
#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

bool recording = false;
ino_t watchedFolder = 0; // its syncs show as "fsync folder"
QByteArrayList events; // syncs, renames and removals
QByteArrayList opens; // of names ending ".lock" and of temporary copies, with the flags that matter

template <typename F> F next(const char *name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// A file's name as the events show it: a temporary copy's random part hidden.
QByteArray shown(const QByteArray &path)
{
    static const QRegularExpression temporary(QStringLiteral("\\.[a-z0-9]{12}\\.tmp$"));
    QString name = QFileInfo(QFile::decodeName(path)).fileName();
    name.replace(temporary, QStringLiteral(".<temporary>"));
    return name.toUtf8();
}

void noteSync(int fd)
{
    struct stat st = {};
    if (::fstat(fd, &st) != 0)
        return;
    if (S_ISDIR(st.st_mode)) {
        events << (st.st_ino == watchedFolder ? "fsync folder" : "fsync another folder");
        return;
    }
    char target[4096];
    const ssize_t n
        = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), target, sizeof target);
    events << "fsync " + (n > 0 ? shown(QByteArray(target, n)) : QByteArray("?"));
}

} // namespace

extern "C" int fsync(int fd)
{
    if (recording)
        noteSync(fd);
    static const auto real = next<int (*)(int)>("fsync");
    return real(fd);
}

extern "C" int fdatasync(int fd)
{
    if (recording)
        noteSync(fd);
    static const auto real = next<int (*)(int)>("fdatasync");
    return real(fd);
}

extern "C" int rename(const char *from, const char *to) noexcept
{
    if (recording)
        events << "rename " + shown(from) + " " + shown(to);
    static const auto real = next<int (*)(const char *, const char *)>("rename");
    return real(from, to);
}

extern "C" int open(const char *path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = mode_t(va_arg(args, int));
        va_end(args);
    }
    const QByteArray name = shown(path);
    if (recording && (name.endsWith(".lock") || name.endsWith(".<temporary>"))) {
        QByteArray seen = "open " + name;
        if (flags & O_CREAT)
            seen += (flags & O_EXCL) ? " create-new" : " create";
        if (flags & O_NOFOLLOW)
            seen += " nofollow";
        opens << seen;
    }
    static const auto real = next<int (*)(const char *, int, ...)>("open");
    return real(path, flags, mode);
}

extern "C" int unlink(const char *path) noexcept
{
    if (recording)
        events << "unlink " + shown(path);
    static const auto real = next<int (*)(const char *)>("unlink");
    return real(path);
}
