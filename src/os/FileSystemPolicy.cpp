// The file layer's promises, the same on every system: reading within a
// bound, writing every byte, waiting for a lock, passing over a moment's
// sharing violation, and saying which operation a failure came in. The
// system calls themselves are in the backends (FileSystemPosix.cpp,
// FileSystemWindows.cpp), reached through one table (SystemCalls.h).
#include "os/SystemCalls.h"

#include <QDeadlineTimer>

#include <algorithm>

namespace Os
{

namespace
{

using System::calls;

// A call that meets a failure that may pass in a moment (System::mayPass) is
// made again, for up to about a second, before the failure is believed.
constexpr int RetryTimes = 100;
// With 100 retries 10 ms apart, a failure judged passing costs at most 101 calls and about one
// second of sleep before the last result is returned.
constexpr int RetryPauseMs = 10;

// These overloads let retried() read the status of a call returning a bare Status or a Result<T>
// alike.
const Status &statusOf(const Status &s)
{
    return s;
}

template <typename T> const Status &statusOf(const Result<T> &r)
{
    return r.status;
}

// Calls again only while the failure is one System::mayPass accepts for this kind and retries
// remain; the POSIX backend's mayPass answers false to every status, so there each call is made
// once.
template <typename Call> auto retried(System::Retry kind, Call call)
{
    for (int attempt = 0;; ++attempt) {
        auto r = call();
        if (statusOf(r).ok() || attempt == RetryTimes || !System::mayPass(statusOf(r), kind))
            return r;
        // The pause goes through the same table as the calls, so a replaced table's sleep is the
        // one used.
        calls().sleep(RetryPauseMs);
    }
}

// Labels a failure with the operation it came in; an ok status passes unchanged, and the Result
// overload keeps its value.
Status in(Operation operation, const Status &s)
{
    return s.ok() ? s : s.during(operation);
}

template <typename T> Result<T> in(Operation operation, Result<T> r)
{
    r.status = in(operation, r.status);
    return r;
}

// Reads the open file from its start into bytes, until the end or one byte past limit.
Status readUpTo(std::intptr_t file, qint64 limit, qint64 sizeHint, QByteArray &bytes, bool &over)
{
    // The buffer holds one byte more than the expected size, capped at limit + 1: hint 100 and
    // limit 1000 give 101 bytes, so the read at byte 100 either returns 0 (end) or shows the file
    // grew.
    over = false;
    bytes.resize(qsizetype(std::min(std::max<qint64>(sizeHint, 0), limit) + 1));
    qsizetype have = 0;
    for (;;) {
        if (have == bytes.size()) {
            // A full buffer of limit + 1 bytes proves the file is over the limit, so nothing more
            // is read.
            if (have > limit)
                break;
            // Grows by 64 KiB at a time, never past limit + 1.
            bytes.resize(qsizetype(std::min<qint64>(limit + 1, qint64(bytes.size()) + 65536)));
        }
        const Result<qint64> n = retried(System::Retry::Sharing,
            [&] { return calls().readAt(file, bytes.data() + have, qint64(bytes.size() - have), qint64(have)); });
        if (!n.ok()) {
            // A failed read leaves no partial content in bytes.
            bytes.clear();
            return n.status.during(Operation::Read);
        }
        if (n.value == 0)
            break;
        have += qsizetype(n.value);
    }
    // Example: limit 10 and a 15-byte file fill 11 bytes and stop; over is true and bytes keeps
    // the first 10.
    over = have > limit;
    bytes.truncate(over ? qsizetype(limit) : have);
    return {};
}

} // namespace

namespace System
{

const Calls &systemCalls()
{
    // calls() below starts as a copy of this table, made on first use, and every function of the
    // layer goes through that copy.
    return Native;
}

Calls &calls()
{
    static Calls table = Native;
    return table;
}

// Code 0 is ok; the first entry with the code decides the fault; an unknown code becomes
// Fault::Other with the code kept.
Status statusOf(int code, std::span<const CodeFault> table)
{
    if (code == 0)
        return {};
    for (const CodeFault &c : table) {
        if (c.code == code)
            return Status(c.fault, code);
    }
    return Status(Fault::Other, code);
}

} // namespace System

Result<Info> File::info() const
{
    return in(Operation::Read, calls().infoOf(m_handle.get()));
}

Status File::readAll(qint64 limit, QByteArray &bytes) const
{
    const Result<Info> i = info();
    if (!i.ok())
        return i.status;
    // Checked before reading so an oversized file costs no read; readUpTo still catches a file
    // that grew past the limit after this check.
    if (i.value.size > limit)
        return Status(Fault::TooLarge, 0, Operation::Read);
    bool over = false;
    if (const Status s = readUpTo(m_handle.get(), limit, i.value.size, bytes, over); !s.ok())
        return s;
    if (over) {
        // Unlike readRegularFile, nothing is kept when the file is too large.
        bytes.clear();
        return Status(Fault::TooLarge, 0, Operation::Read);
    }
    return {};
}

// Empty bytes return ok without a call.
Status File::writeAt(qint64 offset, QByteArrayView bytes)
{
    const char *p = bytes.data();
    qint64 left = bytes.size();
    while (left > 0) {
        const Result<qint64> n
            = retried(System::Retry::Sharing, [&] { return calls().writeAt(m_handle.get(), p, left, offset); });
        if (!n.ok())
            return n.status;
        // A write that takes nothing with bytes left would loop forever, so it counts as an I/O
        // failure.
        if (n.value == 0)
            return Status(Fault::Io);
        p += n.value;
        left -= n.value;
        offset += n.value;
    }
    return {};
}

Status File::append(const QList<QByteArrayView> &pieces)
{
    // No retry here: the backend's append itself carries on after a partial write.
    return calls().append(m_handle.get(), pieces);
}

Status File::truncate(qint64 size)
{
    return retried(System::Retry::Sharing, [&] { return calls().truncate(m_handle.get(), size); });
}

Status File::flush()
{
    return calls().sync(m_handle.get());
}

Status File::lock(int timeoutMs)
{
    // A negative timeout never expires, so remainingTime() is negative and the pause alone decides
    // the sleep; 0 expires at once, giving one try.
    QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs));
    int pause = 1;
    for (;;) {
        const Status s = calls().tryLock(m_handle.get());
        if (s.fault() != Fault::Busy)
            return in(Operation::Lock, s);
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            return s.during(Operation::Lock);
        // Sleeps 1, 2, 4, 8, 16 and then 20 ms between tries, never past the deadline; any fault
        // other than Busy, or success, returns at once.
        calls().sleep(int(left < 0 ? pause : std::min<qint64>(pause, left)));
        pause = std::min(pause * 2, 20);
    }
}

Result<File> openFile(const NativePath &path, const OpenMode &mode)
{
    // ReadWrite and Write are both labelled as Write.
    const Operation operation = mode.access == Access::Read ? Operation::Read : Operation::Write;
    const Result<std::intptr_t> h
        = in(operation, retried(System::Retry::Sharing, [&] { return calls().open(path, mode); }));
    if (!h.ok())
        return h.status;
    return File(h.value);
}

Status readRegularFile(const NativePath &path, qint64 limit, QByteArray &bytes, Links links)
{
    bytes.clear();
    Result<File> file = openFile(path, { Access::Read, Create::Never, links });
    if (!file.ok())
        return file.status;
    // The kind comes from the opened handle, not the name, so what is checked is the very file
    // that will be read.
    const Result<Info> i = file.value.info();
    if (!i.ok())
        return i.status;
    if (i.value.kind == Kind::Folder)
        return Status(Fault::IsFolder, 0, Operation::Read);
    if (i.value.kind != Kind::Regular)
        return Status(Fault::NotRegular, 0, Operation::Read);
    bool over = false;
    // No size check before reading: a file over the limit is read to limit + 1 bytes and its first
    // limit bytes stay in bytes.
    if (const Status s = readUpTo(file.value.handle(), limit, i.value.size, bytes, over); !s.ok())
        return s;
    return over ? Status(Fault::TooLarge, 0, Operation::Read) : Status();
}

Status replace(const NativePath &from, const NativePath &to)
{
    return retried(System::Retry::SharingOrPendingDelete, [&] { return calls().rename(from, to); });
}

Status remove(const NativePath &path)
{
    return retried(System::Retry::SharingOrPendingDelete, [&] { return calls().unlink(path); });
}

Status syncFolder(const NativePath &folder)
{
    return calls().syncFolder(folder);
}

Status syncFile(const NativePath &path)
{
    return calls().syncFile(path);
}

Result<NativePath> makePrivateFolder(const NativePath &prefix)
{
    return in(Operation::Create, System::makePrivateFolder(prefix));
}

Status makeFolders(const NativePath &path, quint32 permissions)
{
    const Result<Info> there = info(path);
    // A folder already there, or reached through a link since info follows links, needs nothing.
    if (there.ok() && there.value.kind == Kind::Folder)
        return {};
    if (there.ok() && there.value.kind == Kind::Missing) {
        const NativePath above = folderOf(path);
        // folderOf returns the path itself only for "/" or ".", which ends the recursion upward.
        if (above != path) {
            // A file in the path: POSIX says so of the path itself, Windows calls the path missing.
            const Kind kind = info(above).value.kind;
            if (kind != Kind::Missing && kind != Kind::Folder)
                return Status(Fault::NotFolder, 0, Operation::Create);
            // Folders above are made first, outermost first, each with the same permissions.
            if (const Status s = makeFolders(above, permissions); !s.ok())
                return s;
        }
    }
    const Status made = System::makeFolder(path, permissions);
    // Another program may have made it in the meantime.
    if (made.fault() == Fault::Exists && info(path).value.kind == Kind::Folder)
        return {};
    return in(Operation::Create, made);
}

Result<bool> othersMayRead(const NativePath &folder)
{
    const Result<System::Readers> r = System::readersOf(folder);
    if (r.ok())
        return r.value.kind != Kind::Folder || r.value.othersGranted || r.value.othersOwn;
    if (r.status.fault() == Fault::Missing || r.status.fault() == Fault::NotFolder)
        return r.status.during(Operation::Read);
    // What the system will not tell is taken for readable: asking is the safe side.
    return true;
}

Result<QList<NativePath>> folderNames(const NativePath &folder)
{
    return in(Operation::List, System::folderNames(folder));
}

Result<QList<Folder::Entry>> Folder::entries() const
{
    // Folder lookups and listings are all labelled Operation::List, opening included.
    return in(Operation::List, System::folderEntries(m_handle.get()));
}

Result<Folder> Folder::openFolder(const NativePath &name) const
{
    const Result<std::intptr_t> h = in(Operation::List, System::openFolderIn(m_handle.get(), name));
    if (!h.ok())
        return h.status;
    // The new Folder owns the handle and closes it when it goes.
    return Folder(h.value);
}

Result<Folder> Folder::open(const NativePath &path)
{
    const Result<std::intptr_t> h = in(Operation::List, System::openFolder(path));
    if (!h.ok())
        return h.status;
    return Folder(h.value);
}

} // namespace Os
