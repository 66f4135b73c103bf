#pragma once

#include "PageFlow.h"
#include "Pages.h"
#include "classlist/ClassListState.h"
#include "flow/AnswerSheet.h"
#include "ui/Session.h"

#include <functional>
#include <memory>
#include <vector>

class Clock;
class Messages;
class PageBase;

// One run of the questionnaire: the answer sheet, the state the pages share,
// the page flow and every page of the setup (by default Pages::all() on the
// program's route), created once, hidden, in the order listed there.
class Questionnaire
{
public:
    Questionnaire(
        const Clock &clock, Messages &messages, std::function<void()> onEnd = {}, const Pages::Setup &setup = {});
    ~Questionnaire();

    AnswerSheet &sheet() { return m_sheet; }
    PageFlow &flow() { return m_flow; }
    // Shows the intro page, the main window.
    void start();

    // The splash page stays this long before the pages are created.
    static constexpr int SplashMilliseconds = 2000;

private:
    AnswerSheet m_sheet;
    ClassListState m_classList;
    PageFlow m_flow;
    Session m_session;
    std::vector<std::unique_ptr<PageBase>> m_owned;
};
