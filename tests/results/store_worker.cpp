// store_worker FILE TAG COUNT [LOCK_TIMEOUT_MS [WAIT]]
// Stores COUNT records (0: until killed) into FILE, the record ids being TAG-1,
// TAG-2, ... Prints "ready" first, then for each record "> " and its id just
// before StoreRecord is called and the id alone once it has returned success,
// so that whoever kills the worker can tell whether a store was under way.
// With WAIT 1 it waits for one byte (or the end) on standard input before the
// first store, so that several writers can be started together.
#include "WorkerRecord.h"
#include "results/ResultsFile.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace
{

void say(const QByteArray &line)
{
    const QByteArray out = line + '\n';
    const char *p = out.constData();
    qsizetype left = out.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, size_t(left));
        if (n <= 0)
            std::_Exit(3);
        p += n;
        left -= n;
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: store_worker FILE TAG COUNT [LOCK_TIMEOUT_MS [WAIT]]\n");
        return 1;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const QByteArray tag = argv[2];
    const long count = std::atol(argv[3]);
    ResultsFile::StoreOptions options;
    if (argc > 4)
        options.lockTimeoutMs = std::atoi(argv[4]);
    const bool wait = argc > 5 && std::atoi(argv[5]) != 0;

    say("ready");
    if (wait) {
        char go;
        while (::read(STDIN_FILENO, &go, 1) < 0) { }
    }
    for (long i = 1; count == 0 || i <= count; ++i) {
        const QByteArray id = tag + '-' + QByteArray::number(qint64(i));
        say("> " + id);
        const ResultsFile::StoreResult r = ResultsFile::StoreRecord(file, workerRecord(id), options);
        if (!r.ok) {
            say("FAIL " + r.error.toUtf8());
            return 2;
        }
        say(id);
    }
    return 0;
}
