#pragma once

#include "PageId.h"

#include <QList>
#include <array>
#include <functional>

class PageBase;
struct AnswerSheet;

// Moves the pupil from page to page. Pages stay open beneath the next one;
// a modal showing makes every page open at that moment unusable for the rest
// of the run (such a showing ends only with the program).
class PageSequence
{
public:
    // onEnd runs when the end is requested; by default it quits the event loop
    // once the current event has been handled.
    explicit PageSequence(const AnswerSheet &sheet, std::function<void()> onEnd = {});

    void add(PageBase *page);
    PageBase *page(PageId id) const { return m_pages[size_t(id)]; }

    // ShowPage: shows the page on top of the others and activates it.
    void ShowPage(PageId id);
    // ShowPageModal: the pages open and usable now become unusable, then ShowPage.
    void ShowPageModal(PageId id);
    void hidePage(PageId id);
    // Hides every page at the end of a run.
    void closeAll();
    // RequestEnd: ends the program once the current event has been handled.
    void RequestEnd();
    void requestEnd() { RequestEnd(); }
    bool endRequested() const { return m_endRequested; }
    // ClassListExists: whether ClassListFile names a file in the working directory.
    bool ClassListExists() const;

    // Every page shown so far, in order, for tests and checks.
    const QList<PageId> &shown() const { return m_shown; }

private:
    const AnswerSheet &m_sheet;
    std::function<void()> m_onEnd;
    std::array<PageBase *, PageCount> m_pages {};
    QList<PageId> m_shown;
    bool m_endRequested = false;
};
