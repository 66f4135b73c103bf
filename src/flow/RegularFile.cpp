#include "RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile
{

Read read(const QByteArray &path, qint64 limit)
{
    Read r;
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        r.error = errno;
        r.kind = r.error == ENOENT ? Kind::Missing : r.error == EISDIR ? Kind::Folder : Kind::Unreadable;
        return r;
    }
    struct stat st {
    };
    if (::fstat(fd, &st) != 0) {
        r.error = errno;
        r.kind = Kind::Unreadable;
    } else if (S_ISDIR(st.st_mode)) {
        r.kind = Kind::Folder;
    } else if (!S_ISREG(st.st_mode)) {
        r.kind = Kind::Special;
    } else {
        // The file may grow while it is read: one byte past the bound tells that it is too large.
        r.kind = Kind::Regular;
        r.bytes.resize(qsizetype(std::min<qint64>(qint64(st.st_size), limit) + 1));
        qsizetype got = 0;
        for (;;) {
            if (got == r.bytes.size()) {
                if (got > limit)
                    break;
                r.bytes.resize(qsizetype(std::min<qint64>(limit + 1, r.bytes.size() + 65536)));
            }
            const ssize_t n = ::read(fd, r.bytes.data() + got, size_t(r.bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                r.error = errno;
                r.kind = Kind::Unreadable;
                break;
            }
            if (n == 0)
                break;
            got += n;
        }
        if (got > limit) {
            r.kind = Kind::TooLarge;
            got = qsizetype(limit);
        }
        r.bytes.truncate(got);
    }
    ::close(fd);
    return r;
}

} // namespace RegularFile
