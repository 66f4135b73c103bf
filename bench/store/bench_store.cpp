// bench_store [FOLDER [REPEATS]]
// Times StoreRecord into a new results file and into files of 1,000 and 10,000
// records, and beside each the plain durable replacement a careful program
// would do instead: read the file, write the new content to a temporary file,
// fsync it, rename it over the file and fsync the folder, with no lock, no
// counter check and no keeping of owner and mode. Prints the medians, their
// ratio (what the store adds) and the file system of the folder, since on a
// tmpfs fsync costs nothing and the figures say little about a disk.
#include "results/ResultsFile.h"
#include "results/WorkerRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

bool writeSynced(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// The plain durable replacement: the old content and the new line go to a
// temporary file, which is synced and renamed over the file; then the folder
// is synced so that the rename lasts.
bool replaceDurably(const QByteArray &path, const QByteArray &folder, const QByteArray &line)
{
    QByteArray content;
    const int in = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (in >= 0) {
        char buf[1 << 16];
        for (ssize_t n; (n = ::read(in, buf, sizeof buf)) != 0;) {
            if (n < 0) {
                ::close(in);
                return false;
            }
            content.append(buf, n);
        }
        ::close(in);
    }
    content += line;
    const QByteArray temp = path + ".tmp";
    if (!writeSynced(temp, content) || ::rename(temp.constData(), path.constData()) != 0)
        return false;
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return false;
    const bool ok = ::fsync(dir) == 0;
    return ::close(dir) == 0 && ok;
}

const char *fileSystemName(long type)
{
    switch (static_cast<unsigned long>(type)) {
    case 0xEF53:
        return "ext2/3/4";
    case 0x01021994:
        return "tmpfs (fsync is free: measure on a disk)";
    case 0x58465342:
        return "xfs";
    case 0x9123683E:
        return "btrfs";
    case 0xF2F52010:
        return "f2fs";
    case 0x2FC12FC1:
        return "zfs";
    case 0x794C7630:
        return "overlayfs";
    case 0x6969:
        return "nfs";
    case 0xFF534D42:
        return "cifs";
    case 0xFE534D42:
        return "smb2";
    case 0x4D44:
        return "vfat";
    case 0x2011BAB0:
        return "exfat";
    case 0x5346544E:
        return "ntfs";
    case 0x65735546:
        return "fuse";
    default:
        return "unknown";
    }
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir scratch;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : scratch.path();
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;
    const QString file = QDir(folder).filePath(QStringLiteral("bench.14c"));
    const QByteArray path = QFile::encodeName(file);
    const QByteArray plainPath = QFile::encodeName(QDir(folder).filePath(QStringLiteral("plain.14c")));
    const QByteArray folderPath = QFile::encodeName(folder);
    const QByteArray record = workerRecord("Bench-1");

    struct statfs fs = {};
    if (::statfs(folderPath.constData(), &fs) != 0) {
        std::fprintf(stderr, "cannot inspect %s\n", folderPath.constData());
        return 1;
    }
    std::printf("folder %s, file system %s (type 0x%lx), %d repeats, medians\n",
        qPrintable(QFileInfo(folder).absoluteFilePath()), fileSystemName(long(fs.f_type)),
        static_cast<unsigned long>(fs.f_type), repeats);
    std::printf("%-16s %12s %12s %12s %8s\n", "records before", "file bytes", "store ms", "plain ms", "ratio");
    for (const int records : { 0, 1000, 10000 }) {
        QByteArray before;
        if (records > 0) {
            before = QByteArray::number(records) + "\r\n";
            before.reserve(qsizetype(records + 1) * (record.size() + 2));
            for (int i = 0; i < records; ++i)
                before += record + "\r\n";
        }
        std::vector<double> store;
        std::vector<double> plain;
        qsizetype bytes = 0;
        for (int r = 0; r < repeats; ++r) {
            // The same starting point every time, already on disk.
            ::unlink(path.constData());
            ::unlink(plainPath.constData());
            if (records > 0 && (!writeSynced(path, before) || !writeSynced(plainPath, before))) {
                std::fprintf(stderr, "cannot prepare %s\n", path.constData());
                return 1;
            }
            Clock::time_point t = Clock::now();
            const ResultsFile::StoreResult result = ResultsFile::StoreRecord(file, record);
            store.push_back(msSince(t));
            if (!result.ok || result.counter != records + 1) {
                std::fprintf(stderr, "store failed: %s\n", qPrintable(result.error));
                return 1;
            }
            bytes = QFileInfo(file).size();

            t = Clock::now();
            if (!replaceDurably(plainPath, folderPath, record + "\r\n")) {
                std::fprintf(stderr, "plain replacement failed\n");
                return 1;
            }
            plain.push_back(msSince(t));
        }
        const double s = median(store);
        const double p = median(plain);
        std::printf("%-16d %12lld %12.3f %12.3f %8.2f\n", records, static_cast<long long>(bytes), s, p, s / p);
    }
    ::unlink(path.constData());
    ::unlink(plainPath.constData());
    ::unlink(QFile::encodeName(ResultsFile::lockFileName(file)).constData());
    return 0;
}
