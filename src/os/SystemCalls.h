#pragma once

#include "os/FileSystem.h"

#include <span>

// The system calls under the file layer: what a backend (FileSystemPosix.cpp,
// FileSystemWindows.cpp) gives, one thin call each with no policy of its own,
// and what FileSystemPolicy.cpp builds the layer's promises on (reading within a
// bound, waiting for a lock, passing over a moment's sharing violation).
//
// The layer calls them through one table. A test may put a call of its own in
// an entry (a rename that meets a sharing violation, a disk that fills up) and
// must put the system's back before it ends, on every system alike:
//
//     Os::System::calls().replace = &renameOnceBusy;
//     ...
//     Os::System::calls() = Os::System::systemCalls();
namespace Os::System
{

using RawHandle = std::intptr_t;

struct Calls {
    // Opens a file as the mode says; never waits on a pipe or a device.
    Result<RawHandle> (*open)(const NativePath &path, const OpenMode &mode);
    Result<Info> (*infoOf)(RawHandle file);
    // Up to size bytes at offset: how many were read, 0 at the end of the file.
    Result<qint64> (*readAt)(RawHandle file, char *into, qint64 size, qint64 offset);
    // Up to size bytes at offset: how many were written (0 only where the system took none).
    Result<qint64> (*writeAt)(RawHandle file, const char *from, qint64 size, qint64 offset);
    // Every piece at the file's current position, in order.
    Status (*append)(RawHandle file, const QList<QByteArrayView> &pieces);
    Status (*truncate)(RawHandle file, qint64 size);
    Status (*sync)(RawHandle file);
    // One try at the file's lock: Fault::Busy while another holds it, Fault::NoLocks
    // where the file system has none.
    Status (*tryLock)(RawHandle file);
    Status (*rename)(const NativePath &from, const NativePath &to);
    Status (*unlink)(const NativePath &path);
    void (*sleep)(int ms);
    // What was written in a folder (names made, replaced, removed), or to a file by its name, reaches the disk.
    Status (*syncFolder)(const NativePath &folder);
    Status (*syncFile)(const NativePath &path);
};

// The table the layer calls through.
Calls &calls();
// The system's own calls.
const Calls &systemCalls();
// ... as the backend defines them.
extern const Calls Native;

// A code of the system's and the fault it means; each backend has a table of them.
struct CodeFault {
    int code;
    Fault fault;
};
// The status a code of the system's stands for: ok for 0, Fault::Other for a code the table does not name.
Status statusOf(int code, std::span<const CodeFault> table);

// Whether POSIX permissions let no one but the owner in: a folder made with such
// permissions is on Windows given an access list for this login alone.
constexpr bool ownerOnly(quint32 permissions)
{
    return (permissions & 0077) == 0;
}

// Folders, called directly: nothing of them is planted by tests.
Result<NativePath> makePrivateFolder(const NativePath &prefix);
// One folder, whose own folder is there.
Status makeFolder(const NativePath &path, quint32 permissions);

// Who besides this login the system lets at a name, never followed if a link.
struct Readers {
    Kind kind = Kind::Missing; // of the name itself
    bool othersGranted = false; // a folder's permissions or access list let another login list or read it
    bool othersOwn = false; // another login owns it
};
Result<Readers> readersOf(const NativePath &path);
Result<QList<NativePath>> folderNames(const NativePath &folder);
Result<QList<Folder::Entry>> folderEntries(RawHandle folder);
// A folder by its path, or a sub-folder of an open one by its name (never through a link).
Result<RawHandle> openFolder(const NativePath &path);
Result<RawHandle> openFolderIn(RawHandle folder, const NativePath &name);

// Whether a failure may pass in a moment, so that the call is worth making again:
// on Windows a file another program (an antivirus, an indexer, a backup) holds
// open without sharing, or a byte range it holds locked; for a rename or a
// removal also a name still held by a file being deleted. Never on POSIX, whose
// files are not held that way.
enum class Retry { Sharing, SharingOrPendingDelete };
bool mayPass(const Status &status, Retry kind);

} // namespace Os::System
