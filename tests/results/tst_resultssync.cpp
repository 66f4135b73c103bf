// What the store asks the disk to make durable, and in what order, and how it
// opens the names others may plant.
#include "results/ResultsFile.h"
#include "results/ResultsJournal.h"
#include "results/WorkerRecord.h"

#include "SyncCalls.h"

#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

class TestResultsSync : public QObject
{
    Q_OBJECT

private slots:
    void durableOrder_data();
    void durableOrder();
    void plantedNamesNeverFollowed();
};

// Each change of the folder (a copy renamed over the file, a journal removed)
// is followed by a sync of the folder before the store reports success; the
// journal and the folder entry for it are on disk before the file is touched,
// and the file is on disk before the journal is emptied and removed.
void TestResultsSync::durableOrder_data()
{
    QTest::addColumn<QByteArray>("before"); // empty: no file yet
    QTest::addColumn<QByteArray>("journal"); // left beside the file, empty: none
    QTest::addColumn<bool>("hardLink");
    QTest::addColumn<QByteArrayList>("expected");
    const QByteArray old = "1\r\n" + workerRecord("old") + "\r\n";
    const QByteArrayList replaced { "fsync 730.14c.<temporary>", "rename 730.14c.<temporary> 730.14c", "fsync folder" };
    const QByteArrayList restored { "fsync 730.14c", "fsync 730.14c-journal", "unlink 730.14c-journal",
        "fsync folder" };
    QTest::newRow("new file") << QByteArray() << QByteArray() << false << replaced;
    QTest::newRow("file replaced") << old << QByteArray() << false << replaced;
    QTest::newRow("file written in place") << old << QByteArray() << true
                                           << QByteArrayList { "fsync 730.14c-journal", "fsync folder", "fsync 730.14c",
                                                  "fsync 730.14c-journal", "unlink 730.14c-journal", "fsync folder" };
    QTest::newRow("journal of a store cut short restored first")
        << QByteArray("2\r\nhalf") << ResultsJournal::encode(old) << false << restored + replaced;
}

void TestResultsSync::durableOrder()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, journal);
    QFETCH(bool, hardLink);
    QFETCH(QByteArrayList, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("730.14c"));
    auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    if (!before.isEmpty())
        QVERIFY(write(file, before));
    if (!journal.isEmpty())
        QVERIFY(write(ResultsJournal::journalName(file), journal));
    if (hardLink)
        QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(dir.filePath("second")).constData()), 0);
    watchFolder(dir.path());

    events.clear();
    recording = true;
    const ResultsFile::StoreResult r = ResultsFile::StoreRecord(file, workerRecord("new"));
    recording = false;
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(events, expected);
}

// The lock file and the temporary copy sit under names anyone in the folder may
// take first: the lock is never opened through a link, and the copy only ever
// made new, so that a link planted under its name is never written through.
void TestResultsSync::plantedNamesNeverFollowed()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("730.14c"));
    for (int store = 0; store < 2; ++store) {
        opens.clear();
        recording = true;
        const ResultsFile::StoreResult r = ResultsFile::StoreRecord(file, workerRecord("new"));
        recording = false;
        QVERIFY2(r.ok, qPrintable(r.error));
        // The first store makes the lock; the second finds it made.
        const QByteArrayList expected = store == 0
            ? QByteArrayList { "open 730.14c.lock create-new nofollow", "open 730.14c.<temporary> create-new nofollow" }
            : QByteArrayList { "open 730.14c.lock create-new nofollow", "open 730.14c.lock nofollow",
                  "open 730.14c.<temporary> create-new nofollow" };
        QCOMPARE(opens, expected);
    }
}

QTEST_GUILESS_MAIN(TestResultsSync)
#include "tst_resultssync.moc"
