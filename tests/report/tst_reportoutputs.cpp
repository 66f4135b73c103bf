// The report's outputs in a folder others may write to: links planted at
// their names, two reports at once, a report stopped at each step of putting
// its files in place, a disk that fills up, too few files allowed open for
// the workbook's temporary files; spreadsheet formulas in the
// table; a workbook too long for one sheet; a folder of junk; the table and
// the page written into memory; an output that fails named and left out.
#include "ProgramRun.h"
#include "ReportRecord.h"
#include "SchoolFixture.h"
#include "WorkingFolder.h"
#include "os/FileSystem.h"
#include "report/OutputFolder.h"
#include "report/Writers.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

const QStringList Outputs { "results.csv", "results.xlsx", "index.html" };

bool isRegularFile(const QString &path)
{
    struct stat st {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// A zip archive written to its end: its last record is the end of the central directory.
bool wholeWorkbook(const QByteArray &bytes)
{
    return bytes.startsWith("PK\x03\x04") && bytes.size() > 22 && bytes.right(22).startsWith("PK\x05\x06");
}

// A complete output of its kind.
bool complete(const QString &name, const QByteArray &bytes)
{
    if (name == QLatin1String("results.xlsx"))
        return wholeWorkbook(bytes);
    if (name == QLatin1String("index.html"))
        return bytes.startsWith("<!DOCTYPE html>") && bytes.endsWith("</html>\n");
    return bytes.startsWith("\xEF\xBB\xBF") && bytes.endsWith("\r\n") && bytes.count("\r\n") == 9;
}

QStringList leftovers(const QString &folder)
{
    return QDir(folder).entryList({ QStringLiteral(".anketa-report-*") }, QDir::AllEntries | QDir::Hidden);
}

} // namespace

class TestReportOutputs : public QObject
{
    Q_OBJECT

private slots:
    void outputsAreTheLoginsAlone_data();
    void outputsAreTheLoginsAlone();
    void plantedLinksAreReplaced();
    void stoppedAtEachStep_data();
    void stoppedAtEachStep();
    void twoReportsAtOnce();
    void heldLock_data();
    void heldLock();
    void diskFullOrTemporaryFolderMissing_data();
    void diskFullOrTemporaryFolderMissing();
    void workbookOutOfFiles();
    void formulasStayText();
    void recordsGoOnOnFurtherSheets();
    void problemsAreBounded();
    void writersIntoMemory_data();
    void writersIntoMemory();
    void failedOutputNamedAndLeftOut();
};

// The report tells of minors: a folder it makes (and its parents) and every file it
// writes are readable by this login alone, whatever the mask it was started with; a
// folder others may read, which it was given, is left as it is and named in its last line.
void TestReportOutputs::outputsAreTheLoginsAlone_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("shared"); // the folder is there already, and everyone may read and write it

    QTest::newRow("umask 000") << 0 << false;
    QTest::newRow("umask 022") << 022 << false;
    QTest::newRow("a shared folder, umask 000") << 0 << true;
}

void TestReportOutputs::outputsAreTheLoginsAlone()
{
    QFETCH(int, mask);
    QFETCH(bool, shared);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("отчёты/осень"));
    if (shared) {
        QVERIFY(QDir().mkpath(out));
        QCOMPARE(::chmod(QFile::encodeName(out).constData(), 0777), 0);
    }
    const mode_t before = ::umask(mode_t(mask));
    const Run r = runReport({ schoolFolder(), QStringLiteral("-o"), out }, dir.path());
    ::umask(before);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    auto mode = [](const QString &path) {
        struct stat st = {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    if (!shared) {
        QCOMPARE(mode(out), 0700);
        QCOMPARE(mode(dir.filePath(QStringLiteral("отчёты"))), 0700);
    }
    for (const QString &name : Outputs)
        QVERIFY2(mode(QDir(out).filePath(name)) == 0600, qPrintable(name));
    const QString warning = QStringLiteral("Внимание: папку отчёта «%1» могут читать другие пользователи").arg(out);
    const QStringList lines = r.out.trimmed().split(QLatin1Char('\n'));
    QVERIFY2(lines.last().startsWith(warning) == shared, qPrintable(r.out));
    QVERIFY2(r.out.count(QStringLiteral("Внимание")) == (shared ? 1 : 0), qPrintable(r.out));
}

void TestReportOutputs::plantedLinksAreReplaced()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("отчёт"));
    QVERIFY(QDir().mkpath(out));
    // A teacher's files, and links to them planted under the outputs' names and the lock's.
    const QByteArray secret = "не трогать\n";
    QStringList victims;
    for (const QString &name : Outputs + QStringList { QStringLiteral(".anketa-report.lock") }) {
        const QString victim = dir.filePath(QStringLiteral("личное-") + name);
        writeFile(victim, secret);
        QVERIFY(QFile::setPermissions(victim, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(QFile::link(victim, QDir(out).filePath(name)));
        victims << victim;
    }
    const QString nowhere = dir.filePath(QStringLiteral("создать-здесь"));
    QVERIFY(QFile::remove(QDir(out).filePath(QStringLiteral("index.html"))));
    QVERIFY(QFile::link(nowhere, QDir(out).filePath(QStringLiteral("index.html"))));

    const Run r = runReport({ schoolFolder(), QStringLiteral("-o"), out }, dir.path());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    for (const QString &victim : victims) {
        QCOMPARE(readAll(victim), secret);
        QCOMPARE(QFileInfo(victim).permissions() & (QFile::WriteOther | QFile::ReadOther), QFile::Permissions());
    }
    QVERIFY(!QFileInfo::exists(nowhere));
    for (const QString &name : Outputs) {
        QVERIFY2(isRegularFile(QDir(out).filePath(name)), qPrintable(name));
        QVERIFY2(complete(name, readAll(QDir(out).filePath(name))), qPrintable(name));
    }
    QCOMPARE(leftovers(out), QStringList());
}

void TestReportOutputs::stoppedAtEachStep_data()
{
    QTest::addColumn<int>("renamed"); // outputs already in place when it stops

    QTest::newRow("all written and synced") << 0;
    QTest::newRow("the table in place") << 1;
    QTest::newRow("the workbook in place") << 2;
    QTest::newRow("the page in place") << 3;
}

void TestReportOutputs::stoppedAtEachStep()
{
    // Each output is the old one or the new one, whole, wherever the report stops.
    QFETCH(int, renamed);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("отчёт"));
    QVERIFY(QDir().mkpath(out));
    std::map<QString, QByteArray> old;
    for (const QString &name : Outputs) {
        old[name] = "old " + name.toUtf8();
        writeFile(QDir(out).filePath(name), old[name]);
    }
    // The report program, stopped after it has put the given number of outputs in place.
    const Run stopped = runProgram(QStringLiteral(REPORT_STOPPER),
        { QString::number(renamed), schoolFolder(), QStringLiteral("-o"), out }, dir.path());
    QCOMPARE(stopped.exitCode, 70);
    for (int i = 0; i < Outputs.size(); ++i) {
        const QByteArray bytes = readAll(QDir(out).filePath(Outputs[i]));
        if (i < renamed)
            QVERIFY2(complete(Outputs[i], bytes), qPrintable(Outputs[i]));
        else
            QCOMPARE(bytes, old[Outputs[i]]);
    }
    // The next report clears what the stopped one left.
    const Run again = runReport({ schoolFolder(), QStringLiteral("-o"), out }, dir.path());
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
    for (const QString &name : Outputs)
        QVERIFY(complete(name, readAll(QDir(out).filePath(name))));
    QCOMPARE(leftovers(out), QStringList());
}

void TestReportOutputs::twoReportsAtOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("отчёт"));
    for (int round = 0; round < 3; ++round) {
        QProcess a, b;
        for (QProcess *p : { &a, &b }) {
            p->setWorkingDirectory(dir.path());
            p->start(QStringLiteral(ANKETA_REPORT), { schoolFolder(), QStringLiteral("-o"), out });
        }
        for (QProcess *p : { &a, &b }) {
            QVERIFY(p->waitForFinished(120000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        }
        for (const QString &name : Outputs)
            QVERIFY2(complete(name, readAll(QDir(out).filePath(name))), qPrintable(name));
        QCOMPARE(leftovers(out), QStringList());
    }
}

// A report that finds another writing into its folder says so and waits a
// bounded time; a lock file another login made there is not waited on at all.
void TestReportOutputs::heldLock_data()
{
    QTest::addColumn<bool>("ours");
    QTest::newRow("held by a report of this login") << true;
    QTest::newRow("planted by another login") << false;
}

void TestReportOutputs::heldLock()
{
    QFETCH(bool, ours);
    if (!ours && ::geteuid() != 0)
        QFAIL("needs root to give a file to another user");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString lockName = dir.filePath(QStringLiteral(".anketa-report.lock"));
    Os::Result<Os::File> holder = Os::openFile(
        Os::nativePath(lockName), { Os::Access::ReadWrite, Os::Create::Exclusive, Os::Links::Refuse, 0666 });
    QVERIFY(holder.ok());
    QVERIFY(holder.value.lock(0).ok());
    if (!ours)
        QCOMPARE(::chown(QFile::encodeName(lockName).constData(), 65534, 65534), 0);

    int told = 0;
    Report::OutputFolder folder;
    const QString error = folder.open(
        dir.path(), [&] { ++told; }, 1200);
    if (ours) {
        QCOMPARE(told, 1);
        QVERIFY2(error.contains(dir.path()) && error.contains(QStringLiteral("другой отчёт")), qPrintable(error));
    } else {
        QCOMPARE(told, 0);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
}

void TestReportOutputs::diskFullOrTemporaryFolderMissing_data()
{
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("the disk fills up") << true << 3;
    QTest::newRow("no temporary folder") << false << 0;
}

void TestReportOutputs::diskFullOrTemporaryFolderMissing()
{
    QFETCH(bool, diskFull);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("отчёт"));
    QVERIFY(QDir().mkpath(out));
    for (const QString &name : Outputs)
        writeFile(QDir(out).filePath(name), "old");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), dir.filePath(QStringLiteral("нет такой папки")));
    // A disk that fills up: no file of the report may grow beyond 16 KiB.
    const Run r = runReport({ schoolFolder(), QStringLiteral("-o"), out }, dir.path(), env, [diskFull] {
        if (!diskFull)
            return;
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit { 16 << 10, 16 << 10 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    QCOMPARE(r.exitCode, exitCode);
    for (const QString &name : Outputs) {
        const QByteArray bytes = readAll(QDir(out).filePath(name));
        if (diskFull)
            QCOMPARE(bytes, QByteArray("old"));
        else
            QVERIFY2(complete(name, bytes), qPrintable(name));
    }
    if (diskFull)
        QVERIFY2(r.err.contains(QStringLiteral("Не удалось записать")), qPrintable(r.err));
    QCOMPARE(leftovers(out), QStringList());
}

void TestReportOutputs::workbookOutOfFiles()
{
    // The workbook is put together in temporary files beside it, a sheet's rows in one from the start:
    // with few files allowed open, one of them or the book itself cannot be made. Whichever it is, the
    // message names the book, tells why and what to do.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("отчёт"));
    const QString why = QStringLiteral("(%1)").arg(qt_error_string(EMFILE));
    const QString temporary = QStringLiteral("не создаётся временный файл в папке «%1», где собирается книга").arg(out);
    int failed = 0, temporaryFailed = 0;
    for (rlim_t files = 8; files <= 24; ++files) {
        const Run r = runReport({ schoolFolder(), QStringLiteral("-o"), out }, dir.path(),
            QProcessEnvironment::systemEnvironment(), [files] {
                const rlimit limit { files, files };
                ::setrlimit(RLIMIT_NOFILE, &limit);
            });
        if (!r.err.contains(QStringLiteral("Не удалось записать книгу Excel")))
            continue;
        ++failed;
        temporaryFailed += r.err.contains(temporary);
        QVERIFY2(r.exitCode != 0, qPrintable(r.err));
        for (const QString &part :
            { QStringLiteral("«%1/results.xlsx»: ").arg(out), why, QStringLiteral("укажите другую папку ключом -o") })
            QVERIFY2(r.err.contains(part),
                qPrintable(QStringLiteral("%1 files: «%2» not in\n%3").arg(files).arg(part, r.err)));
    }
    QVERIFY(failed > 0);
    QVERIFY(temporaryFailed > 0);
}

void TestReportOutputs::formulasStayText()
{
    // A folder and surnames a pupil typed as formulas; a negative time is a number.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString school = dir.filePath(QStringLiteral("школа"));
    QByteArray negative = pupilRecord("-Минус", true, {});
    negative.replace(negative.size() - 24, 12, "-3" + QByteArray(11, ' ')); // as the questionnaire writes it
    writeFile(school + QStringLiteral("/=HYPERLINK(\"x\")/920.14c"),
        "4\r\n" + pupilRecord("=cmd|' /C calc'!A0", true, {}) + "\r\n" + pupilRecord("+Плюс", false, {}) + "\r\n"
            + pupilRecord("@Собака", false, {}) + "\r\n" + negative + "\r\n");
    const Run r = runReport({ school, QStringLiteral("-o"), dir.filePath(QStringLiteral("отчёт")) }, dir.path());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QStringList lines = QString::fromUtf8(readAll(dir.filePath(QStringLiteral("отчёт/results.csv"))).mid(3))
                                  .split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 6);
    QStringList files, surnames, seconds;
    for (int i = 1; i <= 4; ++i) {
        const QStringList cells = lines[i].split(QLatin1Char(';'));
        files << cells[0];
        surnames << cells[4];
        seconds << cells[69];
    }
    QCOMPARE(files.value(0), QStringLiteral("'=HYPERLINK(\"\"x\"\")/920.14c").prepend(QLatin1Char('"')).append('"'));
    QCOMPARE(surnames, (QStringList { "'=cmd|' /C ca", "'+Плюс", "'@Собака", "'-Минус" }));
    QCOMPARE(seconds.value(3), QStringLiteral("-3"));
}

void TestReportOutputs::recordsGoOnOnFurtherSheets()
{
    // A sheet holds 1,048,575 records; beyond them they go on, here three to a sheet.
    const Report::School school = readSchool();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Report::WriteOptions options;
    options.rowsPerSheet = 3;
    const QString path = dir.filePath(QStringLiteral("results.xlsx"));
    QCOMPARE(Report::writeXlsx(school, path, options), QString());
    static const char script[] = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
print(json.dumps({s.title: [r[1] for r in s.iter_rows(min_row=2, values_only=True)]
                  for s in book.worksheets if s.title.startswith("Записи")}, ensure_ascii=False))
)";
    const QJsonObject sheets = QJsonDocument::fromJson(runPython(script, { path })).object();
    QCOMPARE(sheets.keys(), (QStringList { "Записи", "Записи 2", "Записи 3" }));
    QCOMPARE(sheets.value(QStringLiteral("Записи")).toArray(), QJsonArray({ "510.14c", "730.14c", "730.14c" }));
    QCOMPARE(sheets.value(QStringLiteral("Записи 2")).toArray(), QJsonArray({ "920.14c", "920.14c", "920.14c" }));
    QCOMPARE(
        sheets.value(QStringLiteral("Записи 3")).toArray(), QJsonArray({ "sub/Школа1170.14c", "sub/Школа1170.14c" }));
}

void TestReportOutputs::problemsAreBounded()
{
    // Forty files of junk lines: the first thousand problems are listed, the rest counted.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray junk = QByteArray("мусор\r\n").repeated(100);
    for (int i = 0; i < 40; ++i)
        writeFile(dir.filePath(QStringLiteral("%1/920.14c").arg(i)), junk);
    const Report::School school = readSchool(dir.path());
    QCOMPARE(school.problems.size(), size_t(Report::MaxProblems + 1));
    QVERIFY2(school.problems.back().cause.startsWith(QStringLiteral("и ещё 1040 проблем")),
        qPrintable(school.problems.back().cause));
}

// The table and the page are written to any device: whole into memory, and a
// device that takes nothing gives its cause.
void TestReportOutputs::writersIntoMemory_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("table") << "results.csv";
    QTest::newRow("page") << "index.html";
}

void TestReportOutputs::writersIntoMemory()
{
    QFETCH(QString, name);
    const Report::School school = readSchool();
    const Report::WriteOptions options;
    const auto write = [&](QIODevice &out) {
        return name == QLatin1String("index.html") ? Report::writeHtml(school, out, options)
                                                   : Report::writeCsv(school, out, options);
    };
    QBuffer memory;
    QVERIFY(memory.open(QIODevice::WriteOnly));
    QCOMPARE(write(memory), QString());
    QVERIFY(complete(name, memory.data()));
    QBuffer readOnly;
    QVERIFY(readOnly.open(QIODevice::ReadOnly));
    const QString cause = write(readOnly);
    QVERIFY(!cause.isEmpty());
    QCOMPARE(cause, readOnly.errorString());
}

// An output that cannot be written is named by its place in the report's
// folder, with the writer's cause, and nothing of it stays behind.
void TestReportOutputs::failedOutputNamedAndLeftOut()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFile(dir.filePath(QStringLiteral("results.csv")), "old");
    {
        Report::OutputFolder folder;
        QCOMPARE(folder.open(dir.path()), QString());
        const QString error = folder.write(Report::Csv, [](QIODevice &out) {
            out.write("part");
            return QStringLiteral("диск отключён");
        });
        QCOMPARE(error,
            QString::fromUtf8(Report::Csv.failure).arg(dir.filePath("results.csv"), "диск отключён", "ключом -o"));
        QCOMPARE(folder.commit(), QString());
    }
    QCOMPARE(readAll(dir.filePath(QStringLiteral("results.csv"))), QByteArray("old"));
    QCOMPARE(leftovers(dir.path()), QStringList());
}

QTEST_GUILESS_MAIN(TestReportOutputs)
#include "tst_reportoutputs.moc"
