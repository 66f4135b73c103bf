#pragma once

#include "AnswerSheet.h"
#include "PageSequence.h"
#include "Session.h"

#include <functional>
#include <memory>
#include <vector>

class Clock;
class Messages;
class PageBase;

// One run of the questionnaire: the answer sheet and every page, created
// once, hidden, in the order the program has always created them.
class Questionnaire {
public:
    Questionnaire(const Clock &clock, Messages &messages, std::function<void()> onEnd = {});
    ~Questionnaire();

    AnswerSheet &sheet() { return m_sheet; }
    PageSequence &pages() { return m_pages; }
    // Shows the intro page, the main window.
    void start();

private:
    AnswerSheet m_sheet;
    PageSequence m_pages;
    Session m_session;
    std::vector<std::unique_ptr<PageBase>> m_owned;
};

namespace Startup {
// Shows the splash page for this long before the pages are created.
inline constexpr int SplashMilliseconds = 2000;
} // namespace Startup
