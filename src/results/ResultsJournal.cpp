#include "ResultsJournal.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ResultsJournal
{

namespace
{

constexpr char Magic[] = "ANKETA-JOURNAL\r\n";
constexpr qsizetype MagicSize = sizeof Magic - 1;
constexpr qsizetype HeaderSize = MagicSize + 8 + 4;

quint32 crc32(const QByteArray &data)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t {};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (char ch : data)
        c = table[(c ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putLittleEndian(QByteArray &out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

quint64 getLittleEndian(const char *p, int bytes)
{
    quint64 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(p[i]);
    return value;
}

} // namespace

bool trusted(const struct stat &journal, uid_t fileOwner, gid_t fileGroup, mode_t fileMode)
{
    return journal.st_uid == 0 || journal.st_uid == fileOwner || (fileMode & S_IWOTH)
        || ((fileMode & S_IWGRP) && journal.st_gid == fileGroup);
}

QString journalName(const QString &resultsFile)
{
    return resultsFile + QStringLiteral("-journal");
}

QByteArray journalPath(const QByteArray &resultsPath)
{
    return resultsPath + "-journal";
}

QByteArray encode(const QByteArray &content)
{
    QByteArray out;
    out.reserve(HeaderSize + content.size());
    out.append(Magic, MagicSize);
    putLittleEndian(out, quint64(content.size()), 8);
    putLittleEndian(out, crc32(content), 4);
    out += content;
    return out;
}

bool decode(const QByteArray &journal, QByteArray &content)
{
    content.clear();
    if (journal.size() < HeaderSize || !journal.startsWith(QByteArrayView(Magic, MagicSize)))
        return false;
    const quint64 length = getLittleEndian(journal.constData() + MagicSize, 8);
    if (length != quint64(journal.size() - HeaderSize))
        return false;
    QByteArray body = journal.mid(HeaderSize);
    if (crc32(body) != quint32(getLittleEndian(journal.constData() + MagicSize + 8, 4)))
        return false;
    content = body;
    return true;
}

Found read(int fd, uid_t fileOwner, gid_t fileGroup, mode_t fileMode)
{
    Found found;
    struct stat st = {};
    if (::fstat(fd, &st) != 0) {
        found.state = Found::Unreadable;
        found.err = errno;
        return found;
    }
    if (!S_ISREG(st.st_mode) || !trusted(st, fileOwner, fileGroup, fileMode)) {
        found.state = Found::Untrusted;
        return found;
    }
    if (st.st_size == 0)
        return found;
    // A journal larger than any results file could be was not written by a store.
    if (st.st_size > HeaderSize + MaxContentBytes) {
        found.state = Found::Incomplete;
        return found;
    }
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype have = 0;
    while (have < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + have, size_t(bytes.size() - have), off_t(have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            found.state = Found::Unreadable;
            found.err = errno;
            return found;
        }
        if (n == 0)
            break;
        have += n;
    }
    bytes.truncate(have);
    found.state = decode(bytes, found.content) ? Found::Complete : Found::Incomplete;
    return found;
}

Found readBeside(const QByteArray &resultsPath)
{
    Found found;
    // A results file reached through links has its journal beside the file at the end of them.
    char real[PATH_MAX];
    if (!::realpath(resultsPath.constData(), real))
        return found;
    struct stat file = {};
    if (::stat(real, &file) != 0)
        return found;
    const int fd = ::open(journalPath(QByteArray(real)).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return found;
        found.state = errno == ELOOP ? Found::Untrusted : Found::Unreadable;
        found.err = errno;
        return found;
    }
    found = read(fd, file.st_uid, file.st_gid, file.st_mode);
    ::close(fd);
    return found;
}

} // namespace ResultsJournal
