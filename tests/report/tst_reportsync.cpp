// What the report asks the disk to make durable before and after it puts its
// outputs in place, and what it clears of a report that was killed.
#include "SyncCalls.h"
#include "os/FileSystem.h"
#include "report/OutputFolder.h"
#include "report/Writers.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestReportSync : public QObject
{
    Q_OBJECT

private slots:
    void outputsSyncedThenRenamedThenFolderSynced();
    void killedReportClearedOnlyUnderTheLock();
};

void TestReportSync::outputsSyncedThenRenamedThenFolderSynced()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Report::OutputFolder folder;
    QCOMPARE(folder.open(dir.path()), QString());
    watchFolder(dir.path());
    events.clear();
    opens.clear();
    recording = true;
    // Two outputs written to the folder's device, the workbook by its library at a path.
    const auto writeX = [](QIODevice &out) { return out.write("x") == 1 ? QString() : out.errorString(); };
    QCOMPARE(folder.write(Report::Csv, writeX), QString());
    QCOMPARE(folder.writeFile(Report::Xlsx,
                 [](const QString &path) {
                     QFile f(path);
                     return f.open(QIODevice::WriteOnly) && f.write("x") == 1 ? QString() : f.errorString();
                 }),
        QString());
    QCOMPARE(folder.write(Report::Html, writeX), QString());
    const QString error = folder.commit();
    recording = false;
    QCOMPARE(error, QString());
    const QByteArrayList expected { "fsync results.csv.<temporary>", "fsync results.xlsx",
        "fsync index.html.<temporary>", "rename results.csv.<temporary> results.csv",
        "rename results.xlsx results.xlsx", "rename index.html.<temporary> index.html", "fsync folder" };
    QCOMPARE(events, expected);
    // Made here and now, never through a link planted under the name.
    const QByteArrayList made { "open results.csv.<temporary> create-new nofollow",
        "open index.html.<temporary> create-new nofollow" };
    QCOMPARE(opens, made);
}

// The private folder of a killed report goes only when this report holds the
// lock: without it, the folder may be another report's work in progress.
void TestReportSync::killedReportClearedOnlyUnderTheLock()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString killed = dir.filePath(QStringLiteral(".anketa-report-abc123"));
    QVERIFY(QDir().mkpath(killed + QStringLiteral("/inside")));
    {
        Os::Result<Os::File> holder = Os::openFile(Os::nativePath(dir.filePath(QStringLiteral(".anketa-report.lock"))),
            { Os::Access::ReadWrite, Os::Create::Exclusive, Os::Links::Refuse, 0600 });
        QVERIFY(holder.ok() && holder.value.lock(0).ok());
        Report::OutputFolder busy;
        QVERIFY(!busy.open(dir.path(), {}, 0).isEmpty());
        QVERIFY(QFileInfo::exists(killed));
    }
    Report::OutputFolder folder;
    QCOMPARE(folder.open(dir.path()), QString());
    QVERIFY(!QFileInfo::exists(killed));
}

QTEST_GUILESS_MAIN(TestReportSync)
#include "tst_reportsync.moc"
