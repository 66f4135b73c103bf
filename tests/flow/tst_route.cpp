// The route of a run, row by row, and the two shapes a whole run can take.
#include "flow/Route.h"

#include <QTest>

Q_DECLARE_METATYPE(PageId)
Q_DECLARE_METATYPE(Route::Trigger)
Q_DECLARE_METATYPE(Route::Move::Kind)

using Kind = Route::Move::Kind;
using Trigger = Route::Trigger;

class TestRoute : public QObject
{
    Q_OBJECT
private slots:
    void next_data()
    {
        QTest::addColumn<PageId>("from");
        QTest::addColumn<Trigger>("trigger");
        QTest::addColumn<bool>("list");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<PageId>("to");
        const auto row = [](const char *name, PageId from, Trigger t, bool list, Kind kind, PageId to) {
            QTest::newRow(name) << from << t << list << kind << to;
        };
        using P = PageId;
        row("intro continue", P::Intro, Trigger::Continue, false, Kind::ShowModal, P::Coordinates);
        row("coordinates, list", P::Coordinates, Trigger::Continue, true, Kind::Show, P::Surname);
        row("coordinates, no list", P::Coordinates, Trigger::Continue, false, Kind::Show, P::Grades);
        row("surname activated, list", P::Surname, Trigger::Activated, true, Kind::Stay, P::Intro);
        row("surname activated, no list", P::Surname, Trigger::Activated, false, Kind::Show, P::Grades);
        row("surname list unreadable", P::Surname, Trigger::ListUnavailable, true, Kind::Show, P::Grades);
        row("surname continue", P::Surname, Trigger::Continue, true, Kind::Show, P::Grades);
        row("grades continue", P::Grades, Trigger::Continue, false, Kind::ShowModal, P::Homework);
        row("homework continue", P::Homework, Trigger::Continue, false, Kind::Show, P::Distraction);
        row("distraction continue", P::Distraction, Trigger::Continue, false, Kind::Show, P::Interest);
        row("interest continue", P::Interest, Trigger::Continue, false, Kind::Show, P::Extra);
        row("extra continue", P::Extra, Trigger::Continue, false, Kind::Show, P::Favourite);
        row("favourite continue", P::Favourite, Trigger::Continue, false, Kind::Show, P::Demanding);
        row("demanding, list", P::Demanding, Trigger::Continue, true, Kind::Show, P::Classmates);
        row("demanding, no list", P::Demanding, Trigger::Continue, false, Kind::Show, P::Completion);
        row("classmates activated, list", P::Classmates, Trigger::Activated, true, Kind::Stay, P::Intro);
        row("classmates activated, no list", P::Classmates, Trigger::Activated, false, Kind::Show, P::Completion);
        row("classmates list unreadable", P::Classmates, Trigger::ListUnavailable, true, Kind::Show, P::Completion);
        row("classmates fourth continue", P::Classmates, Trigger::Continue, true, Kind::Show, P::Completion);
        row("completion activated", P::Completion, Trigger::Activated, false, Kind::Hide, P::Classmates);
        row("completion stored", P::Completion, Trigger::Stored, false, Kind::End, P::Intro);
        row("intro activated", P::Intro, Trigger::Activated, false, Kind::Stay, P::Intro);
        row("surname closed", P::Surname, Trigger::Closed, true, Kind::Hide, P::Surname);
        row("classmates closed", P::Classmates, Trigger::Closed, true, Kind::Hide, P::Classmates);
        for (PageId p : { P::Intro, P::Coordinates, P::Grades, P::Homework, P::Distraction, P::Interest, P::Extra,
                 P::Favourite, P::Demanding, P::Completion }) {
            QTest::newRow(qPrintable(QStringLiteral("page %1 closed").arg(int(p))))
                << p << Trigger::Closed << true << Kind::End << P::Intro;
        }
    }
    void next()
    {
        QFETCH(PageId, from);
        QFETCH(Trigger, trigger);
        QFETCH(bool, list);
        QFETCH(Kind, kind);
        QFETCH(PageId, to);
        const Route::Move move = Route::next(from, trigger, list);
        QCOMPARE(move.kind, kind);
        if (kind != Kind::Stay && kind != Kind::End)
            QCOMPARE(move.page, to);
    }

    // Only the two branches and the two list pages' activations look for the list.
    void classListIsTestedAtTheBranchesOnly()
    {
        int tests = 0;
        for (const Route::Row &row : Route::table()) {
            if (Route::testsClassList(row.from, row.trigger))
                ++tests;
        }
        QCOMPARE(tests, 6); // two rows each for the four places
        QVERIFY(Route::testsClassList(PageId::Coordinates, Trigger::Continue));
        QVERIFY(Route::testsClassList(PageId::Demanding, Trigger::Continue));
        QVERIFY(Route::testsClassList(PageId::Surname, Trigger::Activated));
        QVERIFY(Route::testsClassList(PageId::Classmates, Trigger::Activated));
        QVERIFY(!Route::testsClassList(PageId::Surname, Trigger::Continue));
        QVERIFY(!Route::testsClassList(PageId::Grades, Trigger::Continue));
    }

    // Following every continue from the intro gives one of the two shapes of a run.
    void wholeRuns_data()
    {
        QTest::addColumn<bool>("list");
        QTest::addColumn<QList<PageId>>("pages");
        using P = PageId;
        QTest::newRow("with a class list")
            << true
            << QList<PageId> { P::Intro, P::Coordinates, P::Surname, P::Grades, P::Homework, P::Distraction,
                   P::Interest, P::Extra, P::Favourite, P::Demanding, P::Classmates, P::Completion };
        QTest::newRow("without") << false
                                 << QList<PageId> { P::Intro, P::Coordinates, P::Grades, P::Homework, P::Distraction,
                                        P::Interest, P::Extra, P::Favourite, P::Demanding, P::Completion };
    }
    void wholeRuns()
    {
        QFETCH(bool, list);
        QFETCH(QList<PageId>, pages);
        QList<PageId> walked { PageId::Intro };
        for (;;) {
            const Route::Move move = Route::next(walked.last(), Trigger::Continue, list);
            if (move.kind != Kind::Show && move.kind != Kind::ShowModal)
                break;
            walked << move.page;
        }
        QCOMPARE(walked, pages);
        QCOMPARE(Route::next(PageId::Completion, Trigger::Stored, list).kind, Kind::End);
    }
};

QTEST_APPLESS_MAIN(TestRoute)
#include "tst_route.moc"
