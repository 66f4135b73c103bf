// The clock box a timed page shows the test time in.
#include "ManualClock.h"
#include "flow/AnswerSheet.h"
#include "flow/TestClock.h"
#include "ui/ClockBox.h"

#include <QTest>

class TestClockBox : public QObject
{
    Q_OBJECT
private slots:
    void clockBoxShowsTheTestTimeEachSecond()
    {
        AnswerSheet sheet;
        ManualClock clock(50'000);
        QWidget page;
        ClockBox box(&page, "Edit1", QRect(8, 704, 45, 24), 13, sheet, clock);
        QCOMPARE(box.timer()->interval(), 1000);
        QVERIFY(box.timer()->isActive());
        // Calling tick by hand rather than waiting on the one-second timer keeps the test
        // independent of real time.
        box.tick();
        QVERIFY(box.text().isEmpty()); // no test time before the grades page

        TestClock::start(sheet, clock);
        // (59*60+59)*1000+999 is 3,599,999 ms, one millisecond short of an hour, so the part
        // second is dropped rather than rounded and the box shows 59:59.
        clock.advance((59 * 60 + 59) * 1000 + 999);
        box.tick();
        QCOMPARE(box.text(), QStringLiteral("59:59"));
        box.setText(QStringLiteral("typed"));
        clock.advance(1);
        box.tick();
        // One more millisecond makes a full hour, which shows as 00:00, and the tick writes over
        // the typed text.
        QCOMPARE(box.text(), QStringLiteral("00:00"));
    }
};

QTEST_MAIN(TestClockBox)
#include "tst_clockbox.moc"
