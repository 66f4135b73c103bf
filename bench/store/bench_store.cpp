// bench_store [FOLDER [REPEATS]]
// Times StoreRecord into a new results file and into files of 1,000 and 10,000
// records, and beside each a copy of the same file followed by fsync: the
// least a store that must not lose the old records can cost. Prints the
// medians and their ratio.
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

bool writeSynced(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// Reads the source and writes it to the target, then fsync: a plain copy.
bool copyFile(const QByteArray &from, const QByteArray &to)
{
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        ::close(in);
        return false;
    }
    static char buf[1 << 16];
    bool ok = true;
    for (ssize_t n; ok && (n = ::read(in, buf, sizeof buf)) != 0;)
        ok = n > 0 && ::write(out, buf, size_t(n)) == n;
    ok = ok && ::fsync(out) == 0;
    ::close(in);
    return ::close(out) == 0 && ok;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir scratch;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : scratch.path();
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;
    const QString file = QDir(folder).filePath(QStringLiteral("bench.14c"));
    const QByteArray path = QFile::encodeName(file);
    const QByteArray copyPath = QFile::encodeName(QDir(folder).filePath(QStringLiteral("copy.14c")));
    const QByteArray record = workerRecord("Bench-1");

    std::printf("%-16s %12s %12s %12s %8s\n", "records before", "file bytes", "store ms", "copy ms", "ratio");
    for (const int records : { 0, 1000, 10000 }) {
        QByteArray before;
        if (records > 0) {
            before = QByteArray::number(records) + "\r\n";
            before.reserve(qsizetype(records + 1) * (record.size() + 2));
            for (int i = 0; i < records; ++i)
                before += record + "\r\n";
        }
        std::vector<double> store;
        std::vector<double> copy;
        qsizetype bytes = 0;
        for (int r = 0; r < repeats; ++r) {
            // The same starting point every time, already on disk.
            ::unlink(path.constData());
            if (records > 0 && !writeSynced(path, before)) {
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

            ::unlink(copyPath.constData());
            t = Clock::now();
            if (!copyFile(path, copyPath)) {
                std::fprintf(stderr, "copy failed\n");
                return 1;
            }
            copy.push_back(msSince(t));
        }
        const double s = median(store);
        const double c = median(copy);
        std::printf("%-16d %12lld %12.3f %12.3f %8.2f\n", records, static_cast<long long>(bytes), s, c, s / c);
    }
    ::unlink(path.constData());
    ::unlink(copyPath.constData());
    return 0;
}
