#pragma once

#include "flow/PageId.h"
#include "flow/Route.h"

#include <QList>
#include <QObject>
#include <functional>
#include <span>

class PageBase;
struct AnswerSheet;
struct ClassListState;

// Carries out the route: listens to what the pages report and shows, hides
// or ends accordingly. Pages stay open beneath the next one; a modal showing
// makes every page open and usable at that moment unusable for the rest of
// the run (such a showing ends only with the program).
class PageFlow : public QObject
{
    Q_OBJECT
public:
    // onEnd runs once, when the end is requested; by default it ends the
    // event loop with code 0 once the current event has been handled, without
    // asking any page to close. The flow follows `route`, the program's own
    // unless a test gives another.
    PageFlow(AnswerSheet &sheet, ClassListState &classList, std::function<void()> onEnd = {},
        std::span<const Route::Row> route = Route::table());

    void add(PageBase *page);
    // The page added for the id, or null.
    PageBase *page(PageId id) const;
    // Every page added, in the order added.
    const QList<PageBase *> &pages() const { return m_pages; }

    // ShowPage: shows the page on top of the others and activates it.
    void ShowPage(PageId id);
    // ShowPageModal: the pages open and usable now become unusable, then ShowPage.
    void ShowPageModal(PageId id);
    // RequestEnd: every page is hidden and unusable at once and the program
    // ends once the current event has been handled. Later reports do nothing.
    void RequestEnd();
    // ClassListExists: whether the class has a class list to use (found in
    // the working directory and not found unreadable earlier in the run).
    bool ClassListExists() const;

    // Every page shown so far, in order, for tests and checks.
    const QList<PageId> &shown() const { return m_shown; }

private:
    void onReport(PageId from, Route::Trigger trigger);
    void apply(const Route::Move &move);

    AnswerSheet &m_sheet;
    ClassListState &m_classList;
    std::function<void()> m_onEnd;
    std::span<const Route::Row> m_route;
    QList<PageBase *> m_pages;
    QList<PageId> m_shown;
    bool m_endRequested = false;
};
