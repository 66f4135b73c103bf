#include "ManualClock.h"
#include "flow/AnswerSheet.h"
#include "flow/TestClock.h"

#include <QTest>
#include <limits>

class TestElapsedTime : public QObject
{
    Q_OBJECT
private slots:
    void elapsedSecondsRoundHalvesToEven_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<int>("seconds");
        QTest::newRow("0.4 s") << qint64(400) << 0;
        QTest::newRow("0.5 s") << qint64(500) << 0;
        QTest::newRow("1.5 s") << qint64(1500) << 2;
        QTest::newRow("2.5 s") << qint64(2500) << 2;
        QTest::newRow("3.5 s") << qint64(3500) << 4;
        QTest::newRow("2.501 s") << qint64(2501) << 3;
        QTest::newRow("999.5 s") << qint64(999500) << 1000;
        QTest::newRow("clock set back 1.5 s") << qint64(-1500) << -2;
        QTest::newRow("clock set back 2.5 s") << qint64(-2500) << -2;
        QTest::newRow("clock set back 0.7 s") << qint64(-700) << -1;
    }
    void elapsedSecondsRoundHalvesToEven()
    {
        QFETCH(qint64, ms);
        QFETCH(int, seconds);
        const qint64 start = 1'700'000'000'123;
        ManualClock clock(start);
        AnswerSheet sheet;
        TestClock::start(sheet, clock);
        QCOMPARE(*sheet.TestStart, start);
        clock.advance(ms);
        QCOMPARE(TestClock::ElapsedSeconds(sheet, clock), seconds);
    }

    void clockText_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("start") << qint64(0) << QByteArray("00:00");
        QTest::newRow("seconds cut down") << qint64(1999) << QByteArray("00:01");
        QTest::newRow("59:59") << qint64((59 * 60 + 59) * 1000) << QByteArray("59:59");
        QTest::newRow("one hour") << qint64(3600 * 1000) << QByteArray("00:00");
        QTest::newRow("61:05") << qint64((61 * 60 + 5) * 1000) << QByteArray("01:05");
        QTest::newRow("16:40") << qint64(1000 * 1000) << QByteArray("16:40");
    }
    void clockText()
    {
        QFETCH(qint64, ms);
        QFETCH(QByteArray, text);
        QCOMPARE(TestClock::clockText(ms), text);
    }

    void staysInThe32BitRange()
    {
        QCOMPARE(TestClock::roundToSeconds(qint64(1) << 50), std::numeric_limits<qint32>::max());
        QCOMPARE(TestClock::roundToSeconds(-(qint64(1) << 50)), std::numeric_limits<qint32>::min());
    }

    void unsetStartCountsNothing()
    {
        ManualClock clock(5000);
        AnswerSheet sheet;
        QCOMPARE(TestClock::ElapsedSeconds(sheet, clock), 0);
    }
};

QTEST_GUILESS_MAIN(TestElapsedTime)
#include "tst_elapsedtime.moc"
