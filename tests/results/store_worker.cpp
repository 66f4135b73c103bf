// store_worker FILE TAG COUNT [LOCK_TIMEOUT_MS [WAIT [STOP_AT]]]
// Stores COUNT records (0: until killed) into FILE, the record ids being TAG-1,
// TAG-2, ... Prints "ready" first, then for each record "> " and its id just
// before StoreRecord is called and the id alone once it has returned success,
// so that whoever kills the worker can tell whether a store was under way.
// With WAIT 1 it waits for one byte (or the end) on standard input before the
// first store, so that several writers can be started together. With STOP_AT,
// the number of an InPlaceStep (InPlaceStep.h), the worker kills itself as its
// first store, made in place with no journal left to restore, reaches that
// step, as a power cut or a kill would stop it there: the stop is planted in
// the file layer's calls.
//
// store_worker --hold FILE [MS]
// Takes an exclusive lock of FILE as another writer would, prints "locked" (or
// "FAIL" and the cause) and waits until it is killed, or MS milliseconds and
// ends, which lets the lock go as a store on another computer would.
#include "InPlaceStep.h"
#include "WorkerRecord.h"
#include "os/SystemCalls.h"
#include "results/ResultsFile.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace
{

void say(const QByteArray &line)
{
    const QByteArray out = line + '\n';
    if (std::fwrite(out.constData(), 1, size_t(out.size()), stdout) != size_t(out.size()) || std::fflush(stdout) != 0)
        std::_Exit(3);
}

// Ends the program at once, as a kill from outside would.
[[noreturn]] void killSelf()
{
#ifdef Q_OS_WIN
    TerminateProcess(GetCurrentProcess(), 137);
#else
    ::raise(SIGKILL);
#endif
    std::_Exit(137);
}

[[noreturn]] void holdLock(const QString &file, int ms)
{
#ifdef Q_OS_WIN
    Os::Result<Os::File> f = Os::openFile(Os::nativePath(file), { Os::Access::ReadWrite, Os::Create::IfMissing });
    const Os::Status s = f.ok() ? f.value.lock(0) : f.status;
    say(s.ok() ? QByteArray("locked") : "FAIL " + s.text().toUtf8());
#else
    // A lock of the process, as a program using the older kind of lock would take it.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT, 0666);
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    say(fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? QByteArray("locked") : QByteArray("FAIL no lock"));
#endif
    if (ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        std::exit(0);
    }
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

// A store in place shows its steps by the calls it makes: it writes the journal
// and syncs it (the first sync), writes the first half of the file (the second
// write), then the rest, and syncs the file (the second sync), and empties the
// journal and syncs it (the third sync). The worker is killed right after the
// call that ends the step it is to stop at.
int stopAfterSyncs = 0;
int stopAfterWrites = 0;
int syncs = 0;
int writes = 0;

Os::Status syncThenStop(Os::System::RawHandle file)
{
    const Os::Status s = Os::System::systemCalls().sync(file);
    if (++syncs == stopAfterSyncs)
        killSelf();
    return s;
}

Os::Result<qint64> writeThenStop(Os::System::RawHandle file, const char *from, qint64 size, qint64 offset)
{
    const Os::Result<qint64> n = Os::System::systemCalls().writeAt(file, from, size, offset);
    if (++writes == stopAfterWrites)
        killSelf();
    return n;
}

void stopAt(InPlaceStep step)
{
    switch (step) {
    case InPlaceStep::JournalWritten:
        stopAfterSyncs = 1;
        break;
    case InPlaceStep::HalfRewritten:
        stopAfterWrites = 2;
        break;
    case InPlaceStep::Rewritten:
        stopAfterSyncs = 2;
        break;
    case InPlaceStep::JournalEmptied:
        stopAfterSyncs = 3;
        break;
    }
    Os::System::calls().sync = syncThenStop;
    Os::System::calls().writeAt = writeThenStop;
}

} // namespace

int main(int argc, char **argv)
{
#ifdef Q_OS_WIN
    // Lines end in LF alone, as on every other system.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    const QStringList args = Os::arguments(argc, argv);
    if ((args.size() == 2 || args.size() == 3) && args[0] == QLatin1String("--hold"))
        holdLock(args[1], args.size() == 3 ? args[2].toInt() : 0);
    if (args.size() < 3) {
        std::fprintf(stderr,
            "usage: store_worker FILE TAG COUNT [LOCK_TIMEOUT_MS [WAIT [STOP_AT]]]\n"
            "       store_worker --hold FILE [MS]\n");
        return 1;
    }
    const QString file = args[0];
    const QByteArray tag = args[1].toUtf8();
    const long count = args[2].toLong();
    ResultsFile::StoreOptions options;
    if (args.size() > 3)
        options.lockTimeoutMs = args[3].toInt();
    const bool wait = args.size() > 4 && args[4].toInt() != 0;
    if (args.size() > 5)
        stopAt(InPlaceStep(args[5].toInt()));

    say("ready");
    if (wait)
        std::fgetc(stdin);
    for (long i = 1; count == 0 || i <= count; ++i) {
        const QByteArray id = tag + '-' + QByteArray::number(qint64(i));
        say("> " + id);
        const ResultsFile::StoreResult r = ResultsFile::StoreRecord(file, workerRecord(id), options);
        if (!r.ok) {
            Os::System::calls() = Os::System::systemCalls();
            say("FAIL " + r.error.toUtf8());
            return 2;
        }
        say(id);
    }
    Os::System::calls() = Os::System::systemCalls();
    return 0;
}
