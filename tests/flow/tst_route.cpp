// What holds of the route whatever its rows: a pupil's run from the intro
// reaches the end through every page once at most, every page the table names
// is reached, every page leads on, no page leads back, closing a page ends the
// run or hides that page, and the class list decides only where it is tested.
// The rows themselves are the table's; a page added to the route keeps these.
#include "flow/Route.h"

#include <QList>
#include <QTest>

#include <map>
#include <set>

Q_DECLARE_METATYPE(PageId)

using Kind = Route::Move::Kind;
using Trigger = Route::Trigger;

namespace
{

bool shows(const Route::Move &move)
{
    return move.kind == Kind::Show || move.kind == Kind::ShowModal;
}

// Every page the table names, as the page a row is for or the page it moves.
std::set<PageId> namedPages()
{
    std::set<PageId> named;
    for (const Route::Row &row : Route::table()) {
        named.insert(row.from);
        if (row.move.kind != Kind::End && row.move.kind != Kind::Stay)
            named.insert(row.move.page);
    }
    return named;
}

// What a page reports once the pupil is done with it: its continue, or, for
// a page without one, that the record is stored.
Trigger doneTrigger(PageId page)
{
    for (const Route::Row &row : Route::table()) {
        if (row.from == page && row.trigger == Trigger::Continue)
            return Trigger::Continue;
    }
    return Trigger::Stored;
}

// A pupil's run from the intro: each page shown is activated, which may pass
// the pupil straight on, else the pupil finishes it. Ends at the first move
// that shows nothing, or when a page comes a second time.
struct Walk {
    QList<PageId> pages;
    Route::Move last; // the move that ended the walk
    bool again = false; // a page came a second time
};

Walk walk(bool list)
{
    Walk w;
    w.pages << PageId::Intro;
    for (;;) {
        const PageId page = w.pages.last();
        Route::Move move = Route::next(page, Trigger::Activated, list);
        if (!shows(move))
            move = Route::next(page, doneTrigger(page), list);
        if (!shows(move)) {
            w.last = move;
            return w;
        }
        if (w.pages.contains(move.page)) {
            w.again = true;
            return w;
        }
        w.pages << move.page;
    }
}

} // namespace

class TestRoute : public QObject
{
    Q_OBJECT
private slots:
    void runReachesTheEnd_data()
    {
        QTest::addColumn<bool>("list");
        QTest::newRow("with a class list") << true;
        QTest::newRow("without") << false;
    }
    // From the intro, with or without a list, every page leads on to another
    // until the completion page's stored record ends the run; no page comes twice.
    void runReachesTheEnd()
    {
        QFETCH(bool, list);
        const Walk w = walk(list);
        QVERIFY2(!w.again, "a page comes a second time");
        QCOMPARE(w.last.kind, Kind::End);
        QCOMPARE(w.pages.last(), PageId::Completion);
        QCOMPARE(doneTrigger(PageId::Completion), Trigger::Stored);
    }

    // The runs with and without a list between them show every page the
    // table names: no row is for a page no pupil sees.
    void everyPageIsReached()
    {
        std::set<PageId> reached;
        for (bool list : { true, false }) {
            for (PageId p : walk(list).pages)
                reached.insert(p);
        }
        QVERIFY(reached == namedPages());
    }

    // Every page's finishing trigger is answered, with and without a list: a
    // page the pupil finishes never leaves the pupil where they are.
    void everyPageLeadsOn()
    {
        for (PageId page : namedPages()) {
            for (bool list : { true, false }) {
                const Route::Move move = Route::next(page, doneTrigger(page), list);
                QVERIFY2(shows(move) || move.kind == Kind::End,
                    qPrintable(QStringLiteral("page %1, list %2").arg(int(page)).arg(list)));
            }
        }
    }

    // No page leads back to itself through any showing, whatever the
    // trigger or the list: the rows showing pages make no circle.
    void noPageLeadsBack()
    {
        std::map<PageId, std::set<PageId>> edges;
        for (const Route::Row &row : Route::table()) {
            if (shows(row.move))
                edges[row.from].insert(row.move.page);
        }
        for (PageId start : namedPages()) {
            std::set<PageId> seen;
            QList<PageId> todo { start };
            while (!todo.isEmpty()) {
                for (PageId next : edges[todo.takeLast()]) {
                    QVERIFY2(next != start, qPrintable(QStringLiteral("page %1 leads back").arg(int(start))));
                    if (seen.insert(next).second)
                        todo << next;
                }
            }
        }
    }

    // Closing a page ends the run, except a page that only the run with a
    // list shows: it hides itself and the run goes on. Closing never shows a page.
    void closingEndsTheRunOrHidesThePage()
    {
        const QList<PageId> withoutList = walk(false).pages;
        int hidden = 0;
        for (PageId page : namedPages()) {
            const Route::Move move = Route::next(page, Trigger::Closed, true);
            if (move.kind == Kind::Hide) {
                QCOMPARE(move.page, page);
                QVERIFY(!withoutList.contains(page));
                ++hidden;
            } else {
                QCOMPARE(move.kind, Kind::End);
            }
            QCOMPARE(Route::next(page, Trigger::Closed, false).kind, move.kind);
        }
        QCOMPARE(hidden, 2); // the surname and the classmate pages
    }

    // The class list only adds its own pages: the run without a list is the
    // run with one less the surname and the classmate pages.
    void theListAddsOnlyItsPages()
    {
        QList<PageId> withList = walk(true).pages;
        QVERIFY(withList.contains(PageId::Surname));
        QVERIFY(withList.contains(PageId::Classmates));
        withList.removeAll(PageId::Surname);
        withList.removeAll(PageId::Classmates);
        QCOMPARE(walk(false).pages, withList);
    }

    // A page whose list cannot be read passes the pupil on as a missing list
    // does.
    void anUnreadableListPassesOnAsAMissingOne()
    {
        int rows = 0;
        for (const Route::Row &row : Route::table()) {
            if (row.trigger != Trigger::ListUnavailable)
                continue;
            ++rows;
            const Route::Move move = Route::next(row.from, Trigger::ListUnavailable, true);
            QVERIFY(shows(move));
            QCOMPARE(move, Route::next(row.from, Trigger::Activated, false));
        }
        QVERIFY(rows > 0);
    }

    // The list is looked for exactly where the move depends on it.
    void theListIsTestedWhereItDecides()
    {
        std::set<std::pair<PageId, Trigger>> triggers;
        for (const Route::Row &row : Route::table())
            triggers.insert({ row.from, row.trigger });
        int tested = 0;
        for (const auto &[page, trigger] : triggers) {
            const bool decides = !(Route::next(page, trigger, true) == Route::next(page, trigger, false));
            QCOMPARE(Route::testsClassList(page, trigger), decides);
            tested += decides;
        }
        QVERIFY(tested > 0);
    }
};

QTEST_APPLESS_MAIN(TestRoute)
#include "tst_route.moc"
