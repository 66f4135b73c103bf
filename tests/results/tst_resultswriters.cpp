// Several writer processes at once, and writers killed in mid-store: no record
// may be lost, doubled or cut, and the results file must always parse.
#include "results/ResultsFile.h"
#include "results/WorkerRecord.h"

#include "StoreWorker.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace ResultsFile;

namespace
{

bool spawn(StoreWorker &w, const QString &file, const QByteArray &tag, int count, int lockTimeoutMs, bool wait)
{
    return w.start({ file, QString::fromLatin1(tag), QString::number(count), QString::number(lockTimeoutMs),
        QString::number(wait ? 1 : 0) });
}

// What a worker said until its output ended.
struct Report {
    QList<QByteArray> ids; // the records it reported stored
    QStringList failures;
    QByteArray underWay; // the record whose store it had begun and not reported done, if any
};

// Reads the rest of a worker's output, once it has ended.
Report readReport(StoreWorker &w)
{
    Report report;
    for (const QByteArray &line : w.restOfOutput()) {
        if (line.startsWith("FAIL ")) {
            report.failures << QString::fromUtf8(line);
        } else if (line.startsWith("> ")) {
            report.underWay = line.mid(2);
        } else {
            report.ids << line;
            if (line == report.underWay)
                report.underWay.clear();
        }
    }
    return report;
}

// What the results file holds, checked as a reader would read it.
struct Contents {
    bool sound = true;
    QString problem;
    QSet<QByteArray> ids;
};

class RecordCache
{
public:
    const QByteArray &of(const QByteArray &id)
    {
        auto it = m_records.find(id);
        if (it == m_records.end())
            it = m_records.insert(id, workerRecord(id));
        return *it;
    }

private:
    QHash<QByteArray, QByteArray> m_records;
};

Contents readResults(const QString &fileName, RecordCache &cache)
{
    Contents c;
    auto fail = [&](const QString &why) {
        c.sound = false;
        c.problem = why;
        return c;
    };
    QFile f(fileName);
    if (!f.exists())
        return c;
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("unreadable"));
    const QByteArray all = f.readAll();
    if (!all.endsWith("\r\n"))
        return fail(QStringLiteral("last line not ended by CR LF"));
    QList<QByteArray> lines = all.chopped(2).split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].endsWith('\r'))
            return fail(QStringLiteral("line %1 ended by a lone LF").arg(i + 1));
        lines[i].chop(1);
    }
    bool ok = false;
    const int counter = lines.first().toInt(&ok);
    if (!ok || counter != lines.size() - 1)
        return fail(
            QStringLiteral("counter %1 for %2 records").arg(QString::fromLatin1(lines.first())).arg(lines.size() - 1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray id = lines[i].left(12).trimmed();
        if (lines[i].contains('\r') || lines[i] != cache.of(id))
            return fail(QStringLiteral("record %1 is not whole").arg(i));
        if (c.ids.contains(id))
            return fail(QStringLiteral("record %1 twice").arg(QString::fromLatin1(id)));
        c.ids.insert(id);
    }
    return c;
}

} // namespace

class TestResultsWriters : public QObject
{
    Q_OBJECT

private slots:
    void writersAtOnce();
    void writersKilledInMidStore();
};

void TestResultsWriters::writersAtOnce()
{
    constexpr int writers = 6;
    constexpr int each = 50;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("920.14c"));

    StoreWorker pool[writers];
    QByteArray line;
    for (int w = 0; w < writers; ++w) {
        QVERIFY(spawn(pool[w], file, "w" + QByteArray::number(w), each, 60000, true));
        QVERIFY(pool[w].readLine(line));
        QCOMPARE(line, QByteArray("ready"));
    }
    // All start storing together.
    for (StoreWorker &w : pool)
        w.go();

    QStringList failures;
    QSet<QByteArray> reported;
    int ended = 0;
    for (StoreWorker &w : pool) {
        const Report report = readReport(w);
        failures << report.failures;
        for (const QByteArray &id : report.ids)
            reported.insert(id);
        ended += w.succeeded();
    }
    // What a worker said comes first: it tells why one did not end well.
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    QCOMPARE(ended, writers);
    QCOMPARE(reported.size(), writers * each);

    RecordCache cache;
    const Contents c = readResults(file, cache);
    QVERIFY2(c.sound, qPrintable(c.problem));
    QCOMPARE(c.ids, reported);
    qInfo("%d writers stored %d records at once, none lost", writers, int(c.ids.size()));
}

void TestResultsWriters::writersKilledInMidStore()
{
    constexpr int kills = 200;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("1170.14c"));
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    qInfo("seed %u", seed);

    // The temporary copies are named so that no one can foresee them.
    static const QRegularExpression temporary(QStringLiteral("^1170\\.14c\\.[a-z0-9]{12}\\.tmp$"));
    RecordCache cache;
    QSet<QByteArray> reported;
    int midStore = 0; // kills that came while StoreRecord was running
    int landed = 0; // of those, kills after which the record under way was in the file all the same
    int leftTemporary = 0; // kills that left the new copy half made
    for (int k = 0; k < kills; ++k) {
        StoreWorker w;
        QVERIFY(spawn(w, file, "k" + QByteArray::number(k), 0, 10000, false));
        QByteArray line;
        QVERIFY(w.readLine(line));
        QCOMPARE(line, QByteArray("ready"));
        QTest::qSleep(int(random.bounded(31)));
        w.kill();
        const Report report = readReport(w);
        for (const QByteArray &id : report.ids)
            reported.insert(id);
        QVERIFY2(report.failures.isEmpty(), qPrintable(report.failures.join('\n')));

        const Contents c = readResults(file, cache);
        QVERIFY2(c.sound, qPrintable(QStringLiteral("after kill %1 (seed %2): %3").arg(k).arg(seed).arg(c.problem)));
        QVERIFY2(c.ids.contains(reported), qPrintable(QStringLiteral("after kill %1: a stored record is gone").arg(k)));
        if (!report.underWay.isEmpty()) {
            ++midStore;
            // A store cut short either is in the file whole (checked above) or is not there at all.
            if (c.ids.contains(report.underWay))
                ++landed;
        }
        // What a killed store leaves beside the file is never a results file.
        for (const QString &name : QDir(dir.path()).entryList(QDir::Files)) {
            if (temporary.match(name).hasMatch())
                ++leftTemporary;
            else
                QVERIFY2(name == QLatin1String("1170.14c") || name == QLatin1String("1170.14c.lock"), qPrintable(name));
        }
    }
    qInfo("%d kills: %d during a store (%d of them after the new copy was in place), %d leaving a half-made "
          "temporary file; %d records reported stored",
        kills, midStore, landed, leftTemporary, int(reported.size()));
    // The kills must have come where they can do harm, or surviving them proves nothing.
    QVERIFY2(midStore >= kills / 2, qPrintable(QStringLiteral("only %1 kills during a store").arg(midStore)));
    QVERIFY2(leftTemporary >= kills / 10,
        qPrintable(QStringLiteral("only %1 kills left a temporary file").arg(leftTemporary)));

    // The next store tidies away what the last kill left.
    const StoreResult r = StoreRecord(file, cache.of("final"));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({ "1170.14c", "1170.14c.lock" }));
    const Contents c = readResults(file, cache);
    QVERIFY2(c.sound, qPrintable(c.problem));
    QVERIFY(c.ids.contains(reported));
    QCOMPARE(r.counter, int(c.ids.size()));
}

QTEST_GUILESS_MAIN(TestResultsWriters)
#include "tst_resultswriters.moc"
