// The file layer on Windows: every call the programs make on files is in this
// file, each turning GetLastError() into an Os::Status in one place, with the
// same promises as the POSIX one (FileSystem.h).
//
// Names are UTF-16 for the system and WTF-8 in a NativePath: UTF-8 where the
// name is valid UTF-16, and a lone surrogate (a name Windows allows but no
// text encodes) kept as its own three bytes, so that every name found in a
// folder can be opened again. Owners are SIDs; each SID met in a run gets a
// number, 0 for the system account and the Administrators group (Windows'
// root), so that owners compare and are named as on POSIX.
//
// Files are opened sharing read, write and delete with everyone: a store may
// replace a file another computer is reading, as on POSIX. A lock is a byte
// range far beyond any file's end, so that, unlike a lock of the file's bytes,
// it keeps no one from reading or writing the file itself.
//
// What the layer promises beyond the calls is in FileSystemPolicy.cpp.
#include "os/SystemCalls.h"

#include <QMap>
#include <QRandomGenerator>

#include <algorithm>
#include <mutex>
#include <vector>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
#include <shellapi.h>

namespace Os
{

namespace
{

constexpr System::CodeFault WinErrorFaults[] = {
    { ERROR_FILE_NOT_FOUND, Fault::Missing },
    { ERROR_PATH_NOT_FOUND, Fault::Missing },
    { ERROR_INVALID_DRIVE, Fault::Missing },
    { ERROR_DIRECTORY, Fault::NotFolder },
    { ERROR_ACCESS_DENIED, Fault::Denied },
    { ERROR_PRIVILEGE_NOT_HELD, Fault::Denied },
    { ERROR_INVALID_OWNER, Fault::Denied },
    { ERROR_WRITE_PROTECT, Fault::ReadOnlyDisk },
    { ERROR_DISK_FULL, Fault::NoSpace },
    { ERROR_HANDLE_DISK_FULL, Fault::NoSpace },
    { ERROR_FILE_TOO_LARGE, Fault::TooLarge },
    { ERROR_CANT_RESOLVE_FILENAME, Fault::Link },
    { ERROR_CANT_ACCESS_FILE, Fault::Link },
    { ERROR_FILENAME_EXCED_RANGE, Fault::NameTooLong },
    { ERROR_CRC, Fault::Io },
    { ERROR_READ_FAULT, Fault::Io },
    { ERROR_WRITE_FAULT, Fault::Io },
    { ERROR_GEN_FAILURE, Fault::Io },
    { ERROR_IO_DEVICE, Fault::Io },
    { ERROR_TOO_MANY_OPEN_FILES, Fault::TooManyOpen },
    { ERROR_FILE_EXISTS, Fault::Exists },
    { ERROR_ALREADY_EXISTS, Fault::Exists },
    { ERROR_SHARING_VIOLATION, Fault::Busy },
    { ERROR_LOCK_VIOLATION, Fault::Busy },
};

Status fromWinError(DWORD err)
{
    return System::statusOf(int(err), WinErrorFaults);
}

Status lastError()
{
    return fromWinError(GetLastError());
}

// UTF-16 from WTF-8: a lone surrogate's three bytes give the surrogate back.
std::wstring wide(const NativePath &path)
{
    std::wstring out;
    out.reserve(size_t(path.size()));
    const auto *p = reinterpret_cast<const unsigned char *>(path.constData());
    const auto *end = p + path.size();
    while (p < end) {
        char32_t c = *p++;
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (more)
            c &= 0x3F >> more;
        for (; more > 0 && p < end && (*p & 0xC0) == 0x80; --more)
            c = (c << 6) | (*p++ & 0x3F);
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(wchar_t(0xD800 + (c >> 10)));
            out.push_back(wchar_t(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(c == '/' ? L'\\' : wchar_t(c));
        }
    }
    return out;
}

// WTF-8 from UTF-16: pairs become one character, lone surrogates stay themselves.
NativePath wtf8(const wchar_t *s, size_t n)
{
    NativePath out;
    out.reserve(qsizetype(n));
    for (size_t i = 0; i < n; ++i) {
        char32_t c = char16_t(s[i]);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && char16_t(s[i + 1]) >= 0xDC00 && char16_t(s[i + 1]) < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (char16_t(s[++i]) - 0xDC00);
        if (c < 0x80) {
            out.append(char(c));
        } else if (c < 0x800) {
            out.append(char(0xC0 | (c >> 6)));
            out.append(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.append(char(0xE0 | (c >> 12)));
            out.append(char(0x80 | ((c >> 6) & 0x3F)));
            out.append(char(0x80 | (c & 0x3F)));
        } else {
            out.append(char(0xF0 | (c >> 18)));
            out.append(char(0x80 | ((c >> 12) & 0x3F)));
            out.append(char(0x80 | ((c >> 6) & 0x3F)));
            out.append(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

NativePath wtf8(const std::wstring &s)
{
    return wtf8(s.data(), s.size());
}

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

qsizetype lastSeparator(const NativePath &path)
{
    return std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
}

HANDLE handleOf(std::intptr_t value)
{
    return reinterpret_cast<HANDLE>(value);
}

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opens a name for its facts only: a link is the link itself unless followed.
HANDLE openForInfo(const NativePath &path, bool follow)
{
    return CreateFileW(wide(path).c_str(), FILE_READ_ATTRIBUTES | READ_CONTROL, ShareAll, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
}

// --- Owners: every SID met in the run gets a number ----------------------------------

struct Sids {
    std::mutex mutex;
    QMap<QByteArray, quint64> numbers;
    QMap<quint64, QByteArray> sids;
};

Sids &sidTable()
{
    static Sids table;
    return table;
}

bool isRootSid(PSID sid)
{
    return IsWellKnownSid(sid, WinLocalSystemSid) || IsWellKnownSid(sid, WinBuiltinAdministratorsSid);
}

quint64 numberOf(PSID sid)
{
    if (!sid || !IsValidSid(sid))
        return quint64(-1);
    if (isRootSid(sid))
        return 0;
    const QByteArray key(static_cast<const char *>(sid), qsizetype(GetLengthSid(sid)));
    Sids &t = sidTable();
    const std::lock_guard<std::mutex> guard(t.mutex);
    if (const auto at = t.numbers.constFind(key); at != t.numbers.constEnd())
        return at.value();
    const quint64 number = 1000 + quint64(t.numbers.size());
    t.numbers.insert(key, number);
    t.sids.insert(number, key);
    return number;
}

QByteArray sidOf(quint64 user)
{
    Sids &t = sidTable();
    const std::lock_guard<std::mutex> guard(t.mutex);
    return t.sids.value(user);
}

// The owner (and group) of an open file.
void ownerOf(HANDLE h, Info &i)
{
    PSID owner = nullptr, group = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (GetSecurityInfo(h, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION, &owner, &group,
            nullptr, nullptr, &sd)
        == ERROR_SUCCESS) {
        i.user = numberOf(owner);
        i.group = numberOf(group);
        LocalFree(sd);
    }
}

bool isLinkTag(DWORD attributes, DWORD tag)
{
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        && (tag == IO_REPARSE_TAG_SYMLINK || tag == IO_REPARSE_TAG_MOUNT_POINT);
}

Result<Info> infoOfHandle(HANDLE h)
{
    BY_HANDLE_FILE_INFORMATION fi = {};
    if (!GetFileInformationByHandle(h, &fi)) {
        // A device or a pipe has no such facts.
        if (GetFileType(h) != FILE_TYPE_DISK)
            return Info { Kind::Special };
        return lastError();
    }
    Info i;
    FILE_ATTRIBUTE_TAG_INFO tag = {};
    const bool tagged = (fi.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        && GetFileInformationByHandleEx(h, FileAttributeTagInfo, &tag, sizeof tag);
    if (GetFileType(h) != FILE_TYPE_DISK)
        i.kind = Kind::Special;
    else if (tagged && isLinkTag(fi.dwFileAttributes, tag.ReparseTag))
        i.kind = Kind::Link;
    else if (fi.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        i.kind = Kind::Folder;
    else
        i.kind = Kind::Regular;
    i.size = (qint64(fi.nFileSizeHigh) << 32) | fi.nFileSizeLow;
    i.links = fi.nNumberOfLinks;
    i.device = fi.dwVolumeSerialNumber;
    i.file = (quint64(fi.nFileIndexHigh) << 32) | fi.nFileIndexLow;
    // What a POSIX mode would say: the read-only attribute takes every write bit away.
    i.mode = (fi.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    if (i.kind == Kind::Folder)
        i.mode |= 0111;
    ownerOf(h, i);
    return i;
}

Result<Info> infoOfPath(const NativePath &path, bool follow)
{
    HANDLE h = openForInfo(path, follow);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND)
            return Info {};
        return fromWinError(err);
    }
    Result<Info> i = infoOfHandle(h);
    CloseHandle(h);
    return i;
}

// The whole path the system gives an open file or folder, without its \\?\ prefix.
NativePath finalPath(HANDLE h)
{
    std::wstring buf(512, L'\0');
    for (;;) {
        const DWORD n = GetFinalPathNameByHandleW(h, buf.data(), DWORD(buf.size()), FILE_NAME_NORMALIZED);
        if (n == 0)
            return {};
        if (n < buf.size()) {
            buf.resize(n);
            break;
        }
        buf.resize(n + 1);
    }
    if (buf.rfind(L"\\\\?\\UNC\\", 0) == 0)
        buf = L"\\\\" + buf.substr(8);
    else if (buf.rfind(L"\\\\?\\", 0) == 0)
        buf = buf.substr(4);
    return wtf8(buf);
}

// The lock's byte: far past the end of any file, so that holding it locks nothing anyone reads or writes.
constexpr quint64 LockOffset = quint64(1) << 62;

bool tryLock(HANDLE h, DWORD &err)
{
    OVERLAPPED at = {};
    at.Offset = DWORD(LockOffset & 0xFFFFFFFFu);
    at.OffsetHigh = DWORD(LockOffset >> 32);
    if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return true;
    err = GetLastError();
    return false;
}

} // namespace

NativePath nativePath(const QString &path)
{
    return wtf8(reinterpret_cast<const wchar_t *>(path.utf16()), size_t(path.size()));
}

QString displayPath(const NativePath &path)
{
    const std::wstring w = wide(path);
    return QString::fromWCharArray(w.data(), qsizetype(w.size()));
}

NativePath folderOf(const NativePath &path)
{
    const qsizetype slash = lastSeparator(path);
    if (slash < 0)
        return path.size() >= 2 && path.at(1) == ':' ? path.left(2) : QByteArrayLiteral(".");
    // The root of a drive keeps its separator: "C:\".
    if (slash == 0 || (slash == 2 && path.at(1) == ':'))
        return path.left(slash + 1);
    return path.left(slash);
}

NativePath fileNameOf(const NativePath &path)
{
    const qsizetype slash = lastSeparator(path);
    if (slash < 0 && path.size() >= 2 && path.at(1) == ':')
        return path.mid(2);
    return path.mid(slash + 1);
}

NativePath joined(const NativePath &folder, const NativePath &name)
{
    if (folder.isEmpty() || folder == ".")
        return name;
    if (isSeparator(folder.back()) || (folder.size() == 2 && folder.at(1) == ':'))
        return folder + name;
    return folder + '\\' + name;
}

QString systemText(int code)
{
    return qt_error_string(code);
}

Result<Info> linkInfo(const NativePath &path)
{
    return infoOfPath(path, false);
}

Result<Info> info(const NativePath &path)
{
    return infoOfPath(path, true);
}

// Windows lets only administrators (or a computer in developer mode) make
// symbolic links, so a link in a shared folder is the administrator's: the
// system follows it, and the store goes to the file it leads to.
Result<LinkEnd> endOfLinks(const NativePath &path)
{
    const Result<Info> own = linkInfo(path);
    if (!own.ok() || own.value.kind != Kind::Link)
        return LinkEnd { path, 0 };
    HANDLE h = openForInfo(path, true);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        // A link that leads nowhere: its target cannot be read from the system without following it.
        if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND)
            return Status(Fault::Missing, int(err));
        return fromWinError(err);
    }
    const NativePath end = finalPath(h);
    CloseHandle(h);
    if (end.isEmpty())
        return Status(Fault::Link, ERROR_CANT_RESOLVE_FILENAME);
    return LinkEnd { end, 0 };
}

NativePath resolvedFolderPath(const NativePath &path)
{
    HANDLE h = openForInfo(folderOf(path), true);
    if (h == INVALID_HANDLE_VALUE)
        return path;
    const NativePath folder = finalPath(h);
    CloseHandle(h);
    return folder.isEmpty() ? path : joined(folder, fileNameOf(path));
}

void Handle::close()
{
    const std::intptr_t h = release();
    if (h != None) {
        const DWORD saved = GetLastError();
        CloseHandle(handleOf(h));
        SetLastError(saved);
    }
}

Status File::close()
{
    const std::intptr_t h = m_handle.release();
    if (h != Handle::None && !CloseHandle(handleOf(h)))
        return lastError();
    return {};
}

// The new copy gets the old file's access list, as it is (protected from the
// folder's inherited entries or not, as it was); its owner is this login's,
// so a copy of another login's file is refused (Fault::OwnerNotKept) and
// that file is stored into in place. A read-only file is never replaced.
Status File::takeOwnershipOf(const NativePath &original, const Info &old)
{
    const Result<Info> now = info();
    if (!now.ok())
        return now.status;
    if (now.value.user != old.user)
        return Status(Fault::OwnerNotKept, ERROR_INVALID_OWNER);
    if ((old.mode & 0222) == 0)
        return Status(Fault::ModeNotKept, ERROR_ACCESS_DENIED);
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    std::wstring name = wide(original);
    const DWORD got = GetNamedSecurityInfoW(
        name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr, &sd);
    if (got != ERROR_SUCCESS)
        return Status(Fault::AccessListNotKept, int(got));
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(sd, &control, &revision);
    const SECURITY_INFORMATION what = DACL_SECURITY_INFORMATION
        | ((control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION);
    const DWORD set = SetSecurityInfo(handleOf(m_handle.get()), SE_FILE_OBJECT, what, nullptr, nullptr, dacl, nullptr);
    LocalFree(sd);
    if (set != ERROR_SUCCESS)
        return Status(Fault::AccessListNotKept, int(set));
    return {};
}

void File::setGroup(quint64)
{
    // A file's group means nothing to Windows' access checks; its access list is inherited from the folder.
}

void File::setPermissions(quint32 mode)
{
    FILE_BASIC_INFO basic = {};
    HANDLE h = handleOf(m_handle.get());
    if (!GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic))
        return;
    const DWORD readOnly = (mode & 0222) ? 0 : FILE_ATTRIBUTE_READONLY;
    basic.FileAttributes = (basic.FileAttributes & ~DWORD(FILE_ATTRIBUTE_READONLY)) | readOnly;
    if (basic.FileAttributes == 0)
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    SetFileInformationByHandle(h, FileBasicInfo, &basic, sizeof basic);
}

namespace
{

// Windows says "path not found" both where a folder of the path is missing and
// where a file stands in the place of one; the nearest part of the path that is
// there tells the two apart, as POSIX does (ENOENT, ENOTDIR).
Status pathNotFound(const NativePath &path)
{
    for (NativePath up = folderOf(path);;) {
        const DWORD a = GetFileAttributesW(wide(up).c_str());
        if (a != INVALID_FILE_ATTRIBUTES)
            return (a & FILE_ATTRIBUTE_DIRECTORY) ? Status(Fault::Missing, ERROR_PATH_NOT_FOUND)
                                                  : Status(Fault::NotFolder, ERROR_DIRECTORY);
        const NativePath next = folderOf(up);
        if (next == up)
            return Status(Fault::Missing, ERROR_PATH_NOT_FOUND);
        up = next;
    }
}

} // namespace

// Windows writes a folder's names through its own journal; a folder has no
// buffers of its own to flush (a move is written through where it is made).
namespace
{

Status syncFolderCall(const NativePath &folder)
{
    const Result<Info> i = info(folder);
    if (!i.ok())
        return i.status;
    return i.value.kind == Kind::Folder ? Status() : Status(Fault::NotFolder, ERROR_DIRECTORY);
}

Status syncFileCall(const NativePath &path)
{
    HANDLE h = CreateFileW(
        wide(path).c_str(), GENERIC_WRITE, ShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return lastError();
    const bool ok = FlushFileBuffers(h);
    const Status s = ok ? Status() : lastError();
    CloseHandle(h);
    return s;
}

} // namespace

namespace
{

// The entries of a folder by its path, each with its kind as the listing tells it.
Result<QList<Folder::Entry>> entriesAt(const NativePath &folder)
{
    WIN32_FIND_DATAW found = {};
    HANDLE find = FindFirstFileExW(
        wide(joined(folder, "*")).c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        return err == ERROR_FILE_NOT_FOUND ? Result<QList<Folder::Entry>>(QList<Folder::Entry>()) : fromWinError(err);
    }
    QList<Folder::Entry> list;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        Kind kind = Kind::Regular;
        if (isLinkTag(found.dwFileAttributes, found.dwReserved0))
            kind = Kind::Link;
        else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            kind = Kind::Folder;
        else if (found.dwFileAttributes & FILE_ATTRIBUTE_DEVICE)
            kind = Kind::Special;
        list.append({ wtf8(name), kind });
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return list;
}

void removeContent(const NativePath &folder)
{
    const Result<QList<Folder::Entry>> entries = entriesAt(folder);
    for (const Folder::Entry &e : entries.value) {
        const NativePath path = joined(folder, e.name);
        const std::wstring w = wide(path);
        SetFileAttributesW(w.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (e.kind == Kind::Folder) {
            removeContent(path);
            RemoveDirectoryW(w.c_str());
        } else if (e.kind == Kind::Link) {
            // A link to a folder is removed as a folder, a link to a file as a file: never followed.
            if (!RemoveDirectoryW(w.c_str()))
                DeleteFileW(w.c_str());
        } else {
            DeleteFileW(w.c_str());
        }
    }
}

HANDLE openFolderHandle(const NativePath &path, bool follow)
{
    // Shared for reading and writing but not for deleting: the folder cannot be
    // renamed or removed while it is walked.
    return CreateFileW(wide(path).c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | READ_CONTROL,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
}

} // namespace

Status removeTree(const NativePath &folder)
{
    const Result<Info> i = linkInfo(folder);
    if (!i.ok())
        return i.status;
    if (i.value.kind == Kind::Missing)
        return Status(Fault::Missing, ERROR_PATH_NOT_FOUND);
    if (i.value.kind != Kind::Folder)
        return Status(Fault::NotFolder, ERROR_DIRECTORY);
    removeContent(folder);
    if (!RemoveDirectoryW(wide(folder).c_str()))
        return lastError();
    return {};
}

// Asked of the system itself: the file opened for writing, by every rule its
// access list and attributes give, and closed at once.
Status mayWrite(const NativePath &path)
{
    const std::wstring name = wide(path);
    const DWORD a = GetFileAttributesW(name.c_str());
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) && !(a & FILE_ATTRIBUTE_DIRECTORY))
        return Status(Fault::Denied, ERROR_ACCESS_DENIED);
    HANDLE h = CreateFileW(
        name.c_str(), FILE_WRITE_DATA, ShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return lastError();
    CloseHandle(h);
    return {};
}

// Another login's rights are read from the file's access list, by the
// entries for that login and for the groups the system knows it to be in
// (GetEffectiveRightsFromAcl); this program's own by asking the system.
Result<bool> userMayWrite(const NativePath &path, const Info &info, quint64 user)
{
    if (user == 0)
        return true;
    if ((info.mode & 0222) == 0)
        return false;
    if (user == currentUser()) {
        const Status s = mayWrite(path);
        if (s.fault() == Fault::Denied)
            return false;
        if (!s.ok())
            return s;
        return true;
    }
    QByteArray sid = sidOf(user);
    if (sid.isEmpty())
        return Status(Fault::Other, ERROR_NONE_MAPPED);
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    std::wstring name = wide(path);
    const DWORD got = GetNamedSecurityInfoW(
        name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr, &sd);
    if (got != ERROR_SUCCESS)
        return fromWinError(got);
    bool may = true; // no access list at all: everyone may
    if (dacl) {
        TRUSTEE_W trustee = {};
        BuildTrusteeWithSidW(&trustee, reinterpret_cast<PSID>(sid.data()));
        ACCESS_MASK rights = 0;
        const DWORD r = GetEffectiveRightsFromAclW(dacl, &trustee, &rights);
        if (r != ERROR_SUCCESS) {
            LocalFree(sd);
            return fromWinError(r);
        }
        may = (rights & FILE_WRITE_DATA) != 0;
    }
    LocalFree(sd);
    return may;
}

namespace
{

// A SID of this program's token: the owner it gives the files it makes (the
// login's own, or the Administrators' for a program run as administrator,
// which is then this layer's root), or its primary group.
quint64 tokenSid(TOKEN_INFORMATION_CLASS what)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return quint64(-1);
    DWORD size = 0;
    GetTokenInformation(token, what, nullptr, 0, &size);
    std::vector<BYTE> buf(size ? size : 1);
    quint64 number = quint64(-1);
    if (GetTokenInformation(token, what, buf.data(), size, &size)) {
        PSID sid = what == TokenOwner ? reinterpret_cast<TOKEN_OWNER *>(buf.data())->Owner
                                      : reinterpret_cast<TOKEN_PRIMARY_GROUP *>(buf.data())->PrimaryGroup;
        number = numberOf(sid);
    }
    CloseHandle(token);
    return number;
}

// The SID of this program's login (not the owner its token gives new files, which is the
// Administrators' for a program run as administrator); empty where the token cannot be read.
const QByteArray &loginSid()
{
    static const QByteArray sid = [] {
        QByteArray bytes;
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
            return bytes;
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        std::vector<BYTE> buf(size ? size : 1);
        if (GetTokenInformation(token, TokenUser, buf.data(), size, &size)) {
            const PSID user = reinterpret_cast<TOKEN_USER *>(buf.data())->User.Sid;
            if (IsValidSid(user))
                bytes = QByteArray(static_cast<const char *>(user), qsizetype(GetLengthSid(user)));
        }
        CloseHandle(token);
        return bytes;
    }();
    return sid;
}

// This login, or one that may read every file anyway (the system account, the Administrators).
bool isLoginOrRoot(PSID sid)
{
    const QByteArray &login = loginSid();
    return isRootSid(sid) || (!login.isEmpty() && EqualSid(sid, PSID(login.constData())));
}

// A security descriptor for a folder of this login alone: full control for its SID and no
// one else's, handed down to everything made inside and protected from the entries of the
// folder above, whoever may read that one.
struct PrivateSecurity {
    std::vector<BYTE> acl;
    SECURITY_DESCRIPTOR descriptor = {};
    SECURITY_ATTRIBUTES attributes = {};
};

bool makePrivateSecurity(PrivateSecurity &s)
{
    const QByteArray &login = loginSid();
    if (login.isEmpty())
        return false;
    const PSID sid = PSID(login.constData());
    s.acl.assign(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid), 0);
    const PACL acl = reinterpret_cast<PACL>(s.acl.data());
    if (!InitializeAcl(acl, DWORD(s.acl.size()), ACL_REVISION)
        || !AddAccessAllowedAceEx(acl, ACL_REVISION, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, FILE_ALL_ACCESS, sid)
        || !InitializeSecurityDescriptor(&s.descriptor, SECURITY_DESCRIPTOR_REVISION)
        || !SetSecurityDescriptorDacl(&s.descriptor, TRUE, acl, FALSE)
        || !SetSecurityDescriptorControl(&s.descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
        return false;
    s.attributes = { sizeof s.attributes, &s.descriptor, FALSE };
    return true;
}

// Whether an access list lets anyone but this login and root list or read (the
// creator's entry stands for whoever makes a file inside, who may read it anyway).
bool grantsOthersRead(PACL dacl)
{
    ACL_SIZE_INFORMATION size = {};
    if (!GetAclInformation(dacl, &size, sizeof size, AclSizeInformation))
        return true;
    for (DWORD i = 0; i < size.AceCount; ++i) {
        void *ace = nullptr;
        if (!GetAce(dacl, i, &ace))
            return true;
        const BYTE type = static_cast<ACE_HEADER *>(ace)->AceType;
        if (type != ACCESS_ALLOWED_ACE_TYPE && type != ACCESS_ALLOWED_CALLBACK_ACE_TYPE)
            continue;
        // Both kinds of entry begin alike: header, mask, SID.
        const auto *allowed = static_cast<ACCESS_ALLOWED_ACE *>(ace);
        const PSID sid = PSID(&allowed->SidStart);
        if (!(allowed->Mask & (FILE_LIST_DIRECTORY | GENERIC_READ | GENERIC_ALL)) || isLoginOrRoot(sid)
            || IsWellKnownSid(sid, WinCreatorOwnerSid))
            continue;
        return true;
    }
    return false;
}

} // namespace

quint64 currentUser()
{
    static const quint64 user = tokenSid(TokenOwner);
    return user;
}

quint64 currentGroup()
{
    static const quint64 group = tokenSid(TokenPrimaryGroup);
    return group;
}

QString userName(quint64 user)
{
    QByteArray sid = user == 0 ? QByteArray() : sidOf(user);
    if (user == 0)
        return QStringLiteral("Администраторы");
    if (sid.isEmpty())
        return QString::number(user);
    wchar_t name[256], domain[256];
    DWORD nameSize = 256, domainSize = 256;
    SID_NAME_USE use;
    if (LookupAccountSidW(nullptr, reinterpret_cast<PSID>(sid.data()), name, &nameSize, domain, &domainSize, &use)) {
        const QString n = QString::fromWCharArray(name, nameSize);
        return domainSize ? QString::fromWCharArray(domain, domainSize) + QLatin1Char('\\') + n : n;
    }
    LPWSTR text = nullptr;
    if (ConvertSidToStringSidW(reinterpret_cast<PSID>(sid.data()), &text)) {
        const QString s = QString::fromWCharArray(text);
        LocalFree(text);
        return s;
    }
    return QString::number(user);
}

void useUtf8Text() { }

void useUtf8Console()
{
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleCP(CP_UTF8);
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (err != INVALID_HANDLE_VALUE && GetConsoleMode(err, &mode))
        SetConsoleMode(err, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

QStringList arguments(int argc, char **argv)
{
    (void)argv;
    QStringList list;
    int count = 0;
    LPWSTR *wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return list;
    // The C runtime and the shell split a command line alike; argc tells how many the program was given.
    for (int i = 1; i < count && i < argc; ++i)
        list.append(QString::fromWCharArray(wide[i]));
    LocalFree(wide);
    return list;
}

bool standardErrorIsTerminal()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode);
}

// --- The system calls under the layer (SystemCalls.h) --------------------------------

namespace
{

Result<System::RawHandle> openCall(const NativePath &path, const OpenMode &mode)
{
    DWORD access = 0;
    switch (mode.access) {
    case Access::Read:
        access = GENERIC_READ;
        break;
    case Access::Write:
        access = GENERIC_WRITE | FILE_READ_ATTRIBUTES | READ_CONTROL;
        // A file made here is its maker's, who may give it an access list (takeOwnershipOf).
        if (mode.create == Create::Exclusive)
            access |= WRITE_DAC;
        break;
    case Access::ReadWrite:
        access = GENERIC_READ | GENERIC_WRITE;
        break;
    }
    DWORD disposition = OPEN_EXISTING;
    if (mode.create == Create::IfMissing)
        disposition = OPEN_ALWAYS;
    if (mode.create == Create::Exclusive)
        disposition = CREATE_NEW; // a name taken by anything, a link too, is ERROR_FILE_EXISTS
    // A file made without any write permission is made read-only.
    const DWORD attributes = (mode.permissions & 0222) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
    const DWORD flags = mode.links == Links::Refuse ? FILE_FLAG_OPEN_REPARSE_POINT : 0;
    const std::wstring name = wide(path);
    HANDLE h = CreateFileW(name.c_str(), access, ShareAll, nullptr, disposition, attributes | flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        // Windows says "access denied" when the name is a folder.
        if (err == ERROR_ACCESS_DENIED) {
            const DWORD a = GetFileAttributesW(name.c_str());
            if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY))
                return Status(Fault::IsFolder, int(err));
        }
        if (err == ERROR_PATH_NOT_FOUND)
            return pathNotFound(path);
        return fromWinError(err);
    }
    // A reparse point opened as itself is refused as O_NOFOLLOW refuses a link.
    if (mode.links == Links::Refuse) {
        const Result<Info> i = infoOfHandle(h);
        if (i.ok() && i.value.kind == Kind::Link) {
            CloseHandle(h);
            return Status(Fault::Link, ERROR_CANT_RESOLVE_FILENAME);
        }
    }
    return reinterpret_cast<System::RawHandle>(h);
}

Result<Info> infoCall(System::RawHandle file)
{
    return infoOfHandle(handleOf(file));
}

OVERLAPPED at(qint64 offset)
{
    OVERLAPPED o = {};
    o.Offset = DWORD(quint64(offset) & 0xFFFFFFFFu);
    o.OffsetHigh = DWORD(quint64(offset) >> 32);
    return o;
}

Result<qint64> readAtCall(System::RawHandle file, char *into, qint64 size, qint64 offset)
{
    OVERLAPPED where = at(offset);
    DWORD n = 0;
    if (!ReadFile(handleOf(file), into, DWORD(std::min<qint64>(size, 1 << 20)), &n, &where))
        return GetLastError() == ERROR_HANDLE_EOF ? Result<qint64>(0) : Result<qint64>(lastError());
    return qint64(n);
}

Result<qint64> writeAtCall(System::RawHandle file, const char *from, qint64 size, qint64 offset)
{
    OVERLAPPED where = at(offset);
    DWORD n = 0;
    if (!WriteFile(handleOf(file), from, DWORD(std::min<qint64>(size, 1 << 20)), &n, &where))
        return lastError();
    return qint64(n);
}

Status appendCall(System::RawHandle file, const QList<QByteArrayView> &pieces)
{
    for (const QByteArrayView &piece : pieces) {
        const char *p = piece.data();
        qsizetype left = piece.size();
        while (left > 0) {
            DWORD n = 0;
            if (!WriteFile(handleOf(file), p, DWORD(std::min<qsizetype>(left, 1 << 20)), &n, nullptr))
                return lastError();
            if (n == 0)
                return Status(Fault::Io, ERROR_WRITE_FAULT);
            p += n;
            left -= n;
        }
    }
    return {};
}

Status truncateCall(System::RawHandle file, qint64 size)
{
    FILE_END_OF_FILE_INFO end = {};
    end.EndOfFile.QuadPart = size;
    if (!SetFileInformationByHandle(handleOf(file), FileEndOfFileInfo, &end, sizeof end))
        return lastError();
    return {};
}

Status syncCall(System::RawHandle file)
{
    return FlushFileBuffers(handleOf(file)) ? Status() : lastError();
}

Status tryLockCall(System::RawHandle file)
{
    DWORD err = 0;
    if (tryLock(handleOf(file), err))
        return {};
    if (err == ERROR_NOT_SUPPORTED || err == ERROR_INVALID_FUNCTION)
        return Status(Fault::NoLocks, int(err));
    if (err == ERROR_LOCK_VIOLATION || err == ERROR_IO_PENDING || err == ERROR_SHARING_VIOLATION)
        return Status(Fault::Busy, int(err));
    return fromWinError(err);
}

// One rename that replaces the name in one step, written through to the disk
// before it returns: a crash leaves the old file or the new one. (ReplaceFileW,
// which would carry the old file's security over itself, moves the old file
// aside first, and a program killed in between leaves no file under the name;
// takeOwnershipOf gives the new copy the old one's access list instead.)
Status renameCall(const NativePath &from, const NativePath &to)
{
    if (MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    return lastError();
}

Status unlinkCall(const NativePath &path)
{
    return DeleteFileW(wide(path).c_str()) ? Status() : lastError();
}

void sleepCall(int ms)
{
    Sleep(DWORD(ms));
}

} // namespace

namespace System
{

constexpr Calls Native { openCall, infoCall, readAtCall, writeAtCall, appendCall, truncateCall, syncCall, tryLockCall,
    renameCall, unlinkCall, sleepCall, syncFolderCall, syncFileCall };

// Another program holding the file open without sharing it (an antivirus
// scanning it, an indexer, a backup), or holding a range of it locked, lets
// go within a moment. Windows will not replace or remove a name while any
// program holds its file open, even one that shares it for deletion (another
// store reads the file's facts for a moment before it waits for the lock),
// nor while a deleted file is still held open under it: it says "access
// denied" then, which is believed only once the retries are spent.
bool mayPass(const Status &status, Retry kind)
{
    const DWORD code = DWORD(status.code());
    return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION
        || (kind == Retry::SharingOrPendingDelete && code == ERROR_ACCESS_DENIED);
}

Result<NativePath> makePrivateFolder(const NativePath &prefix)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        NativePath path = prefix;
        for (int i = 0; i < 6; ++i)
            path.append(letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))]);
        PrivateSecurity security;
        if (!makePrivateSecurity(security))
            return lastError();
        if (CreateDirectoryW(wide(path).c_str(), &security.attributes))
            return path;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return lastError();
    }
    return Status(Fault::Exists, ERROR_ALREADY_EXISTS);
}

// A folder of the owner's alone gets this login's own access list, wherever it is made: the
// folder above may be one every login reads (a class's shared folder). Even inside the
// login's profile, whose access list is private already, it is given the same list rather
// than inherit: the path alone cannot tell where the folder is (a link or a short name in it,
// or a profile's folder redirected to a server), and the system account and the
// Administrators, left out of the list, keep their own ways to every file (backup, taking
// ownership). Any other folder inherits the access list of the one it stands in.
Status makeFolder(const NativePath &path, quint32 permissions)
{
    PrivateSecurity security;
    if (ownerOnly(permissions) && !makePrivateSecurity(security))
        return lastError();
    return CreateDirectoryW(wide(path).c_str(), ownerOnly(permissions) ? &security.attributes : nullptr) ? Status()
                                                                                                         : lastError();
}

Result<Readers> readersOf(const NativePath &path)
{
    HANDLE h = openForInfo(path, false);
    if (h == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_PATH_NOT_FOUND ? pathNotFound(path) : lastError();
    const Handle owned(reinterpret_cast<RawHandle>(h));
    const Result<Info> i = infoOfHandle(h);
    if (!i.ok())
        return i.status;
    Readers r;
    r.kind = i.value.kind;
    if (r.kind != Kind::Folder)
        return r;
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    const DWORD got = GetSecurityInfo(h, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
        nullptr, &dacl, nullptr, &sd);
    if (got != ERROR_SUCCESS)
        return fromWinError(got);
    // No access list at all lets everyone in. (Wine makes a list up from the Unix mode where it
    // keeps none: a Documents linked to a home folder of 0700 reads as the login's alone, a
    // folder of 0755 as everyone's, as the other Unix logins indeed may read it.)
    r.othersGranted = !dacl || grantsOthersRead(dacl);
    r.othersOwn = !owner || !isLoginOrRoot(owner);
    LocalFree(sd);
    return r;
}

Result<QList<NativePath>> folderNames(const NativePath &folder)
{
    const Result<QList<Folder::Entry>> entries = entriesAt(folder);
    if (!entries.ok())
        return entries.status;
    const Result<Info> i = info(folder);
    if (i.ok() && i.value.kind != Kind::Folder)
        return Status(i.value.kind == Kind::Missing ? Fault::Missing : Fault::NotFolder, ERROR_DIRECTORY);
    QList<NativePath> names;
    for (const Folder::Entry &e : entries.value)
        names.append(e.name);
    return names;
}

Result<QList<Folder::Entry>> folderEntries(RawHandle folder)
{
    const NativePath path = finalPath(handleOf(folder));
    if (path.isEmpty())
        return lastError();
    return entriesAt(path);
}

namespace
{

// An open folder's handle, or why it is none: a link where links are refused, or no folder at all.
Result<RawHandle> folderHandle(HANDLE h, bool refuseLink)
{
    if (h == INVALID_HANDLE_VALUE)
        return lastError();
    Handle owned(reinterpret_cast<RawHandle>(h));
    const Result<Info> i = infoOfHandle(h);
    if (!i.ok())
        return i.status;
    if (refuseLink && i.value.kind == Kind::Link)
        return Status(Fault::Link, ERROR_CANT_RESOLVE_FILENAME);
    if (i.value.kind != Kind::Folder)
        return Status(Fault::NotFolder, ERROR_DIRECTORY);
    return owned.release();
}

} // namespace

Result<RawHandle> openFolder(const NativePath &path)
{
    return folderHandle(openFolderHandle(path, true), false);
}

Result<RawHandle> openFolderIn(RawHandle folder, const NativePath &name)
{
    const NativePath here = finalPath(handleOf(folder));
    if (here.isEmpty())
        return lastError();
    return folderHandle(openFolderHandle(joined(here, name), false), true);
}

} // namespace System

} // namespace Os
