/*
 * Builds one run. The flow and the session refer to m_sheet and m_classList, which are declared
 * before them and so exist first. Each factory's page is owned here and added to the flow.
 */
#include "Questionnaire.h"

#include "Pages.h"
#include "ui/PageBase.h"

Questionnaire::Questionnaire(
    const Clock &clock, Messages &messages, std::function<void()> onEnd, const Pages::Setup &setup)
    : m_flow(m_sheet, m_classList, std::move(onEnd), setup.route)
    , m_session { m_sheet, clock, messages, m_classList }
{
    for (const Pages::Factory create : setup.pages) {
        m_owned.push_back(create(m_session));
        m_flow.add(m_owned.back().get());
    }
}

Questionnaire::~Questionnaire() = default;

void Questionnaire::start()
{
    m_flow.ShowPage(PageId::Intro);
}
