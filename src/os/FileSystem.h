#pragma once

#include "os/Status.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>

// The programs' one way to the operating system's files. Every call below
// goes to the system through this layer and comes back as an Os::Status, so
// that the store, the journal, the readers and the report's outputs hold the
// logic and nothing of the system; a POSIX implementation (FileSystemPosix.cpp)
// and a Windows one (FileSystemWindows.cpp) stand here with the same promises.
//
// A path is a NativePath: the name as the system spells it, byte for byte. On
// POSIX that is the raw bytes of the name, which need not be UTF-8 (a folder
// copied from Windows); on Windows the UTF-16 names are kept in
// the same type as WTF-8, so that no name is ever lost in a conversion.
//
// Nothing here waits on a pipe or a device: every file is opened without
// blocking, and is never inherited by a program started later.
namespace Os
{

using NativePath = QByteArray;

// The name of a path for the system, and back for a message.
NativePath nativePath(const QString &path);
QString displayPath(const NativePath &path);
// The folder part of a path as the system reads it: "." for a bare name.
NativePath folderOf(const NativePath &path);
NativePath fileNameOf(const NativePath &path);
NativePath joined(const NativePath &folder, const NativePath &name);

enum class Kind { Missing, Regular, Folder, Link, Special };

// What the system tells of a file.
struct Info {
    Kind kind = Kind::Missing;
    qint64 size = 0;
    quint64 links = 0; // its number of hard names
    quint64 device = 0; // device and file number: the same pair is the same file
    quint64 file = 0;
    // Owner and group, as the system numbers them. On Windows, whose owners are SIDs,
    // the layer numbers each SID it meets for the run, so that they compare and
    // name the same way.
    quint64 user = 0;
    quint64 group = 0;
    quint32 mode = 0; // permission bits, POSIX style (0644)
};

// Facts about a path: linkInfo never follows a link (a link is Kind::Link),
// info follows every link. A name that is not there is Kind::Missing with
// an ok status.
Result<Info> linkInfo(const NativePath &path);
Result<Info> info(const NativePath &path);

// The file a name stands for: the name itself or the end of its chain of
// symbolic links, each relative link read from its own folder and joined
// without tidying "..". A name that is not there is the answer as it is.
// Fault::Link for a chain in a circle or longer than 40 links.
//
// A link is followed only by a rule like Linux's protected-symlinks, whatever
// the system's setting, and stricter in one way (a folder everyone may write
// counts whether or not it has the sticky bit): it belongs to this login or to
// the owner of the folder it stands in, or that folder is not one everyone may
// write. Only the links of the name itself are judged, not those among the
// folders of its path, which the one who chose the path made.
// Otherwise Fault::UntrustedLink, with the link in value and its owner in
// owner: a link someone else planted in a shared folder never leads a
// program of this login to a file of this login's.
struct LinkEnd {
    NativePath path;
    quint64 owner = 0; // of the link not followed
};
Result<LinkEnd> endOfLinks(const NativePath &path);

// The folder part of the path resolved through its links, joined with the name.
NativePath resolvedFolderPath(const NativePath &path);

enum class Access { Read, Write, ReadWrite };
enum class Create {
    Never, // the file must be there
    IfMissing, // made when missing
    Exclusive, // made here and now: Fault::Exists when the name is taken, whatever it is (a link too)
};
enum class Links {
    Follow, // a link is followed to its file
    Refuse, // a link under the name itself is Fault::Link (the folders above it are followed)
};

struct OpenMode {
    Access access = Access::Read;
    Create create = Create::Never;
    Links links = Links::Refuse;
    quint32 permissions = 0666; // of a file made by this call, before the system's mask
};

// A handle of the system's (a descriptor on POSIX, a HANDLE on Windows) owned by
// one object: it moves, never copies, and is closed when its owner goes.
class Handle
{
public:
    static constexpr std::intptr_t None = -1;

    Handle() = default;
    explicit Handle(std::intptr_t value)
        : m_value(value)
    {
    }
    ~Handle() { close(); }
    Handle(Handle &&other) noexcept
        : m_value(other.release())
    {
    }
    Handle &operator=(Handle &&other) noexcept
    {
        if (this != &other) {
            close();
            m_value = other.release();
        }
        return *this;
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    std::intptr_t get() const { return m_value; }
    bool valid() const { return m_value != None; }
    std::intptr_t release() { return std::exchange(m_value, None); }
    // Closes quietly: for the one close whose failure matters, see File::close().
    void close();

private:
    std::intptr_t m_value = None;
};

// A file open for this program. Moves, never copies; closed when it goes.
class File
{
public:
    File() = default;

    bool isOpen() const { return m_handle.valid(); }
    // Closes now and says whether the system took every byte: a file written on a
    // network share may report its failure only here.
    Status close();

    Result<Info> info() const;
    // The whole file from its start, at most limit bytes: Fault::TooLarge, with
    // nothing read, when it holds more (it may grow while it is read).
    Status readAll(qint64 limit, QByteArray &bytes) const;
    // Every byte at the offset; a short write is repeated until all are written or one fails.
    Status writeAt(qint64 offset, QByteArrayView bytes);
    // The pieces one after another from the file's current position.
    Status append(const QList<QByteArrayView> &pieces);
    Status truncate(qint64 size);
    // The file's content and size reach the disk before this returns.
    Status flush();

    // An exclusive lock of the whole file, held until the file is closed (or the
    // program ends, however it ends), and owned by this open file, so that two
    // opens in one program exclude each other too (on a Linux older than 3.15,
    // which has no locks of an open file, the lock is the program's, and any
    // close of that file in the program lets it go). Waits up to timeoutMs for
    // another holder (0: one try; negative: without end): Fault::Busy when it did
    // not come, Fault::NoLocks where the file system has no locks.
    Status lock(int timeoutMs);

    // Gives this file (a new copy) the owner, group, access list and permissions
    // of the file at original, as info described it, in an order in which none
    // undoes another, and checks that every one took. Fault::OwnerNotKept,
    // GroupNotKept, AccessListNotKept or ModeNotKept when this login may not give
    // one of them.
    Status takeOwnershipOf(const NativePath &original, const Info &info);
    // Best effort, for a file this program has just made: its group (only where this
    // login may give it) and its permissions, whatever the system's mask took away.
    void setGroup(quint64 group);
    void setPermissions(quint32 mode);

    // For the layer's implementation and for tests that watch the system calls.
    std::intptr_t handle() const { return m_handle.get(); }

private:
    friend Result<File> openFile(const NativePath &, const OpenMode &);
    explicit File(std::intptr_t handle)
        : m_handle(handle)
    {
    }
    Handle m_handle;
};

Result<File> openFile(const NativePath &path, const OpenMode &mode);

// Reads a file whose name others may have planted: opened without waiting
// (a pipe under the name cannot hold the program up), following links unless
// told not to, and read only when it is a regular file, never beyond limit
// bytes. Fault::Missing, IsFolder or NotRegular name what stands there
// instead; Fault::TooLarge leaves the first limit bytes in bytes.
Status readRegularFile(const NativePath &path, qint64 limit, QByteArray &bytes, Links links = Links::Follow);

// Puts the file at from in place of whatever has the name to, a link included
// (never followed), in one step: a crash leaves one or the other whole.
Status replace(const NativePath &from, const NativePath &to);
Status remove(const NativePath &path);
// A change of the folder's names (a file made, replaced or removed) reaches the disk.
Status syncFolder(const NativePath &folder);
// A file's content reaches the disk; the name is never followed if a link.
Status syncFile(const NativePath &path);

// Makes a folder under a new name no one could foresee, prefix followed by six
// letters, that only this login may enter (on Windows: an access list for this
// login alone, as makeFolders gives a private folder). Its path is the value.
Result<NativePath> makePrivateFolder(const NativePath &prefix);
// Makes the folder and those above it that are missing, as mkdir -p does, each
// with the permissions given before the system's mask. On Windows permissions
// that let no one but the owner in (0700) give each folder made an access list
// of its own that grants this login alone, hands itself down to whatever is
// made inside and takes nothing from the folder above; other permissions
// leave a folder with the access list of the one it stands in. A folder
// already there, or a link to one, is left as it is; Fault::Exists or
// NotFolder where a file stands in the way.
Status makeFolders(const NativePath &path, quint32 permissions = 0777);
// Whether another login of this computer may list or read the folder, by its
// permissions or access list, or because it owns the folder (and may give
// itself any right): on POSIX when the group or everyone may read or enter it
// (mode & 0055) or another login owns it; on Windows when its access list
// lets any but this login, the system account, the Administrators and the
// creator of what is made inside list or read it, or it has no access list at
// all, or another login owns it. A name that is a link or no folder, and a
// folder whose permissions cannot be read, answer true: the one asked can
// then pick another folder. Fault::Missing where nothing has the name.
Result<bool> othersMayRead(const NativePath &folder);
// Removes a folder and everything in it, never following a link out of it.
Status removeTree(const NativePath &folder);

// The names in a folder, as the system spells them, without "." and "..".
Result<QList<NativePath>> folderNames(const NativePath &folder);

// A folder open for walking: names are looked up in it, not from the path,
// so that a folder renamed or replaced by a link while it is walked cannot
// lead the walk anywhere else.
class Folder
{
public:
    Folder() = default;

    struct Entry {
        NativePath name;
        Kind kind = Kind::Missing; // of the name itself: a link is Kind::Link
    };
    // The folder's entries, without "." and "..".
    Result<QList<Entry>> entries() const;
    // A sub-folder by its name: never through a link.
    Result<Folder> openFolder(const NativePath &name) const;

    static Result<Folder> open(const NativePath &path);

private:
    explicit Folder(std::intptr_t handle)
        : m_handle(handle)
    {
    }
    Handle m_handle;
};

// Whether this login may write the file, by every rule the system applies (its
// permissions, its access list): Fault::Denied when a rule forbids it, another
// fault when the system could not tell (a read-only disk says so on the write).
Status mayWrite(const NativePath &path);

// Whether the login user, not necessarily this program's, may write the file
// described by info, as the system would judge it for that login: by the file's
// owner, the login's groups, the file's access list and its permissions (root
// may write any file). For telling whether a file that login made could hold
// anything that login could not have written into the file itself. A status
// where it cannot be told: the login unknown to the user database (or that
// database out of reach), the access list unreadable.
Result<bool> userMayWrite(const NativePath &path, const Info &info, quint64 user);

// This program's login and group, and the name of a login for a message (its
// number where the system knows no name).
quint64 currentUser();
quint64 currentGroup();
QString userName(quint64 user);

// For a program with windows: the text it hands the system (window titles,
// names) is UTF-8. On POSIX a locale of that kind is taken where the one
// started in is not; Windows takes UTF-16 from the toolkit anyway.
void useUtf8Text();
// For a program on a terminal: what it prints is UTF-8, and the escape that
// redraws a line works. On POSIX the terminal is as it is; on Windows the
// console is told so (its code page, its handling of escapes).
void useUtf8Console();
// The program's arguments as the system gave them, without the program's name:
// on Windows read again as UTF-16, since argv holds them in the system's
// 8-bit code page, which cannot spell every folder's name.
QStringList arguments(int argc, char **argv);
// Whether the program's standard error goes to a terminal (a progress line
// that redraws itself only makes sense there).
bool standardErrorIsTerminal();

} // namespace Os
