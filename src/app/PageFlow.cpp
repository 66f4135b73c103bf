/*
 * Routes the questionnaire between pages. Each added page's `reported` signal reaches onReport.
 * onReport may first check for a class list, then asks Route::next for a move from the route
 * table, and apply carries the move out by showing a page, showing it modally, hiding it or ending
 * the run. The m_endRequested flag is shared by ShowPage, RequestEnd and onReport: once it is set,
 * all three return at once, so nothing is shown or routed after the end.
 */
#include "PageFlow.h"

#include "classlist/ClassListState.h"
#include "flow/AnswerSheet.h"
#include "ui/PageBase.h"

#include <QCoreApplication>

PageFlow::PageFlow(
    AnswerSheet &sheet, ClassListState &classList, std::function<void()> onEnd, std::span<const Route::Row> route)
    : m_sheet(sheet)
    , m_classList(classList)
    , m_onEnd(std::move(onEnd))
    , m_route(route)
{
    // exit(), not quit(): quit() first asks every window to close, and a page
    // made unusable by a modal showing refuses, which would keep the program
    // running with nothing usable on screen.
    if (!m_onEnd)
        m_onEnd = [] { QCoreApplication::exit(0); };
}

void PageFlow::add(PageBase *page)
{
    // Ids must be unique, because page() returns the first match and a duplicate would never be
    // found. The check runs only in debug builds.
    Q_ASSERT(!this->page(page->id()));
    m_pages.append(page);
    connect(page, &PageBase::reported, this, &PageFlow::onReport);
}

PageBase *PageFlow::page(PageId id) const
{
    for (PageBase *p : m_pages) {
        if (p->id() == id)
            return p;
    }
    return nullptr;
}

void PageFlow::ShowPage(PageId id)
{
    if (m_endRequested)
        return;
    // The id is recorded before the lookup, so shown() lists it even when no page was added for
    // it.
    m_shown.append(id);
    PageBase::noteHandOver();
    PageBase *p = page(id);
    if (!p)
        return;
    p->show();
    p->raise();
    p->activateWindow();
    p->noteActivated(true);
}

void PageFlow::ShowPageModal(PageId id)
{
    // Only pages visible at this moment are disabled; hidden ones stay enabled. Nothing in this
    // class enables them again.
    for (PageBase *p : std::as_const(m_pages)) {
        if (p->isVisible() && p->id() != id)
            p->setEnabled(false);
    }
    ShowPage(id);
}

void PageFlow::RequestEnd()
{
    if (m_endRequested)
        return;
    // The flag is set before the pages are hidden and m_onEnd runs, so a report or second request
    // during that returns at once.
    m_endRequested = true;
    for (PageBase *p : std::as_const(m_pages)) {
        p->setEnabled(false);
        p->hide();
    }
    m_onEnd();
}

bool PageFlow::ClassListExists() const
{
    return m_classList.test(m_sheet.ClassListFile);
}

void PageFlow::onReport(PageId from, Route::Trigger trigger)
{
    if (m_endRequested)
        return;
    if (trigger == Route::Trigger::ListUnavailable) {
        // No empty grids: the page whose list could not be read goes away.
        m_classList.unreadable = m_sheet.ClassListFile;
        if (PageBase *p = page(from))
            p->hide();
    }
    bool available = false;
    if (Route::testsClassList(from, trigger, m_route)) {
        // On Continue the sheet forms ClassListFile first, so that the test uses the file named by
        // the current answers.
        if (trigger == Route::Trigger::Continue)
            m_sheet.formClassListFile();
        available = ClassListExists();
    }
    const Route::Move move = Route::next(from, trigger, available, m_route);
    if (trigger == Route::Trigger::Activated && Route::runsActivation(move)) {
        if (PageBase *p = page(from))
            p->runActivation();
        // runActivation may itself request the end, and then the move must not be applied.
        if (m_endRequested)
            return;
    }
    apply(move);
}

void PageFlow::apply(const Route::Move &move)
{
    using Kind = Route::Move::Kind;
    switch (move.kind) {
    case Kind::Stay:
        break;
    case Kind::Show:
        ShowPage(move.page);
        break;
    case Kind::ShowModal:
        ShowPageModal(move.page);
        break;
    case Kind::Hide:
        if (PageBase *p = page(move.page))
            p->hide();
        break;
    case Kind::End:
        RequestEnd();
        break;
    }
}
