// What the report asks the disk to make durable before and after it puts its
// outputs in place, and what it clears of a report that was killed.
#include "SyncCalls.h"
#include "os/FileSystem.h"
#include "report/OutputFolder.h"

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
    const QStringList names { QStringLiteral("results.csv"), QStringLiteral("index.html") };
    for (const QString &name : names) {
        QFile f(folder.stagingPath(name));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("x") == 1);
    }
    struct stat st = {};
    QCOMPARE(::stat(QFile::encodeName(dir.path()).constData(), &st), 0);
    watchedFolder = st.st_ino;
    events.clear();
    recording = true;
    const QString error = folder.commit(names);
    recording = false;
    QCOMPARE(error, QString());
    const QByteArrayList expected { "fsync results.csv", "fsync index.html", "rename results.csv results.csv",
        "rename index.html index.html", "fsync folder" };
    QCOMPARE(events, expected);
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
