#include "InPlaceStep.h"
#include "StoreWorker.h"
#include "TempFileName.h"
#include "codec/Cp1251.h"
#include "flow/AnswerSheet.h"
#include "os/FileSystem.h"
#include "os/SystemCalls.h"
#include "results/ResultRecord.h"
#include "results/ResultsFile.h"
#include "results/ResultsJournal.h"
#include "results/WorkerRecord.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <filesystem>
#include <thread>

// The cases that give files to other logins, make symbolic links, pipes or
// access lists, or limit a process's resources run where POSIX has them.
#ifndef Q_OS_WIN
#include "PlantedJournal.h"

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

using namespace ResultsFile;

namespace
{

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return f.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

const QByteArray R = workerRecord("Pupil-A");
const QByteArray R2 = workerRecord("Pupil-B");
const QByteArray R3 = workerRecord("Pupil-C");

// A failure message names the file and the cause and is fit for an error box.
bool soundMessage(const QString &message, const QString &fileName)
{
    if (!message.contains(QFileInfo(fileName).absoluteFilePath()))
        return false;
    for (QChar c : message) {
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
    }
    return message.startsWith(QStringLiteral("Не удалось сохранить ответы"));
}

// A second hard name of a file.
bool hardLink(const QString &file, const QString &name)
{
    std::error_code error;
    std::filesystem::create_hard_link(
        QFileInfo(file).filesystemFilePath(), QFileInfo(name).filesystemFilePath(), error);
    return !error;
}

// Another writer holding the lock of a results file, in this process (a lock
// of an open file conflicts within one process too), until it goes.
class HeldLock
{
public:
    explicit HeldLock(const QString &lockFile)
    {
#ifdef Q_OS_WIN
        Os::Result<Os::File> f
            = Os::openFile(Os::nativePath(lockFile), { Os::Access::ReadWrite, Os::Create::IfMissing });
        m_held = f.ok() && f.value.lock(0).ok();
        m_file = std::move(f.value);
#else
        m_fd = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT, 0666);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        m_held = m_fd >= 0 && ::fcntl(m_fd, F_OFD_SETLK, &lock) == 0;
#endif
    }
    HeldLock(const HeldLock &) = delete;
    HeldLock &operator=(const HeldLock &) = delete;
    ~HeldLock()
    {
        release();
    }
    bool held() const
    {
        return m_held;
    }
    void release()
    {
#ifdef Q_OS_WIN
        m_file.close();
#else
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
#endif
        m_held = false;
    }

private:
    bool m_held = false;
#ifdef Q_OS_WIN
    Os::File m_file;
#else
    int m_fd = -1;
#endif
};

// What a file holds and who may do what with it, as the system tells it
// (following links); all empty for a name that is not there.
struct FileState {
    QByteArray bytes;
    quint32 mode = 0;
    quint64 uid = 0;
    quint64 gid = 0;
    bool operator==(const FileState &o) const
    {
        return bytes == o.bytes && mode == o.mode && uid == o.uid && gid == o.gid;
    }
};

FileState stateOf(const QString &path)
{
    FileState s;
    const Os::Result<Os::Info> info = Os::info(Os::nativePath(path));
    if (!info.ok() || info.value.kind == Os::Kind::Missing)
        return s;
    s.bytes = readBytes(path);
    s.mode = info.value.mode;
    s.uid = info.value.user;
    s.gid = info.value.group;
    return s;
}

// Every file under the folder whose name ends so, as paths inside it.
QStringList filesEndingWith(const QString &folder, const QString &end)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (f.endsWith(end))
            found << QDir(folder).relativeFilePath(f);
    }
    return found;
}

#ifndef Q_OS_WIN
// Runs the function in a child process; returns the StoreResult's error text
// (empty on success) read back through a pipe.
template <typename F> QString inChild(F &&body)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return QStringLiteral("<pipe failed>");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const StoreResult r = body();
        const QByteArray out = r.ok ? QByteArray() : r.error.toUtf8() + (r.error.isEmpty() ? "<empty error>" : "");
        if (::write(fds[1], out.constData(), size_t(out.size())) != out.size())
            ::_exit(3);
        ::_exit(r.ok ? 0 : 1);
    }
    ::close(fds[1]);
    QByteArray got;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        got.append(buf, n);
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return QStringLiteral("<child died>");
    return QString::fromUtf8(got);
}

// A POSIX access list in the form the system stores it as an extended
// attribute: version 2, then (tag, permissions, id) for each entry.
QByteArray attribute(const QString &path, const char *name)
{
    char buf[1024];
    const ssize_t n = ::getxattr(QFile::encodeName(path).constData(), name, buf, sizeof buf);
    return n < 0 ? QByteArray() : QByteArray(buf, n);
}

// The ids of the unprivileged user and group the tests switch to.
constexpr uid_t nobody = Nobody;
constexpr gid_t nogroup = NoGroup;

// Becomes the unprivileged user in a child process; false if that is not possible.
bool becomeNobody()
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(nogroup) == 0 && ::setuid(nobody) == 0;
}

QString linkText(const QString &path)
{
    char buf[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buf, sizeof buf);
    return n < 0 ? QStringLiteral("<not a link>") : QFile::decodeName(QByteArray(buf, n));
}
#endif

// A row of a table given twice, once for a file replaced by a new copy and
// once for one rewritten in place (a file with a second hard name).
struct BothWays {
    QTestData &replaced;
    QTestData &inPlace;
    template <typename T> BothWays &operator<<(const T &value)
    {
        replaced << value;
        inPlace << value;
        return *this;
    }
};

} // namespace

class TestResultsFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir *m_dir = nullptr;
    QString m_file;
    QStringList m_otherNames; // names a test made beside the results file, kept by checkNoStrayFiles
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Only the results file, its lock file and the test's own other names may remain in the folder.
    void checkNoStrayFiles();
#ifndef Q_OS_WIN
    // Folders and symbolic links under the test folder: "link=target", a target
    // starting with "@/" standing for the test folder's absolute path.
    void makeTree(const QStringList &folders, const QStringList &links);
#endif

private slots:
    void init();
    void cleanup();

    void createThenUpdate();
    void existingFile_data();
    void existingFile();
    void parseCounter_data();
    void parseCounter();
    void nameOnDisk();
    void unusablePlace_data();
    void unusablePlace();
    void temporaryFileOfKilledStore();
    void recordWithLineBreakRefused();
    void readOnlyFileRespected();
#ifndef Q_OS_WIN
    void writeFails_data();
    void writeFails();
    void tooManyOpenFiles();
#endif
    void busyLockGivesUp();
    void fileHeldForAMoment_data();
    void fileHeldForAMoment();
    void killedLockHolderLeavesNoLock();
    void storesFromThreads();
#ifndef Q_OS_WIN
    void lockFileOfAnotherUser();
    void linkedFile_data();
    void linkedFile();
    void brokenLink_data();
    void brokenLink();
    void ownerAndModeKept_data();
    void ownerAndModeKept();
    void sharedFile_data();
    void sharedFile();
    void twoLoginsInTurn_data();
    void twoLoginsInTurn();
#endif
    void inPlaceCutShort_data();
    void inPlaceCutShort();
    void leftoverJournal_data();
    void leftoverJournal();
#ifndef Q_OS_WIN
    void forgedJournal_data();
    void forgedJournal();
    void journalOfAnUnknownLoginKept();
    void strangersLinkNotFollowed();
#endif
    void plantedName_data();
    void plantedName();
#ifndef Q_OS_WIN
    void plantedTemporary_data();
    void plantedTemporary();
#endif
    void notARegularFile_data();
    void notARegularFile();
#ifndef Q_OS_WIN
    void accessListKept_data();
    void accessListKept();
#endif
};

void TestResultsFile::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_file = path(QStringLiteral("730.14c"));
    m_otherNames.clear();
}

void TestResultsFile::cleanup()
{
    delete m_dir;
    m_dir = nullptr;
}

void TestResultsFile::checkNoStrayFiles()
{
    const QStringList names
        = QDir(m_dir->path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &n : names)
        QVERIFY2(n == QFileInfo(m_file).fileName() || n == QFileInfo(lockFileName(m_file)).fileName()
                || m_otherNames.contains(n),
            qPrintable(n));
}

#ifndef Q_OS_WIN
void TestResultsFile::makeTree(const QStringList &folders, const QStringList &links)
{
    for (const QString &f : folders)
        QVERIFY(QDir(m_dir->path()).mkpath(f));
    for (const QString &l : links) {
        const qsizetype eq = l.indexOf('=');
        QString target = l.mid(eq + 1);
        if (target.startsWith(QLatin1String("@/")))
            target = m_dir->path() + target.mid(1);
        QVERIFY2(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path(l.left(eq))).constData()) == 0,
            qPrintable(l));
    }
}
#endif

void TestResultsFile::createThenUpdate()
{
    StoreResult r = StoreRecord(m_file, R);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.counter, 1);
    QCOMPARE(readBytes(m_file), "1\r\n" + R + "\r\n");

    r = StoreRecord(m_file, R2);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.counter, 2);
    QCOMPARE(readBytes(m_file), "2\r\n" + R + "\r\n" + R2 + "\r\n");
    checkNoStrayFiles();
    // Neither helper file can be taken for a results file.
    QVERIFY(!lockFileName(m_file).endsWith(QLatin1String(".14c")));
    QVERIFY(!tempFileName(m_file).endsWith(QLatin1String(".14c")));
    // Writers logged in as other users must be able to take the lock too.
    QCOMPARE(QFileInfo(lockFileName(m_file)).permissions() & 0x0666, QFileDevice::Permissions(0x0666));
}

// Existing files, sound and broken. "after" empty: the store must fail with a
// message containing "cause" and leave the file as it was.
void TestResultsFile::existingFile_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("cause");
    const QByteArray x = "\r\n" + R + "\r\n";
    const QString notNumber = QStringLiteral("это не число");
    const QString tooLarge = QStringLiteral("выходит за допустимые пределы");
    auto row = [](const char *name) {
        return BothWays { QTest::newRow(name) << false, QTest::addRow("%s, in place", name) << true };
    };

    row("41 and two spaces") << QByteArray("41  \r\nA\r\n") << QByteArray("42\r\nA") + x << QString();
    row("leading spaces and plus") << QByteArray("  +7\r\n") << QByteArray("8") + x << QString();
    row("tab and trailing controls") << QByteArray("\t 7\t\x01\r\n") << QByteArray("8") + x << QString();
    row("leading zeros") << QByteArray("0009\r\n") << QByteArray("10") + x << QString();
    row("negative") << QByteArray("-5\r\nA\r\n") << QByteArray("-4\r\nA") + x << QString();
    row("lowest") << QByteArray("-2147483648\r\n") << QByteArray("-2147483647") + x << QString();
    row("highest that can grow") << QByteArray("2147483646\r\n") << QByteArray("2147483647") + x << QString();
    row("counter alone, no break") << QByteArray("5") << QByteArray("6") + x << QString();
    row("lone LF") << QByteArray("2\nA\nB\n") << QByteArray("3\r\nA\r\nB") + x << QString();
    row("lone CR") << QByteArray("2\rA\rB\r") << QByteArray("3\r\nA\r\nB") + x << QString();
    row("mixed, last line unended") << QByteArray("3\rA\nB\r\nC") << QByteArray("4\r\nA\r\nB\r\nC") + x << QString();
    row("empty lines kept") << QByteArray("3\n\nA\r\r\n") << QByteArray("4\r\n\r\nA\r\n") + x << QString();
    row("LF CR after counter") << QByteArray("1\n\rA\r\n") << QByteArray("2\r\n\r\nA") + x << QString();
    row("binary after a counter") << QByteArray("1\r\n\0\x01\xff\r\x02", 8)
                                  << QByteArray("2\r\n\0\x01\xff\r\n\x02", 9) + x << QString();

    row("empty file") << QByteArray() << QByteArray() << QStringLiteral("файл пуст");
    row("letters") << QByteArray("abc\r\n") + R + "\r\n" << QByteArray() << notNumber;
    row("letters after digits") << QByteArray("12a\r\n") << QByteArray() << notNumber;
    row("two numbers") << QByteArray("1 2\r\n") << QByteArray() << notNumber;
    row("hexadecimal") << QByteArray("0x10\r\n") << QByteArray() << notNumber;
    row("exponent") << QByteArray("1e3\r\n") << QByteArray() << notNumber;
    row("sign alone") << QByteArray("-\r\n") << QByteArray() << notNumber;
    row("counter line empty") << QByteArray("\r\n1\r\n") << QByteArray() << notNumber;
    row("blanks only") << QByteArray("   \r\n") << QByteArray() << notNumber;
    row("byte order mark") << QByteArray("\xEF\xBB\xBF"
                                         "1\r\n")
                           << QByteArray() << notNumber;
    row("Cyrillic counter") << Cp1251::fromUnicode(QStringLiteral("пять\r\n")) << QByteArray() << notNumber;
    row("highest") << QByteArray("2147483647\r\n") << QByteArray() << tooLarge;
    row("above 32 bits") << QByteArray("2147483648\r\n") << QByteArray() << tooLarge;
    row("below 32 bits") << QByteArray("-2147483649\r\n") << QByteArray() << tooLarge;
    row("forty digits, mixed breaks") << QByteArray(40, '9') + "\rA\nB\r\n" << QByteArray() << tooLarge;
    QByteArray binary("\x7f"
                      "ELF\x02\x01\x01");
    for (int i = 0; i < 4096; ++i)
        binary += char((i * 7919 + 13) % 256);
    row("binary file") << binary << QByteArray() << notNumber;
    row("NUL first") << QByteArray("\0"
                                   "12\r\n",
        5) << QByteArray()
                     << notNumber;
    row("megabyte first line") << QByteArray(1 << 20, '7') << QByteArray() << tooLarge;
}

void TestResultsFile::existingFile()
{
    QFETCH(bool, inPlace);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QString, cause);
    writeBytes(m_file, before);
    const QString second = path(QStringLiteral("second name"));
    if (inPlace) {
        QVERIFY(hardLink(m_file, second));
        m_otherNames << QFileInfo(second).fileName();
    }
    // As a writer killed in mid-store would have left it.
    writeBytes(tempFileName(m_file), "stale");

    const StoreResult r = StoreRecord(m_file, R);
    if (!after.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(readBytes(m_file), after);
        QCOMPARE(r.counter, after.left(after.indexOf('\r')).toInt());
    } else {
        QVERIFY(!r.ok);
        QCOMPARE(r.counter, 0);
        QVERIFY2(r.error.contains(cause), qPrintable(r.error));
        QVERIFY2(soundMessage(r.error, m_file), qPrintable(r.error));
        QVERIFY(r.error.size() < 400);
        QCOMPARE(readBytes(m_file), before);
        checkNoStrayFiles();
        // Once the counter line is mended the next store goes through.
        writeBytes(m_file, "3\r\n");
        const StoreResult again = StoreRecord(m_file, R);
        QVERIFY2(again.ok, qPrintable(again.error));
        QCOMPARE(readBytes(m_file), "4\r\n" + R + "\r\n");
    }
    if (inPlace) {
        // Still one file under both names.
        QVERIFY(stateOf(second) == stateOf(m_file));
        QVERIFY(QFile::remove(second));
    }
    checkNoStrayFiles();
}

void TestResultsFile::parseCounter_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << QByteArray("41") << true << 41;
    QTest::newRow("blanks around") << QByteArray("  41 \t\x1f") << true << 41;
    QTest::newRow("minus zero") << QByteArray("-0") << true << 0;
    QTest::newRow("highest") << QByteArray("2147483647") << true << INT_MAX;
    QTest::newRow("lowest") << QByteArray("-2147483648") << true << INT_MIN;
    QTest::newRow("too high") << QByteArray("2147483648") << false << 0;
    QTest::newRow("sign then blank") << QByteArray("+ 5") << false << 0;
    QTest::newRow("two signs") << QByteArray("--5") << false << 0;
    QTest::newRow("empty") << QByteArray() << false << 0;
}

void TestResultsFile::parseCounter()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const std::optional<qint32> got = ResultsFile::parseCounter(line);
    QCOMPARE(got.has_value(), valid);
    if (valid)
        QCOMPARE(*got, value);
}

void TestResultsFile::nameOnDisk()
{
    // A relative name is taken from the working directory; the Windows-1251
    // name is spelled in UTF-8 on disk.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    AnswerSheet sheet;
    sheet.SavePrefix = Cp1251::fromUnicode(QStringLiteral("Школа"));
    sheet.ClassNumber = "11";
    sheet.StreamCode = "7";
    const StoreResult r = StoreRecord(Cp1251::fileName(ResultRecord::ResultsFileName(sheet)), R);
    sheet.SavePrefix.clear();
    sheet.ClassNumber = "7";
    sheet.StreamCode = "3";
    const StoreResult plain = StoreRecord(Cp1251::fileName(ResultRecord::ResultsFileName(sheet)), R2);
    QVERIFY(QDir::setCurrent(before));
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY2(plain.ok, qPrintable(plain.error));

#ifndef Q_OS_WIN
    const QByteArray utf8 = QFile::encodeName(m_dir->path()) + "/" + QStringLiteral("Школа1170.14c").toUtf8();
    const int fd = ::open(utf8.constData(), O_RDONLY);
    QVERIFY(fd >= 0);
    ::close(fd);
#endif
    QCOMPARE(readBytes(path(QStringLiteral("Школа1170.14c"))), "1\r\n" + R + "\r\n");
    QCOMPARE(readBytes(path(QStringLiteral("730.14c"))), "1\r\n" + R2 + "\r\n");
}

void TestResultsFile::unusablePlace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cause");
    QTest::newRow("no such folder") << QStringLiteral("нет папки/730.14c") << QStringLiteral("не существует");
    QTest::newRow("nested missing folders") << QStringLiteral("a/b/c/730.14c") << QStringLiteral("не существует");
    QTest::newRow("folder part is a file")
        << QStringLiteral("plain.txt/730.14c") << QStringLiteral("вместо папки стоит файл");
    QTest::newRow("results name is a folder") << QStringLiteral("dir.14c") << QStringLiteral("находится папка");
}

void TestResultsFile::unusablePlace()
{
    QFETCH(QString, name);
    QFETCH(QString, cause);
    writeBytes(path(QStringLiteral("plain.txt")), "notes");
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("dir.14c")));
    const QString file = path(name);

    const StoreResult r = StoreRecord(file, R);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(cause), qPrintable(r.error));
    QVERIFY2(soundMessage(r.error, file), qPrintable(r.error));
    QCOMPARE(readBytes(path(QStringLiteral("plain.txt"))), QByteArray("notes"));
    QVERIFY(QDir(path(QStringLiteral("dir.14c"))).isEmpty());
    QCOMPARE(filesEndingWith(m_dir->path(), QStringLiteral(".tmp")), QStringList());

    // The cause removed, the same name works.
    QFile::remove(path(QStringLiteral("plain.txt")));
    QDir(path(QStringLiteral("dir.14c"))).removeRecursively();
    QVERIFY(QDir(m_dir->path()).mkpath(QFileInfo(file).path()));
    const StoreResult again = StoreRecord(file, R);
    QVERIFY2(again.ok, qPrintable(again.error));
    QCOMPARE(readBytes(file), "1\r\n" + R + "\r\n");
}

void TestResultsFile::temporaryFileOfKilledStore()
{
    QVERIFY(StoreRecord(m_file, R).ok);
    const QByteArray good = readBytes(m_file);
    // A half-written temporary file of a killed writer is neither read nor kept.
    writeBytes(tempFileName(m_file), "9\r\nhalf a rec");
    // Files that only look like one are someone else's, and stay.
    for (const char *alike : { ".abcdefghijk.tmp", ".abcdefghijklm.tmp", ".ABCDEFGHIJKL.tmp", ".abcdefghijkl.tmpx" }) {
        m_otherNames << QFileInfo(m_file).fileName() + QLatin1String(alike);
        writeBytes(m_file + QLatin1String(alike), "someone else's");
    }
    const StoreResult r = StoreRecord(m_file, R2);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(readBytes(m_file), "2" + good.mid(1) + R2 + "\r\n");
    checkNoStrayFiles();
    for (const QString &alike : m_otherNames)
        QCOMPARE(readBytes(path(alike)), QByteArray("someone else's"));
}

void TestResultsFile::recordWithLineBreakRefused()
{
    QVERIFY(StoreRecord(m_file, R).ok);
    const QByteArray good = readBytes(m_file);
    for (const QByteArray &bad : { QByteArray("ab\ncd"), QByteArray("ab\rcd") }) {
        const StoreResult r = StoreRecord(m_file, bad);
        QVERIFY(!r.ok);
        QVERIFY2(soundMessage(r.error, m_file), qPrintable(r.error));
    }
    QCOMPARE(readBytes(m_file), good);
}

void TestResultsFile::readOnlyFileRespected()
{
    QVERIFY(StoreRecord(m_file, R).ok);
    const QByteArray good = readBytes(m_file);
    QVERIFY(QFile::setPermissions(m_file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const StoreResult r = StoreRecord(m_file, R2);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(QStringLiteral("только для чтения")), qPrintable(r.error));
    QVERIFY2(soundMessage(r.error, m_file), qPrintable(r.error));
    QCOMPARE(readBytes(m_file), good);
    checkNoStrayFiles();

    // Writable by its owner alone, as a file of another pupil's login is: stored, mode kept.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther;
    QVERIFY(QFile::setPermissions(m_file, ownerOnly));
    QVERIFY(StoreRecord(m_file, R2).ok);
    QCOMPARE(readBytes(m_file), "2" + good.mid(1) + R2 + "\r\n");
#ifdef Q_OS_WIN
    // Windows has the read-only attribute alone, and it stays off.
    QCOMPARE(stateOf(m_file).mode, quint32(0666));
#else
    QCOMPARE(stateOf(m_file).mode, quint32(0604));
#endif
}

#ifndef Q_OS_WIN
// The file system refuses the write at a given size (EFBIG through the file
// size limit, the one write failure a root test can bring about).
void TestResultsFile::writeFails_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("limit");
    const int existing = 3 + 5 * (R.size() + 2);
    QTest::newRow("new file, nothing fits") << 0 << 0;
    QTest::newRow("new file, counter only") << 0 << 3;
    QTest::newRow("new file, half the record") << 0 << 400;
    QTest::newRow("new file, all but the break") << 0 << 3 + int(R.size()) + 1;
    QTest::newRow("nothing fits") << 5 << 0;
    QTest::newRow("counter only") << 5 << 2;
    QTest::newRow("half the old records") << 5 << existing / 2;
    QTest::newRow("old records, not the new") << 5 << existing;
    QTest::newRow("all but one byte") << 5 << existing + int(R.size()) + 1;
}

void TestResultsFile::writeFails()
{
    QFETCH(int, records);
    QFETCH(int, limit);
    for (int i = 0; i < records; ++i)
        QVERIFY(StoreRecord(m_file, workerRecord("old-" + QByteArray::number(i))).ok);
    const bool existed = records > 0;
    const QByteArray before = readBytes(m_file);

    const QString error = inChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit rl { rlim_t(limit), rlim_t(limit) };
        ::setrlimit(RLIMIT_FSIZE, &rl);
        return StoreRecord(m_file, R);
    });
    QVERIFY2(error.contains(QStringLiteral("слишком велик")), qPrintable(error));
    QVERIFY2(soundMessage(error, m_file), qPrintable(error));
    QCOMPARE(QFile::exists(m_file), existed);
    if (existed)
        QCOMPARE(readBytes(m_file), before);
    checkNoStrayFiles();

    const StoreResult again = StoreRecord(m_file, R);
    QVERIFY2(again.ok, qPrintable(again.error));
    QCOMPARE(again.counter, records + 1);
    QVERIFY(readBytes(m_file).endsWith("\r\n" + R + "\r\n"));
}

void TestResultsFile::tooManyOpenFiles()
{
    QVERIFY(StoreRecord(m_file, R).ok);
    const QByteArray before = readBytes(m_file);
    const QString error = inChild([&] {
        // Room for the lock file and no more.
        const int probe = ::dup(0);
        ::close(probe);
        const rlimit rl { rlim_t(probe + 1), rlim_t(probe + 1) };
        ::setrlimit(RLIMIT_NOFILE, &rl);
        return StoreRecord(m_file, R2);
    });
    QVERIFY2(error.contains(QStringLiteral("открыто слишком много файлов")), qPrintable(error));
    QVERIFY2(soundMessage(error, m_file), qPrintable(error));
    QCOMPARE(readBytes(m_file), before);
    checkNoStrayFiles();
}

#endif

void TestResultsFile::busyLockGivesUp()
{
    QVERIFY(StoreRecord(m_file, R).ok);
    const QByteArray before = readBytes(m_file);
    // Another writer holds the lock.
    HeldLock holder(lockFileName(m_file));
    QVERIFY(holder.held());

    StoreOptions quick;
    quick.lockTimeoutMs = 100;
    const StoreResult r = StoreRecord(m_file, R2, quick);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(QStringLiteral("занят")), qPrintable(r.error));
    QVERIFY2(soundMessage(r.error, m_file), qPrintable(r.error));
    QCOMPARE(readBytes(m_file), before);

    holder.release();
    const StoreResult again = StoreRecord(m_file, R2, quick);
    QVERIFY2(again.ok, qPrintable(again.error));
    QCOMPARE(again.counter, 2);
}

namespace
{

// An antivirus or an indexer holding the file open for a moment: the system's
// call finds it held the first heldTimes times.
int heldTimes = 0;
int heldCalls = 0;

Os::Status heldStatus()
{
#ifdef Q_OS_WIN
    return Os::Status(Os::Fault::Busy, 32); // ERROR_SHARING_VIOLATION
#else
    return Os::Status(Os::Fault::Busy, EAGAIN);
#endif
}

Os::Status heldRename(const Os::NativePath &from, const Os::NativePath &to)
{
    return ++heldCalls <= heldTimes ? heldStatus() : Os::System::systemCalls().rename(from, to);
}

Os::Result<Os::System::RawHandle> heldOpen(const Os::NativePath &path, const Os::OpenMode &mode)
{
    // Only the results file itself is held, not its lock or its copy.
    if (Os::fileNameOf(path) == "730.14c" && ++heldCalls <= heldTimes)
        return heldStatus();
    return Os::System::systemCalls().open(path, mode);
}

void noPause(int) { }

} // namespace

void TestResultsFile::fileHeldForAMoment_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("its new copy cannot take its name") << "rename";
    QTest::newRow("it cannot be read") << "open";
}

// On Windows the store waits for the file to be let go and stores the record
// once; on POSIX, where no file is held that way, a failure is believed at
// once. Either way nothing is lost or doubled, and no copy is left behind.
void TestResultsFile::fileHeldForAMoment()
{
    QFETCH(QString, call);
    QVERIFY(StoreRecord(m_file, R).ok);
    heldTimes = 3;
    heldCalls = 0;
    Os::System::Calls &calls = Os::System::calls();
    calls.sleep = noPause;
    if (call == QLatin1String("rename"))
        calls.rename = heldRename;
    else
        calls.open = heldOpen;
    const StoreResult r = StoreRecord(m_file, R2);
    calls = Os::System::systemCalls();

#ifdef Q_OS_WIN
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(heldCalls, heldTimes + 1);
    QCOMPARE(readBytes(m_file), "2\r\n" + R + "\r\n" + R2 + "\r\n");
#else
    QVERIFY(!r.ok);
    QCOMPARE(heldCalls, 1);
    QVERIFY2(r.error.contains(QStringLiteral("занят другой программой")), qPrintable(r.error));
    QCOMPARE(readBytes(m_file), "1\r\n" + R + "\r\n");
#endif
    checkNoStrayFiles();
}

void TestResultsFile::killedLockHolderLeavesNoLock()
{
    QVERIFY(StoreRecord(m_file, R).ok);
    // Another program holds the lock until it is killed.
    StoreWorker holder;
    QVERIFY(holder.start({ QStringLiteral("--hold"), lockFileName(m_file) }));
    QByteArray said;
    QVERIFY(holder.readLine(said));
    QCOMPARE(said, QByteArray("locked"));

    StoreOptions quick;
    quick.lockTimeoutMs = 50;
    QVERIFY(!StoreRecord(m_file, R2, quick).ok);
    holder.kill();
    QVERIFY(!holder.succeeded());
    const StoreResult r = StoreRecord(m_file, R2, quick);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(readBytes(m_file), "2\r\n" + R + "\r\n" + R2 + "\r\n");
}

void TestResultsFile::storesFromThreads()
{
    constexpr int threads = 4;
    constexpr int each = 25;
    std::atomic<int> failures = 0;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            for (int i = 0; i < each; ++i) {
                if (!StoreRecord(m_file, workerRecord("t" + QByteArray::number(t) + "-" + QByteArray::number(i))).ok)
                    ++failures;
            }
        });
    }
    for (std::thread &th : pool)
        th.join();
    QCOMPARE(failures.load(), 0);
    const QList<QByteArray> lines = readBytes(m_file).split('\n');
    QCOMPARE(lines.size(), threads * each + 2);
    QCOMPARE(lines.first(), QByteArray::number(threads * each) + "\r");
    QSet<QByteArray> seen(lines.begin() + 1, lines.end() - 1);
    QCOMPARE(seen.size(), threads * each);
    for (int t = 0; t < threads; ++t) {
        for (int i = 0; i < each; ++i)
            QVERIFY(seen.contains(workerRecord("t" + QByteArray::number(t) + "-" + QByteArray::number(i)) + "\r"));
    }
}

#ifndef Q_OS_WIN
void TestResultsFile::lockFileOfAnotherUser()
{
    if (::geteuid() != 0)
        QSKIP("needs root to act as a second user");
    QVERIFY(StoreRecord(m_file, R).ok);
    // Pupils log in as different users; the lock file left by one of them may
    // not be writable by the next. The record must be stored all the same.
    QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0777) == 0);
    QVERIFY(::chmod(QFile::encodeName(lockFileName(m_file)).constData(), 0644) == 0);
    QVERIFY(::chown(QFile::encodeName(m_file).constData(), nobody, nogroup) == 0);
    const QString error = inChild([&] {
        if (!becomeNobody())
            return StoreResult { false, 0, QStringLiteral("<could not drop privileges>") };
        return StoreRecord(m_file, R2);
    });
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(readBytes(m_file), "2\r\n" + R + "\r\n" + R2 + "\r\n");
    QCOMPARE(stateOf(m_file).uid, quint64(nobody));
    checkNoStrayFiles();
}

// A results name that is a symbolic link: the file at the end of the chain gets
// the record, in its own folder and under its own lock; the links stay as they were.
void TestResultsFile::linkedFile_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QString>("name"); // what the program is given
    QTest::addColumn<QString>("real"); // where the records live
    QTest::addColumn<bool>("existed");

    const QStringList data { QStringLiteral("data") };
    QTest::newRow("relative link") << data << QStringList { "730.14c=data/real.14c" } << "730.14c"
                                   << "data/real.14c" << true;
    QTest::newRow("absolute link") << data << QStringList { "730.14c=@/data/real.14c" } << "730.14c"
                                   << "data/real.14c" << true;
    QTest::newRow("relative link up a folder")
        << QStringList { "data", "class" } << QStringList { "class/730.14c=../data/real.14c" } << "class/730.14c"
        << "data/real.14c" << true;
    QTest::newRow("chain of relative and absolute links")
        << QStringList { "data", "class" }
        << QStringList { "730.14c=class/first", "class/first=@/data/second", "data/second=real.14c" } << "730.14c"
        << "data/real.14c" << true;
    // ".." after a linked folder leads up from where that folder really is.
    QTest::newRow("relative link read through a linked folder")
        << QStringList { "deep/data" } << QStringList { "shortcut=deep/data", "deep/data/up.14c=../real.14c" }
        << "shortcut/up.14c"
        << "deep/real.14c" << true;
    QTest::newRow("link to a file not made yet") << data << QStringList { "730.14c=data/real.14c" } << "730.14c"
                                                 << "data/real.14c" << false;
    QTest::newRow("chain to a file not made yet")
        << data << QStringList { "730.14c=first", "first=data/real.14c" } << "730.14c"
        << "data/real.14c" << false;
}

void TestResultsFile::linkedFile()
{
    QFETCH(QStringList, folders);
    QFETCH(QStringList, links);
    QFETCH(QString, name);
    QFETCH(QString, real);
    QFETCH(bool, existed);
    makeTree(folders, links);
    QHash<QString, QString> targets;
    for (const QString &l : links)
        targets.insert(l.section('=', 0, 0), linkText(path(l.section('=', 0, 0))));
    const QByteArray old = "5\r\nOLD\r\n";
    if (existed) {
        writeBytes(path(real), old);
        QVERIFY(::chmod(QFile::encodeName(path(real)).constData(), 0640) == 0);
    }

    // A writer holding the lock beside the real file keeps a store through the link out.
    const int holder = ::open(QFile::encodeName(path(real) + ".lock").constData(), O_RDWR | O_CREAT, 0666);
    QVERIFY(holder >= 0);
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    QCOMPARE(::fcntl(holder, F_OFD_SETLK, &lock), 0);
    StoreOptions quick;
    quick.lockTimeoutMs = 50;
    const StoreResult busy = StoreRecord(path(name), R, quick);
    ::close(holder);
    QVERIFY(!busy.ok);
    QVERIFY2(busy.error.contains(QStringLiteral("занят")), qPrintable(busy.error));
    QCOMPARE(readBytes(path(real)), existed ? old : QByteArray("<unreadable>"));

    const StoreResult r = StoreRecord(path(name), R);
    QVERIFY2(r.ok, qPrintable(r.error));
    const QByteArray first = existed ? "6\r\nOLD\r\n" + R + "\r\n" : "1\r\n" + R + "\r\n";
    QCOMPARE(readBytes(path(real)), first);
    if (existed)
        QCOMPARE(stateOf(path(real)).mode, quint32(0640));
    for (auto it = targets.cbegin(); it != targets.cend(); ++it)
        QCOMPARE(linkText(path(it.key())), it.value());
    QCOMPARE(filesEndingWith(m_dir->path(), QStringLiteral(".lock")), QStringList { real + ".lock" });
    QCOMPARE(filesEndingWith(m_dir->path(), QStringLiteral(".tmp")), QStringList());

    // The real name and the link are one file.
    const StoreResult direct = StoreRecord(path(real), R2);
    QVERIFY2(direct.ok, qPrintable(direct.error));
    QCOMPARE(direct.counter, r.counter + 1);
    QCOMPARE(readBytes(path(name)), QByteArray::number(direct.counter) + first.mid(first.indexOf('\r')) + R2 + "\r\n");
}

// Links that lead to no place a file could be: the store fails and makes nothing.
void TestResultsFile::brokenLink_data()
{
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QString>("cause");
    QTest::newRow("into a missing folder")
        << QStringList { "730.14c=nowhere/real.14c" }
        << QStringLiteral(
               "символическая ссылка на «%1/nowhere/real.14c», и папка «%1/nowhere» не существует. Исправьте ссылку");
    QTest::newRow("to itself") << QStringList { "730.14c=730.14c" } << QStringLiteral("замкнута в круг");
    QTest::newRow("two links in a circle")
        << QStringList { "730.14c=b.14c", "b.14c=@/730.14c" } << QStringLiteral("замкнута в круг");
}

void TestResultsFile::brokenLink()
{
    QFETCH(QStringList, links);
    QFETCH(QString, cause);
    makeTree({}, links);
    const QStringList before = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

    const StoreResult r = StoreRecord(m_file, R);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(QString(cause).replace(QLatin1String("%1"), m_dir->path())), qPrintable(r.error));
    QVERIFY2(soundMessage(r.error, m_file), qPrintable(r.error));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), before);
    for (const QString &l : links)
        QCOMPARE(linkText(path(l.section('=', 0, 0))), l.section('=', 1).replace("@", m_dir->path()));
}

// The new copy of a file keeps its owner, group and mode, whatever the umask.
void TestResultsFile::ownerAndModeKept_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<uint>("uid");
    QTest::addColumn<uint>("gid");
    QTest::addColumn<bool>("viaLink");
    QTest::newRow("0640") << 0640 << 0u << 0u << false;
    QTest::newRow("0666") << 0666 << 0u << 0u << false;
    QTest::newRow("0600") << 0600 << 0u << 0u << false;
    QTest::newRow("0640 through a link") << 0640 << 0u << 0u << true;
    QTest::newRow("0666 through a link") << 0666 << 0u << 0u << true;
    QTest::newRow("set-group-id 2664") << 02664 << 0u << 0u << false;
    QTest::newRow("another user's 0644") << 0644 << uint(nobody) << uint(nogroup) << false;
    QTest::newRow("another user's 0660 through a link") << 0660 << uint(nobody) << uint(nogroup) << true;
    QTest::newRow("another group's 0664") << 0664 << 0u << uint(nogroup) << false;
}

void TestResultsFile::ownerAndModeKept()
{
    QFETCH(int, mode);
    QFETCH(uint, uid);
    QFETCH(uint, gid);
    QFETCH(bool, viaLink);
    if (::geteuid() != 0 && (uid != ::geteuid() || gid != ::getegid()))
        QSKIP("needs root to give a file to another user");
    const QString real = viaLink ? path(QStringLiteral("real.14c")) : m_file;
    if (viaLink)
        makeTree({}, { "730.14c=real.14c" });
    writeBytes(real, "1\r\n" + R + "\r\n");
    const QByteArray file = QFile::encodeName(real);
    QVERIFY(::chown(file.constData(), uid, gid) == 0);
    QVERIFY(::chmod(file.constData(), mode_t(mode)) == 0);

    const mode_t umask = ::umask(077);
    const StoreResult r = StoreRecord(m_file, R2);
    ::umask(umask);
    QVERIFY2(r.ok, qPrintable(r.error));
    const FileState after = stateOf(real);
    QCOMPARE(after.bytes, "2\r\n" + R + "\r\n" + R2 + "\r\n");
    QCOMPARE(after.mode, quint32(mode));
    QCOMPARE(after.uid, quint64(uid));
    QCOMPARE(after.gid, quint64(gid));
    if (viaLink)
        QCOMPARE(linkText(m_file), QStringLiteral("real.14c"));
}

// Files whose owner, group or other names a new copy could not keep: the
// record is written into the file where it is, so that it keeps them all.
// Only a file this user may not write at all is refused, and stays as it was.
void TestResultsFile::sharedFile_data()
{
    QTest::addColumn<bool>("asNobody"); // store as the unprivileged user
    QTest::addColumn<int>("mode");
    QTest::addColumn<uint>("uid");
    QTest::addColumn<uint>("gid");
    QTest::addColumn<bool>("hardLink");
    QTest::addColumn<QString>("cause"); // empty: stored
    QTest::newRow("another user's, writable by all") << true << 0666 << 0u << 0u << false << QString();
    QTest::newRow("another user's, writable by the group") << true << 0664 << 0u << uint(nogroup) << false << QString();
    QTest::newRow("own file, a group we are not in") << true << 0666 << uint(nobody) << 0u << false << QString();
    QTest::newRow("a second hard name") << false << 0644 << 0u << 0u << true << QString();
    QTest::newRow("another user's, with a second hard name") << true << 0666 << 0u << 0u << true << QString();
    QTest::newRow("another user's, not writable")
        << true << 0644 << 0u << 0u << false
        << QStringLiteral("нет прав на запись в этот файл (его владелец — «root»)");
    QTest::newRow("another user's, writable by a group we are not in")
        << true << 0664 << 0u << 0u << true << QStringLiteral("нет прав на запись в этот файл (его владелец — «root»)");
    QTest::newRow("nobody may write it") << false << 0444 << 0u << 0u << true << QStringLiteral("только для чтения");
}

void TestResultsFile::sharedFile()
{
    QFETCH(bool, asNobody);
    QFETCH(int, mode);
    QFETCH(uint, uid);
    QFETCH(uint, gid);
    QFETCH(bool, hardLink);
    QFETCH(QString, cause);
    if (::geteuid() != 0)
        QSKIP("needs root to act as a second user");
    QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0777) == 0);
    writeBytes(m_file, "1\r\n" + R + "\r\n");
    const QByteArray file = QFile::encodeName(m_file);
    QVERIFY(::chown(file.constData(), uid, gid) == 0);
    QVERIFY(::chmod(file.constData(), mode_t(mode)) == 0);
    const QString second = path(QStringLiteral("copy of 730.14c"));
    if (hardLink)
        QVERIFY(::link(file.constData(), QFile::encodeName(second).constData()) == 0);
    FileState expected = stateOf(m_file);
    struct stat before = {};
    QCOMPARE(::stat(file.constData(), &before), 0);

    const QString error = inChild([&] {
        if (asNobody && !becomeNobody())
            return StoreResult { false, 0, QStringLiteral("<could not drop privileges>") };
        return StoreRecord(m_file, R2);
    });
    if (cause.isEmpty()) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        expected.bytes = "2\r\n" + R + "\r\n" + R2 + "\r\n";
    } else {
        QVERIFY2(error.contains(cause), qPrintable(error));
        QVERIFY2(soundMessage(error, m_file), qPrintable(error));
    }
    QVERIFY(stateOf(m_file) == expected);
    struct stat after = {};
    QCOMPARE(::stat(file.constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    if (hardLink) {
        QVERIFY(stateOf(second) == expected);
        QVERIFY(QFile::remove(second));
    }
    checkNoStrayFiles();
}

// Pupils log in as different users and store into one file in turn: each
// record is kept, and so are the file's owner, group and mode.
void TestResultsFile::twoLoginsInTurn_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("firstByNobody"); // the file is made by the unprivileged user
    QTest::addColumn<bool>("hardLink");
    QTest::addColumn<bool>("sticky"); // a folder where each user may remove only his own files
    QTest::newRow("made by the teacher, writable by all") << 0666 << false << false << false;
    QTest::newRow("made by the teacher, with a second hard name") << 0666 << false << true << false;
    QTest::newRow("made by a pupil") << -1 << true << false << false;
    // with an emptied journal of a third login there, which the second may not remove
    QTest::newRow("made by the teacher, sticky folder") << 0666 << false << false << true;
}

void TestResultsFile::twoLoginsInTurn()
{
    QFETCH(int, mode);
    QFETCH(bool, firstByNobody);
    QFETCH(bool, hardLink);
    QFETCH(bool, sticky);
    if (::geteuid() != 0)
        QSKIP("needs root to act as a second user");
    QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), sticky ? 01777 : 0777) == 0);
    const QByteArray file = QFile::encodeName(m_file);
    auto storeAs = [&](bool nobodyStores, const QByteArray &record) {
        return inChild([&] {
            if (nobodyStores && !becomeNobody())
                return StoreResult { false, 0, QStringLiteral("<could not drop privileges>") };
            return StoreRecord(m_file, record);
        });
    };
    QByteArray expected = "1\r\n" + R + "\r\n";
    QString error = storeAs(firstByNobody, R);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    if (mode >= 0)
        QVERIFY(::chmod(file.constData(), mode_t(mode)) == 0);
    if (hardLink)
        QVERIFY(::link(file.constData(), QFile::encodeName(path(QStringLiteral("copy of 730.14c"))).constData()) == 0);
    const FileState made = stateOf(m_file);
    QCOMPARE(made.uid, quint64(firstByNobody ? nobody : 0));
    if (sticky) {
        const QByteArray journal = QFile::encodeName(ResultsJournal::journalName(m_file));
        writeBytes(QFile::decodeName(journal), QByteArray());
        QCOMPARE(::chown(journal.constData(), 4242, 4242), 0);
        QCOMPARE(::chmod(journal.constData(), 0666), 0);
    }

    QList<QByteArray> records { R };
    for (int i = 0; i < 6; ++i) {
        const QByteArray record = workerRecord("turn-" + QByteArray::number(i));
        error = storeAs(i % 2 == (firstByNobody ? 1 : 0), record);
        QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("store %1: %2").arg(i).arg(error)));
        records << record;
    }
    FileState expectedState = made;
    expectedState.bytes = QByteArray::number(records.size()) + "\r\n" + records.join("\r\n") + "\r\n";
    QVERIFY(stateOf(m_file) == expectedState);
    if (hardLink) {
        QVERIFY(stateOf(path(QStringLiteral("copy of 730.14c"))) == expectedState);
        QVERIFY(QFile::remove(path(QStringLiteral("copy of 730.14c"))));
    }
    checkNoStrayFiles();
}

#endif

// A store in place stopped at each of its steps, as a power cut or a kill
// would stop it: whoever looks next (the report, or the next store) finds the
// old content or the new, byte for byte, never a mix of the two.
void TestResultsFile::inPlaceCutShort_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("written"); // what the store writes when it is not stopped
    QTest::addColumn<bool>("newSeen"); // the store had got far enough for its record to count
    const QByteArray F = workerRecord("cut-short-1");
    const struct {
        const char *name;
        QByteArray before;
        QByteArray written;
    } files[] = {
        { "sound file", "2\r\nA\r\nB\r\n", "3\r\nA\r\nB\r\n" + F + "\r\n" },
        { "counter gains a digit", "9\r\n" + R + "\r\n", "10\r\n" + R + "\r\n" + F + "\r\n" },
        { "lone LF, last line unended", "2\nA\nB", "3\r\nA\r\nB\r\n" + F + "\r\n" },
    };
    const struct {
        const char *name;
        InPlaceStep step;
        bool newSeen;
    } steps[] = {
        { "journal written", InPlaceStep::JournalWritten, false },
        { "half rewritten", InPlaceStep::HalfRewritten, false },
        { "rewritten, journal kept", InPlaceStep::Rewritten, false },
        { "journal emptied, not removed", InPlaceStep::JournalEmptied, true },
    };
    for (const auto &f : files) {
        for (const auto &s : steps)
            QTest::addRow("%s, %s", f.name, s.name) << int(s.step) << f.before << f.written << s.newSeen;
    }
}

void TestResultsFile::inPlaceCutShort()
{
    QFETCH(int, step);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, written);
    QFETCH(bool, newSeen);
    writeBytes(m_file, before);
    // A second hard name makes the store write in place.
    const QString second = path(QStringLiteral("second name"));
    QVERIFY(hardLink(m_file, second));

    // A store of another program, which kills itself at the step.
    StoreWorker worker;
    QVERIFY(worker.start({ m_file, QStringLiteral("cut-short"), QStringLiteral("1"), QStringLiteral("5000"),
        QStringLiteral("0"), QString::number(step) }));
    QCOMPARE(worker.restOfOutput(), QList<QByteArray>({ "ready", "> cut-short-1" }));
    QVERIFY(!worker.succeeded());
    if (InPlaceStep(step) == InPlaceStep::HalfRewritten) {
        // The kill came where it does harm: the file itself is neither.
        const QByteArray half = readBytes(m_file);
        QVERIFY(half != before && half != written);
    }

    // What the report reads.
    const ResultsJournal::Found journal = ResultsJournal::readBeside(Os::nativePath(m_file));
    const QByteArray seen = journal.state == ResultsJournal::Found::Complete ? journal.content : readBytes(m_file);
    QCOMPARE(seen, newSeen ? written : before);

    // The next store puts the old content back first, or builds on the new.
    const QByteArray G = workerRecord("next");
    const StoreResult r = StoreRecord(m_file, G);
    QVERIFY2(r.ok, qPrintable(r.error));
    const qsizetype firstBreak = written.indexOf('\r');
    const QByteArray after = newSeen
        ? QByteArray::number(written.left(firstBreak).toInt() + 1) + written.mid(firstBreak) + G + "\r\n"
        : QByteArray(written).replace(workerRecord("cut-short-1"), G);
    QCOMPARE(readBytes(m_file), after);
    QCOMPARE(readBytes(second), after);
    QVERIFY(QFile::remove(second));
    checkNoStrayFiles();
}

// What a store finds at the journal's name, left by a store cut short or put
// there by someone else: only a complete journal that a writer of the file
// could have made is restored; the rest is thrown away and the file read as it is.
void TestResultsFile::leftoverJournal_data()
{
    QTest::addColumn<QByteArray>("journal");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("kept"); // what the store builds on
    QTest::addColumn<bool>("stranger"); // the journal belongs to a user who may not write the file
    const QByteArray old = "1\r\n" + R + "\r\n";
    const QByteArray other = "2\r\nA\r\nB\r\n";
    const QByteArray full = ResultsJournal::encode(other);
    QByteArray flipped = full;
    flipped[flipped.size() - 3] = 'X';
    QTest::newRow("complete, file half rewritten") << full << "3\r\nA\r\nB\r\n" + R.left(100) << other << false;
    QTest::newRow("complete, file rewritten") << full << "3\r\nA\r\nB\r\n" + R + "\r\n" << other << false;
    QTest::newRow("complete, file untouched") << full << other << other << false;
    QTest::newRow("complete, of an empty file")
        << ResultsJournal::encode("1\r\n") << old << QByteArray("1\r\n") << false;
    QTest::newRow("cut short by a byte") << full.chopped(1) << old << old << false;
    QTest::newRow("header only") << full.left(28) << old << old << false;
    QTest::newRow("header cut short") << full.left(20) << old << old << false;
    QTest::newRow("content damaged") << flipped << old << old << false;
    QTest::newRow("length too long") << full + "X" << old << old << false;
    QTest::newRow("emptied") << QByteArray() << old << old << false;
    QTest::newRow("not a journal") << QByteArray("1\r\nFORGED\r\n") << old << old << false;
#ifndef Q_OS_WIN
    QTest::newRow("complete, of a stranger") << full << old << old << true;
#endif
}

void TestResultsFile::leftoverJournal()
{
    QFETCH(QByteArray, journal);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, kept);
    QFETCH(bool, stranger);
    writeBytes(m_file, file);
    const QString journalName = ResultsJournal::journalName(m_file);
    writeBytes(journalName, journal);
#ifndef Q_OS_WIN
    if (stranger) {
        if (::geteuid() != 0)
            QSKIP("needs root to give a file to another user");
        QCOMPARE(::chown(QFile::encodeName(journalName).constData(), nobody, nogroup), 0);
        QCOMPARE(::chmod(QFile::encodeName(m_file).constData(), 0644), 0);
    }
#else
    QVERIFY(!stranger);
#endif
    const StoreResult r = StoreRecord(m_file, R2);
    QVERIFY2(r.ok, qPrintable(r.error));
    const qsizetype firstBreak = kept.indexOf('\r');
    QCOMPARE(
        readBytes(m_file), QByteArray::number(kept.left(firstBreak).toInt() + 1) + kept.mid(firstBreak) + R2 + "\r\n");
    checkNoStrayFiles();
}

#ifndef Q_OS_WIN
// A journal beside the file that no store of it made is never restored: a second
// name of the lock file (which everyone may write), or one made by a login that
// may read the file but not write it, whatever group it carries. One made by a
// login whose right to write comes from its group or from the access list is
// the real thing, and the file goes back to what it held.
void TestResultsFile::forgedJournal_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("real");
    for (const PlantedJournal &p : PlantedJournals)
        QTest::newRow(p.name) << int(p.how) << p.real;
}

void TestResultsFile::forgedJournal()
{
    QFETCH(int, how);
    QFETCH(bool, real);
    if (::geteuid() != 0)
        QFAIL("needs root to give files to another user");
    const QByteArray old = "1\r\n" + workerRecord("before") + "\r\n";
    // What a killed store leaves, or what the forger would have the file hold.
    const QByteArray saved = real ? old : "1\r\n" + workerRecord("forged") + "\r\n";
    const QByteArray now = real ? QByteArray("2\r\nhalf") : "2\r\n" + R + "\r\n" + R2 + "\r\n";
    writeBytes(m_file, now);
    plantJournal(Planted(how), m_file, ResultsJournal::encode(saved));

    const StoreResult r = StoreRecord(m_file, R3);
    QVERIFY2(r.ok, qPrintable(r.error));
    const QByteArray kept = real ? old : now;
    const qsizetype firstBreak = kept.indexOf('\r');
    QCOMPARE(
        readBytes(m_file), QByteArray::number(kept.left(firstBreak).toInt() + 1) + kept.mid(firstBreak) + R3 + "\r\n");
    QVERIFY(!QFileInfo::exists(ResultsJournal::journalName(m_file)));
    if (Planted(how) == Planted::LockName)
        QVERIFY(QFileInfo::exists(lockFileName(m_file)));
}

// A complete journal whose maker the user database does not know (a directory
// service out of reach) may be the one copy of the file's records: it is kept,
// and the store refused with a message, until that maker can be judged.
void TestResultsFile::journalOfAnUnknownLoginKept()
{
    if (::geteuid() != 0)
        QFAIL("needs root to give files to another user");
    const QByteArray file = QFile::encodeName(m_file);
    const QByteArray journal = QFile::encodeName(ResultsJournal::journalName(m_file));
    writeBytes(m_file, "2\r\nhalf");
    // The group may only read, everyone else may write: whether the maker is in the group decides.
    QCOMPARE(::chown(file.constData(), 0, SomeGroup), 0);
    QCOMPARE(::chmod(file.constData(), 0646), 0);
    const QByteArray saved = ResultsJournal::encode("1\r\n" + R + "\r\n");
    writeBytes(QFile::decodeName(journal), saved);
    QCOMPARE(::chown(journal.constData(), 4243, SomeGroup), 0);

    const StoreResult r = StoreRecord(m_file, R2);
    QVERIFY(!r.ok);
    QVERIFY2(
        r.error.contains(QStringLiteral("4243")) && r.error.contains(QStringLiteral("-journal")), qPrintable(r.error));
    QCOMPARE(readBytes(QFile::decodeName(journal)), saved);
    QCOMPARE(readBytes(m_file), QByteArray("2\r\nhalf"));
}

// A results name that is a link another login left in a folder everyone may
// write is not followed: the store is refused, naming the link, and nothing is
// written where it leads.
void TestResultsFile::strangersLinkNotFollowed()
{
    if (::geteuid() != 0)
        QFAIL("needs root to give a link to another user");
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("private")));
    const QString target = path(QStringLiteral("private/notes.14c"));
    writeBytes(target, "1\r\n" + R + "\r\n");
    QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 01777), 0);
    const QByteArray link = QFile::encodeName(m_file);
    QCOMPARE(::symlink("private/notes.14c", link.constData()), 0);
    QCOMPARE(::lchown(link.constData(), nobody, nogroup), 0);

    const StoreResult r = StoreRecord(m_file, R2);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(QFileInfo(m_file).fileName()) && r.error.contains(QStringLiteral("nobody"))
            && r.error.contains(QStringLiteral("не идёт")),
        qPrintable(r.error));
    QCOMPARE(readBytes(target), "1\r\n" + R + "\r\n");
    QVERIFY(!QFileInfo::exists(target + QStringLiteral(".lock")));

    // The same link made by the folder's owner leads to its file.
    QCOMPARE(::lchown(link.constData(), 0, 0), 0);
    const StoreResult followed = StoreRecord(m_file, R2);
    QVERIFY2(followed.ok, qPrintable(followed.error));
    QCOMPARE(readBytes(target), "2\r\n" + R + "\r\n" + R2 + "\r\n");
}

#endif

// Something other than the store's own file put under the name of its lock
// file or journal: a link to a teacher's private file, a link to a file not
// made yet, a pipe, a folder. The store neither changes nor makes the file a
// link leads to and does not wait on a pipe; it stores the record all the
// same, unguarded, except where it cannot keep a journal for a store in place.
void TestResultsFile::plantedName_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<QString>("cause"); // empty: stored
    for (const char *suffix : { ".lock", "-journal" }) {
        for (const bool inPlace : { false, true }) {
#ifdef Q_OS_WIN
            for (const char *what : { "folder" }) {
#else
            for (const char *what : { "link to a private file", "link to a file not made yet", "pipe", "folder" }) {
#endif
                const bool refused = inPlace && QByteArray(suffix) == "-journal" && QByteArray(what) == "folder";
                QTest::addRow("%s at %s%s", what, suffix, inPlace ? ", in place" : "")
                    << QString::fromLatin1(suffix) << QString::fromLatin1(what) << inPlace
                    << (refused ? QStringLiteral("не может ни использовать как журнал записи, ни удалить") : QString());
            }
        }
    }
}

void TestResultsFile::plantedName()
{
    QFETCH(QString, suffix);
    QFETCH(QString, what);
    QFETCH(bool, inPlace);
    QFETCH(QString, cause);
    const QString victim = path(QStringLiteral("teacher.txt"));
    writeBytes(victim, "private");
#ifndef Q_OS_WIN
    QCOMPARE(::chmod(QFile::encodeName(victim).constData(), 0600), 0);
#endif
    const FileState victimBefore = stateOf(victim);
    const QString missing = path(QStringLiteral("not made yet"));
    writeBytes(m_file, "1\r\n" + R + "\r\n");
    if (inPlace)
        QVERIFY(hardLink(m_file, path("second name")));

#ifdef Q_OS_WIN
    QVERIFY(QDir(m_dir->path()).mkdir(QFileInfo(m_file + suffix).fileName()));
#else
    const QByteArray planted = QFile::encodeName(m_file + suffix);
    if (what == QLatin1String("link to a private file"))
        QCOMPARE(::symlink(QFile::encodeName(victim).constData(), planted.constData()), 0);
    else if (what == QLatin1String("link to a file not made yet"))
        QCOMPARE(::symlink(QFile::encodeName(missing).constData(), planted.constData()), 0);
    else if (what == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(planted.constData(), 0666), 0);
    else
        QCOMPARE(::mkdir(planted.constData(), 0777), 0);
#endif

    const StoreResult r = StoreRecord(m_file, R2);
    if (cause.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(readBytes(m_file), "2\r\n" + R + "\r\n" + R2 + "\r\n");
    } else {
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(cause), qPrintable(r.error));
        QVERIFY2(soundMessage(r.error, m_file), qPrintable(r.error));
        QCOMPARE(readBytes(m_file), "1\r\n" + R + "\r\n");
    }
    QVERIFY(stateOf(victim) == victimBefore);
    QVERIFY(!QFileInfo::exists(missing));
    if (inPlace)
        QCOMPARE(readBytes(path("second name")), readBytes(m_file));
    // A store after it goes through as well, and none waits for another.
    StoreOptions quick;
    quick.lockTimeoutMs = 100;
    QCOMPARE(StoreRecord(m_file, R, quick).ok, cause.isEmpty());
    QVERIFY(stateOf(victim) == victimBefore);
}

#ifndef Q_OS_WIN
// Links planted at every name a temporary copy could be foreseen to take: the
// store makes its copy elsewhere and the files they lead to stay as they were.
void TestResultsFile::plantedTemporary_data()
{
    QTest::addColumn<bool>("unguarded"); // the lock cannot be had
    QTest::newRow("under the lock") << false;
    QTest::newRow("without the lock") << true;
}

void TestResultsFile::plantedTemporary()
{
    QFETCH(bool, unguarded);
    const QString victim = path(QStringLiteral("teacher.txt"));
    writeBytes(victim, "private");
    QCOMPARE(::chmod(QFile::encodeName(victim).constData(), 0600), 0);
    const FileState victimBefore = stateOf(victim);
    writeBytes(m_file, "1\r\n" + R + "\r\n");
    if (unguarded)
        QVERIFY(QDir(m_dir->path()).mkdir(QFileInfo(lockFileName(m_file)).fileName()));

    const QString error = inChild([&] {
        const QByteArray target = QFile::encodeName(victim);
        for (const QString &name : { m_file + ".tmp", m_file + '.' + QString::number(::getpid()) + ".tmp",
                 m_file + ".tmp.tmp", tempFileName(m_file) }) {
            if (::symlink(target.constData(), QFile::encodeName(name).constData()) != 0)
                return StoreResult { false, 0, QStringLiteral("<could not plant a link>") };
        }
        return StoreRecord(m_file, R2);
    });
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(stateOf(victim) == victimBefore);
    struct stat st = {};
    QCOMPARE(::lstat(QFile::encodeName(m_file).constData(), &st), 0);
    QVERIFY(S_ISREG(st.st_mode));
    QCOMPARE(readBytes(m_file), "2\r\n" + R + "\r\n" + R2 + "\r\n");
}

#endif

// A results name that is not a regular file: the store returns at once with
// the cause, and leaves the name as it was.
void TestResultsFile::notARegularFile_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("cause");
#ifndef Q_OS_WIN
    const QString notFile = QStringLiteral("не обычный файл, а канал, устройство или сокет");
    QTest::newRow("pipe") << "pipe" << notFile;
    QTest::newRow("link to a pipe") << "link to a pipe" << notFile;
    QTest::newRow("link to /dev/zero") << "link to /dev/zero" << notFile;
    QTest::newRow("link to /dev/null") << "link to /dev/null" << notFile;
#endif
    QTest::newRow("file over 256 MB") << "file over 256 MB" << QStringLiteral("файл больше 256 МБ");
}

void TestResultsFile::notARegularFile()
{
    QFETCH(QString, what);
    QFETCH(QString, cause);
#ifndef Q_OS_WIN
    const QByteArray file = QFile::encodeName(m_file);
    const QByteArray pipe = QFile::encodeName(path(QStringLiteral("pipe")));
    if (what == QLatin1String("pipe")) {
        QCOMPARE(::mkfifo(file.constData(), 0666), 0);
    } else if (what == QLatin1String("link to a pipe")) {
        QCOMPARE(::mkfifo(pipe.constData(), 0666), 0);
        QCOMPARE(::symlink(pipe.constData(), file.constData()), 0);
    } else if (what.startsWith(QLatin1String("link to /dev/"))) {
        QCOMPARE(::symlink(QFile::encodeName(what.mid(8)).constData(), file.constData()), 0);
    } else
#endif
    {
        writeBytes(m_file, "1\r\n");
        QVERIFY(QFile::resize(m_file, (qint64(256) << 20) + 1));
    }
    const Os::Result<Os::Info> before = Os::linkInfo(Os::nativePath(m_file));
    QVERIFY(before.ok());

    const StoreResult r = StoreRecord(m_file, R);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(cause), qPrintable(r.error));
    QVERIFY2(soundMessage(r.error, m_file), qPrintable(r.error));
    const Os::Result<Os::Info> after = Os::linkInfo(Os::nativePath(m_file));
    QVERIFY(after.ok());
    QCOMPARE(after.value.kind, before.value.kind);
    QCOMPARE(after.value.mode, before.value.mode);
    QCOMPARE(after.value.file, before.value.file);
    QCOMPARE(after.value.size, before.value.size);
#ifndef Q_OS_WIN
    QVERIFY(!QFileInfo::exists(QStringLiteral("/dev/zero.lock")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("/dev/null.lock")));
#endif
}

#ifndef Q_OS_WIN
// The new copy carries the old file's access list, and none it would take from
// the folder's defaults.
void TestResultsFile::accessListKept_data()
{
    constexpr quint32 none = 0xffffffff;
    // user rw-, nobody rw-, group r--, mask rw-, others ---: the mode reads 0660
    const QByteArray withNobody = accessList(
        { { 0x01, 6, none }, { 0x02, 6, nobody }, { 0x04, 4, none }, { 0x10, 6, none }, { 0x20, 0, none } });
    QTest::addColumn<QByteArray>("fileList");
    QTest::addColumn<QByteArray>("folderDefault");
    QTest::addColumn<int>("mode");
    QTest::newRow("file with an access list") << withNobody << QByteArray() << 0660;
    QTest::newRow("folder with a default list, file without") << QByteArray() << withNobody << 0640;
}

void TestResultsFile::accessListKept()
{
    QFETCH(QByteArray, fileList);
    QFETCH(QByteArray, folderDefault);
    QFETCH(int, mode);
    writeBytes(m_file, "1\r\n" + R + "\r\n");
    const QByteArray file = QFile::encodeName(m_file);
    QVERIFY(::chmod(file.constData(), mode_t(mode)) == 0);
    if (!fileList.isEmpty()
        && ::setxattr(file.constData(), "system.posix_acl_access", fileList.constData(), size_t(fileList.size()), 0)
            != 0) {
        QVERIFY2(errno == ENOTSUP || errno == EOPNOTSUPP, strerror(errno));
        QSKIP("the file system of the temporary folder has no access lists");
    }
    if (!folderDefault.isEmpty()
        && ::setxattr(QFile::encodeName(m_dir->path()).constData(), "system.posix_acl_default",
               folderDefault.constData(), size_t(folderDefault.size()), 0)
            != 0) {
        QVERIFY2(errno == ENOTSUP || errno == EOPNOTSUPP, strerror(errno));
        QSKIP("the file system of the temporary folder has no access lists");
    }

    const StoreResult r = StoreRecord(m_file, R2);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(readBytes(m_file), "2\r\n" + R + "\r\n" + R2 + "\r\n");
    QCOMPARE(attribute(m_file, "system.posix_acl_access"), fileList);
    QCOMPARE(stateOf(m_file).mode, quint32(mode));
}

#endif

QTEST_GUILESS_MAIN(TestResultsFile)
#include "tst_resultsfile.moc"
