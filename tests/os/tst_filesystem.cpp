#include "os/FileSystem.h"
#include "os/SystemCalls.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

// Symbolic links, pipes, other logins and access lists are made where POSIX has them.
#ifndef Q_OS_WIN
#include "PlantedJournal.h"

#include <sys/stat.h>
#include <unistd.h>
#else
#include <windows.h>

#include <sddl.h>
#endif

using namespace Os;

class TestFileSystem : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readRegularFile_data();
    void readRegularFile();
#ifndef Q_OS_WIN
    void linksAreRefusedOrFollowedAsAsked();
    void exclusiveCreationNeverFollowsALink();
#endif
    void twoOpensOfOneFileExcludeEachOther();
#ifndef Q_OS_WIN
    void linkChains_data();
    void linkChains();
#endif
    void folderWalkSeesLinksAsLinks();
    void appendWritesEveryPieceInOrder();
    void makeFoldersMakesWhatIsMissing_data();
    void makeFoldersMakesWhatIsMissing();
    void othersMayRead_data();
    void othersMayRead();
#ifndef Q_OS_WIN
    void whoMayWrite_data();
    void whoMayWrite();
#endif
    void everyFaultHasWords();
    void failuresAreWordedByTheirOperation();
    void aFileHeldForAMomentIsTriedAgain_data();
    void aFileHeldForAMomentIsTriedAgain();

private:
    NativePath at(const QString &name) const
    {
        return nativePath(m_dir->filePath(name));
    }
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(m_dir->filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }
#ifndef Q_OS_WIN
    void link(const QString &target, const QString &name) const
    {
        QCOMPARE(::symlink(QFile::encodeName(target).constData(), at(name).constData()), 0);
    }
#endif

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFileSystem::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    write(QStringLiteral("ten"), "0123456789");
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
#ifndef Q_OS_WIN
    QCOMPARE(::mkfifo(at(QStringLiteral("pipe")).constData(), 0600), 0);
    link(QStringLiteral("ten"), QStringLiteral("to-ten"));
    link(QStringLiteral("nowhere"), QStringLiteral("dangling"));
#endif
}

void TestFileSystem::readRegularFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("whole") << "ten" << qint64(10) << Fault::None << QByteArray("0123456789");
    QTest::newRow("over the bound keeps the head") << "ten" << qint64(4) << Fault::TooLarge << QByteArray("0123");
#ifndef Q_OS_WIN
    QTest::newRow("through a link") << "to-ten" << qint64(100) << Fault::None << QByteArray("0123456789");
    QTest::newRow("dangling link") << "dangling" << qint64(100) << Fault::Missing << QByteArray();
#endif
    QTest::newRow("missing") << "none" << qint64(100) << Fault::Missing << QByteArray();
    QTest::newRow("folder") << "folder" << qint64(100) << Fault::IsFolder << QByteArray();
#ifndef Q_OS_WIN
    // A pipe with no writer would hold a blocking read for ever.
    QTest::newRow("pipe") << "pipe" << qint64(100) << Fault::NotRegular << QByteArray();
#endif
}

void TestFileSystem::readRegularFile()
{
    QFETCH(QString, name);
    QFETCH(qint64, limit);
    QFETCH(Fault, fault);
    QFETCH(QByteArray, bytes);
    QByteArray got = "stale";
    QCOMPARE(Os::readRegularFile(at(name), limit, got).fault(), fault);
    QCOMPARE(got, bytes);
}

#ifndef Q_OS_WIN
void TestFileSystem::linksAreRefusedOrFollowedAsAsked()
{
    QCOMPARE(openFile(at(QStringLiteral("to-ten")), {}).status.fault(), Fault::Link);
    Result<File> followed = openFile(at(QStringLiteral("to-ten")), { Access::Read, Create::Never, Links::Follow });
    QVERIFY(followed.ok());
    QByteArray bytes;
    QCOMPARE(followed.value.readAll(9, bytes).fault(), Fault::TooLarge);
    QVERIFY(bytes.isEmpty());
    QCOMPARE(linkInfo(at(QStringLiteral("to-ten"))).value.kind, Kind::Link);
    QCOMPARE(info(at(QStringLiteral("to-ten"))).value.size, qint64(10));
    QCOMPARE(info(at(QStringLiteral("none"))).value.kind, Kind::Missing);
}

void TestFileSystem::exclusiveCreationNeverFollowsALink()
{
    const Result<File> made = openFile(at(QStringLiteral("dangling")), { Access::Write, Create::Exclusive });
    QCOMPARE(made.status.fault(), Fault::Exists);
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("nowhere"))));
}
#endif

void TestFileSystem::twoOpensOfOneFileExcludeEachOther()
{
    Result<File> first = openFile(at(QStringLiteral("ten")), { Access::ReadWrite });
    Result<File> second = openFile(at(QStringLiteral("ten")), { Access::ReadWrite });
    QVERIFY(first.ok() && second.ok());
    QVERIFY(first.value.lock(0).ok());
    QCOMPARE(second.value.lock(0).fault(), Fault::Busy);
    QVERIFY(first.value.close().ok());
    QVERIFY(second.value.lock(0).ok());
}

#ifndef Q_OS_WIN
void TestFileSystem::linkChains_data()
{
    QTest::addColumn<QStringList>("links"); // pairs: target, name
    QTest::addColumn<QString>("start");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("end");
    QTest::newRow("no link") << QStringList() << "ten" << Fault::None << "ten";
    QTest::newRow("relative chain") << QStringList { "to-ten", "a", "a", "b" } << "b" << Fault::None << "ten";
    QTest::newRow("into a folder") << QStringList { "folder/x", "c" } << "c" << Fault::None << "folder/x";
    QTest::newRow("circle") << QStringList { "d", "e", "e", "d" } << "d" << Fault::Link << "";
}

void TestFileSystem::linkChains()
{
    QFETCH(QStringList, links);
    QFETCH(QString, start);
    QFETCH(Fault, fault);
    QFETCH(QString, end);
    for (qsizetype i = 0; i + 1 < links.size(); i += 2)
        link(links[i], links[i + 1]);
    const Result<LinkEnd> got = endOfLinks(at(start));
    QCOMPARE(got.status.fault(), fault);
    if (got.ok())
        QCOMPARE(got.value.path, at(end));
}
#endif

void TestFileSystem::folderWalkSeesLinksAsLinks()
{
#ifndef Q_OS_WIN
    link(QStringLiteral("folder"), QStringLiteral("to-folder"));
#endif
    const Result<Folder> top = Folder::open(nativePath(m_dir->path()));
    QVERIFY(top.ok());
    const Result<QList<Folder::Entry>> entries = top.value.entries();
    QVERIFY(entries.ok());
    QMap<QByteArray, Kind> kinds;
    for (const Folder::Entry &e : entries.value)
        kinds.insert(e.name, e.kind);
#ifdef Q_OS_WIN
    const QMap<QByteArray, Kind> expected { { "ten", Kind::Regular }, { "folder", Kind::Folder } };
#else
    const QMap<QByteArray, Kind> expected { { "ten", Kind::Regular }, { "folder", Kind::Folder },
        { "pipe", Kind::Special }, { "to-ten", Kind::Link }, { "dangling", Kind::Link }, { "to-folder", Kind::Link } };
#endif
    QCOMPARE(kinds, expected);
    QVERIFY(top.value.openFolder("folder").ok());
    QVERIFY(!top.value.openFolder("ten").ok());
#ifndef Q_OS_WIN
    QVERIFY(!top.value.openFolder("to-folder").ok());
#endif
}

void TestFileSystem::appendWritesEveryPieceInOrder()
{
    Result<File> out = openFile(at(QStringLiteral("new")), { Access::Write, Create::Exclusive });
    QVERIFY(out.ok());
    const QByteArray big(300000, 'x');
    QVERIFY(out.value.append({ "1\r\n", QByteArrayView(), big, "\r\n" }).ok());
    QVERIFY(out.value.flush().ok());
    QVERIFY(out.value.close().ok());
    QByteArray bytes;
    QVERIFY(Os::readRegularFile(at(QStringLiteral("new")), 1 << 20, bytes).ok());
    QCOMPARE(bytes, "1\r\n" + big + "\r\n");
    // A read after a write still reads the file from its start.
    Result<File> both = openFile(at(QStringLiteral("new")), { Access::ReadWrite });
    QVERIFY(both.ok());
    QVERIFY(both.value.append({ "2" }).ok());
    QVERIFY(both.value.readAll(1 << 20, bytes).ok());
    QCOMPARE(bytes, "2\r\n" + big + "\r\n");
}

void TestFileSystem::makeFoldersMakesWhatIsMissing_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QStringList>("made"); // the folders there afterwards; those it made have the permissions asked

    QTest::newRow("one level") << "new" << int(Fault::None) << QStringList { "new" };
    QTest::newRow("with its parents") << "a/b/c" << int(Fault::None) << QStringList { "a", "a/b", "a/b/c" };
    QTest::newRow("already there") << "folder" << int(Fault::None) << QStringList { "folder" };
    QTest::newRow("a file in the way") << "ten" << int(Fault::Exists) << QStringList();
    QTest::newRow("a file in the path") << "ten/sub" << int(Fault::NotFolder) << QStringList();
}

void TestFileSystem::makeFoldersMakesWhatIsMissing()
{
    QFETCH(QString, path);
    QFETCH(int, fault);
    QFETCH(QStringList, made);
    const Status s = makeFolders(at(path), 0700);
    QCOMPARE(int(s.fault()), fault);
    if (!s.ok()) {
        QCOMPARE(s.operation(), Operation::Create);
        return;
    }
    for (const QString &folder : made) {
        const Result<Info> i = linkInfo(at(folder));
        QCOMPARE(i.value.kind, Kind::Folder);
#ifndef Q_OS_WIN
        if (folder != QLatin1String("folder"))
            QCOMPARE(i.value.mode, 0700u);
#endif
    }
}

#ifdef Q_OS_WIN
namespace
{

QString sidText(PSID sid)
{
    LPWSTR text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text))
        return {};
    const QString s = QString::fromWCharArray(text);
    LocalFree(text);
    return s;
}

QString loginSidText()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    BYTE buf[512];
    DWORD size = 0;
    const bool got = GetTokenInformation(token, TokenUser, buf, sizeof buf, &size);
    CloseHandle(token);
    return got ? sidText(reinterpret_cast<TOKEN_USER *>(buf)->User.Sid) : QString();
}

// The SIDs of the entries that let someone in, one per entry, as the folder's access list holds them.
QStringList allowedSids(const NativePath &folder)
{
    const std::wstring name = displayPath(folder).toStdWString();
    DWORD size = 0;
    GetFileSecurityW(name.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
    std::vector<BYTE> sd(size ? size : 1);
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    if (!GetFileSecurityW(name.c_str(), DACL_SECURITY_INFORMATION, sd.data(), size, &size)
        || !GetSecurityDescriptorDacl(sd.data(), &present, &dacl, &defaulted) || !present || !dacl)
        return { QStringLiteral("no access list") };
    QStringList sids;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void *ace = nullptr;
        if (GetAce(dacl, i, &ace) && static_cast<ACE_HEADER *>(ace)->AceType == ACCESS_ALLOWED_ACE_TYPE)
            sids << sidText(PSID(&static_cast<ACCESS_ALLOWED_ACE *>(ace)->SidStart));
    }
    return sids;
}

// Gives a folder the access list an SDDL string describes ("" for none at all: everyone may do anything).
bool setAccessList(const NativePath &folder, const QString &sddl)
{
    const std::wstring name = displayPath(folder).toStdWString();
    if (sddl.isEmpty()) {
        SECURITY_DESCRIPTOR sd;
        return InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION)
            && SetSecurityDescriptorDacl(&sd, TRUE, nullptr, FALSE)
            && SetFileSecurityW(name.c_str(), DACL_SECURITY_INFORMATION, &sd);
    }
    PSECURITY_DESCRIPTOR sd = nullptr;
    QString text = sddl;
    text.replace(QStringLiteral("ME"), loginSidText());
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
            reinterpret_cast<LPCWSTR>(text.utf16()), SDDL_REVISION_1, &sd, nullptr))
        return false;
    const bool set = SetFileSecurityW(name.c_str(), DACL_SECURITY_INFORMATION, sd);
    LocalFree(sd);
    return set;
}

} // namespace
#endif

// Whether another login of the computer may read a folder: a report of minors is written
// where it may not, or the one writing it is told so.
void TestFileSystem::othersMayRead_data()
{
    QTest::addColumn<QString>("how"); // what is done to the folder, or what is asked of
    QTest::addColumn<int>("answer"); // 0 no one else, 1 others may, -1 Fault::Missing
    QTest::addColumn<QString>("with"); // its mode, its access list, the mask it is made under

#ifndef Q_OS_WIN
    QTest::newRow("0700") << "chmod" << 0 << "700";
    QTest::newRow("0750: the group may read") << "chmod" << 1 << "750";
    QTest::newRow("0755") << "chmod" << 1 << "755";
    QTest::newRow("0705: everyone may read") << "chmod" << 1 << "705";
    QTest::newRow("0711: everyone may enter") << "chmod" << 1 << "711";
    QTest::newRow("0700, another login's") << "chown" << 1 << "700";
    QTest::newRow("a link to a folder of 0700") << "link" << 1 << "700";
    QTest::newRow("made private under umask 000") << "made" << 0 << "000";
    QTest::newRow("made private under umask 022") << "made" << 0 << "022";
    QTest::newRow("a name the system will not look up") << "too long" << 1 << "";
#else
    QTest::newRow("made private") << "made" << 0 << "";
    QTest::newRow("everyone may read") << "acl" << 1 << "D:P(A;OICI;FA;;;ME)(A;OICI;0x1200a9;;;WD)";
    QTest::newRow("no access list at all") << "acl" << 1 << "";
    QTest::newRow("the login, the system and the Administrators")
        << "acl" << 0 << "D:P(A;OICI;FA;;;ME)(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
    QTest::newRow("the login's Documents") << "documents" << 0 << "";
#endif
    QTest::newRow("a file") << "file" << 1 << "";
    QTest::newRow("missing") << "missing" << -1 << "";
}

void TestFileSystem::othersMayRead()
{
    QFETCH(QString, how);
    QFETCH(QString, with);
    QFETCH(int, answer);
    const NativePath folder = at(QStringLiteral("folder"));
    QList<NativePath> asked { folder };
#ifndef Q_OS_WIN
    const mode_t mode = mode_t(with.toUInt(nullptr, 8));
    if (how == QLatin1String("chmod") || how == QLatin1String("chown") || how == QLatin1String("link"))
        QCOMPARE(::chmod(folder.constData(), mode), 0);
    if (how == QLatin1String("chown"))
        QCOMPARE(::chown(folder.constData(), Nobody, NoGroup), 0);
    if (how == QLatin1String("link")) {
        link(QStringLiteral("folder"), QStringLiteral("to-folder"));
        asked = { at(QStringLiteral("to-folder")) };
    }
#else
    if (how == QLatin1String("acl"))
        QVERIFY(setAccessList(folder, with));
    if (how == QLatin1String("documents"))
        asked = { nativePath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) };
#endif
    if (how == QLatin1String("made")) {
        // A report's folder with the one above it, and the private folder it writes in first.
#ifndef Q_OS_WIN
        const mode_t mask = ::umask(mode);
#endif
        const Status made = makeFolders(at(QStringLiteral("отчёты/осень")), 0700);
        const Result<NativePath> staging = makePrivateFolder(at(QStringLiteral("отчёты/осень/.staging-")));
#ifndef Q_OS_WIN
        ::umask(mask);
#endif
        QVERIFY(made.ok());
        QVERIFY(staging.ok());
        asked = { at(QStringLiteral("отчёты")), at(QStringLiteral("отчёты/осень")), staging.value };
    }
    if (how == QLatin1String("file"))
        asked = { at(QStringLiteral("ten")) };
    if (how == QLatin1String("missing"))
        asked = { at(QStringLiteral("none")) };
    if (how == QLatin1String("too long"))
        asked = { at(QString(300, QLatin1Char('x'))) };

    for (const NativePath &path : asked) {
        const Result<bool> r = Os::othersMayRead(path);
        if (answer < 0) {
            QCOMPARE(r.status.fault(), Fault::Missing);
            continue;
        }
        QVERIFY2(r.ok(), qPrintable(displayPath(path) + QLatin1Char(' ') + r.status.text()));
        QVERIFY2(r.value == (answer == 1), qPrintable(displayPath(path)));
#ifdef Q_OS_WIN
        // A folder made private lets in its login alone, by one entry (Wine adds the system
        // account's, which it makes up from the folder's Unix mode).
        if (how == QLatin1String("made")) {
            QStringList sids = allowedSids(path);
            QCOMPARE(sids.count(loginSidText()), 1);
            sids.removeAll(loginSidText());
            sids.removeAll(QStringLiteral("S-1-5-18"));
            QCOMPARE(sids, QStringList());
        }
#endif
    }
}

#ifndef Q_OS_WIN
// Whether another login may write a file, by the mode bits and the access list,
// as the kernel judges it. Nobody's only group is NoGroup.
void TestFileSystem::whoMayWrite_data()
{
    constexpr quint32 none = 0xffffffff;
    QTest::addColumn<quint64>("user");
    QTest::addColumn<quint64>("owner");
    QTest::addColumn<quint64>("group");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<bool>("may");
    const QByteArray noList;
    QTest::newRow("owner") << quint64(Nobody) << quint64(Nobody) << quint64(0) << 0644 << noList << true;
    QTest::newRow("owner, read-only") << quint64(Nobody) << quint64(Nobody) << quint64(0) << 0444 << noList << false;
    QTest::newRow("group may write") << quint64(Nobody) << quint64(0) << quint64(NoGroup) << 0664 << noList << true;
    QTest::newRow("group may read") << quint64(Nobody) << quint64(0) << quint64(NoGroup) << 0644 << noList << false;
    QTest::newRow("group denied though others may")
        << quint64(Nobody) << quint64(0) << quint64(NoGroup) << 0646 << noList << false;
    QTest::newRow("others may") << quint64(Nobody) << quint64(0) << quint64(SomeGroup) << 0646 << noList << true;
    QTest::newRow("root") << quint64(0) << quint64(Nobody) << quint64(NoGroup) << 0400 << noList << true;
    QTest::newRow("named user, limited by the mask") << quint64(Nobody) << quint64(0) << quint64(SomeGroup) << 0640
                                                     << accessList({ { 0x01, 6, none }, { 0x02, 6, Nobody },
                                                            { 0x04, 4, none }, { 0x10, 4, none }, { 0x20, 0, none } })
                                                     << false;
    QTest::newRow("named user") << quint64(Nobody) << quint64(0) << quint64(SomeGroup) << 0660
                                << accessList({ { 0x01, 6, none }, { 0x02, 6, Nobody }, { 0x04, 4, none },
                                       { 0x10, 6, none }, { 0x20, 0, none } })
                                << true;
    QTest::newRow("named group") << quint64(Nobody) << quint64(0) << quint64(SomeGroup) << 0660
                                 << accessList({ { 0x01, 6, none }, { 0x04, 4, none }, { 0x08, 6, NoGroup },
                                        { 0x10, 6, none }, { 0x20, 0, none } })
                                 << true;
    QTest::newRow("owning group denies, a named group grants")
        << quint64(Nobody) << quint64(0) << quint64(NoGroup) << 0660
        << accessList(
               { { 0x01, 6, none }, { 0x04, 4, none }, { 0x08, 6, NoGroup }, { 0x10, 6, none }, { 0x20, 0, none } })
        << true;
    QTest::newRow("a member denied though others may")
        << quint64(Nobody) << quint64(0) << quint64(NoGroup) << 0646
        << accessList(
               { { 0x01, 6, none }, { 0x04, 4, none }, { 0x08, 4, SomeGroup }, { 0x10, 6, none }, { 0x20, 6, none } })
        << false;
    QTest::newRow("owner's entry without write") << quint64(Nobody) << quint64(Nobody) << quint64(0) << 0460
                                                 << accessList({ { 0x01, 4, none }, { 0x04, 6, none },
                                                        { 0x08, 6, NoGroup }, { 0x10, 6, none }, { 0x20, 0, none } })
                                                 << false;
}

void TestFileSystem::whoMayWrite()
{
    QFETCH(quint64, user);
    QFETCH(quint64, owner);
    QFETCH(quint64, group);
    QFETCH(int, mode);
    QFETCH(QByteArray, list);
    QFETCH(bool, may);
    const NativePath file = at(QStringLiteral("ten"));
    if (!list.isEmpty())
        QCOMPARE(::setxattr(file.constData(), "system.posix_acl_access", list.constData(), size_t(list.size()), 0), 0);
    Info info = Os::info(file).value;
    info.user = owner;
    info.group = group;
    info.mode = quint32(mode);
    const Result<bool> got = userMayWrite(file, info, user);
    QVERIFY(got.ok());
    QCOMPARE(got.value, may);

    // A login the user database does not know cannot be judged where its groups matter.
    info.mode = 0646;
    QVERIFY(!userMayWrite(file, info, 4243).ok() || !list.isEmpty());
}
#endif

void TestFileSystem::everyFaultHasWords()
{
    QStringList seen;
    for (int f = int(Fault::Missing); f < int(Fault::Other); ++f) {
        const QString text = Status(Fault(f)).text();
        QVERIFY2(!text.isEmpty() && !text.startsWith(QStringLiteral("системная")), qPrintable(QString::number(f)));
        QVERIFY2(!seen.contains(text), qPrintable(text));
        seen << text;
    }
    QVERIFY(Status(Fault::Other, ENOSPC).text().contains(QString::number(ENOSPC)));
}

void TestFileSystem::failuresAreWordedByTheirOperation()
{
    QByteArray bytes;
    const Status read = Os::readRegularFile(at(QStringLiteral("missing")), 100, bytes);
    QCOMPARE(read.fault(), Fault::Missing);
    QCOMPARE(read.operation(), Operation::Read);
    QVERIFY2(!read.text().contains(QStringLiteral("запис")), qPrintable(read.text()));

    const Status listed = folderNames(at(QStringLiteral("missing"))).status;
    QCOMPARE(listed.operation(), Operation::List);
    QVERIFY2(listed.text().contains(QStringLiteral("папки нет")), qPrintable(listed.text()));

    const Status written = openFile(at(QStringLiteral("missing/new")), { Access::Write, Create::Exclusive }).status;
    QCOMPARE(written.operation(), Operation::Write);
    QVERIFY2(written.text().contains(QStringLiteral("записи")), qPrintable(written.text()));
}

namespace
{

// A call of the system's that finds the file held by another program for its
// first heldTimes calls, then does what the system does.
int heldTimes = 0;
int calls = 0;
int pauses = 0;

Status heldStatus()
{
#ifdef Q_OS_WIN
    return Status(Fault::Busy, 32); // ERROR_SHARING_VIOLATION
#else
    return Status(Fault::Busy, EAGAIN);
#endif
}

bool held()
{
    return ++calls <= heldTimes;
}

Status heldRename(const NativePath &from, const NativePath &to)
{
    return held() ? heldStatus() : System::systemCalls().rename(from, to);
}

Status heldUnlink(const NativePath &path)
{
    return held() ? heldStatus() : System::systemCalls().unlink(path);
}

Result<System::RawHandle> heldOpen(const NativePath &path, const OpenMode &mode)
{
    return held() ? Result<System::RawHandle>(heldStatus()) : System::systemCalls().open(path, mode);
}

Result<qint64> heldRead(System::RawHandle file, char *into, qint64 size, qint64 offset)
{
    return held() ? Result<qint64>(heldStatus()) : System::systemCalls().readAt(file, into, size, offset);
}

void countedSleep(int)
{
    ++pauses;
}

} // namespace

void TestFileSystem::aFileHeldForAMomentIsTriedAgain_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("times");
    for (const char *call : { "replace", "remove", "open", "read" }) {
        QTest::addRow("%s held 3 times", call) << QString::fromLatin1(call) << 3;
        QTest::addRow("%s held for good", call) << QString::fromLatin1(call) << 1000000;
    }
}

// On Windows an antivirus or an indexer holds a file open for a moment; the
// layer tries again for about a second, and then believes it. POSIX files are
// never held that way, and no failure is tried again.
void TestFileSystem::aFileHeldForAMomentIsTriedAgain()
{
    QFETCH(QString, call);
    QFETCH(int, times);
    write(QStringLiteral("new"), "new");
    heldTimes = times;
    calls = 0;
    pauses = 0;
    // Only the call under test is held.
    System::Calls &table = System::calls();
    table.sleep = countedSleep;
    if (call == QLatin1String("replace"))
        table.rename = heldRename;
    else if (call == QLatin1String("remove"))
        table.unlink = heldUnlink;
    else if (call == QLatin1String("open"))
        table.open = heldOpen;
    else
        table.readAt = heldRead;
    QByteArray bytes;
    Status s;
    if (call == QLatin1String("replace"))
        s = replace(at(QStringLiteral("new")), at(QStringLiteral("ten")));
    else if (call == QLatin1String("remove"))
        s = remove(at(QStringLiteral("ten")));
    else if (call == QLatin1String("open"))
        s = openFile(at(QStringLiteral("ten")), { Access::Read }).status;
    else
        s = Os::readRegularFile(at(QStringLiteral("ten")), 100, bytes);
    table = System::systemCalls();

#ifdef Q_OS_WIN
    const bool passes = times == 3;
    QCOMPARE(pauses, passes ? 3 : 100);
#else
    const bool passes = false;
    QCOMPARE(calls, 1);
    QCOMPARE(pauses, 0);
#endif
    QCOMPARE(s.ok(), passes);
    if (!passes)
        QCOMPARE(s.fault(), Fault::Busy);
    if (call == QLatin1String("read") && passes)
        QCOMPARE(bytes, QByteArray("0123456789"));
    if (call == QLatin1String("replace"))
        QCOMPARE(QFile(m_dir->filePath(QStringLiteral("ten"))).size(), passes ? 3 : 10);
}

QTEST_GUILESS_MAIN(TestFileSystem)
#include "tst_filesystem.moc"
