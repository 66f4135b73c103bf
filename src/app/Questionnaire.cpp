#include "Questionnaire.h"

#include "classlist/pages/ClassmatePage.h"
#include "classlist/pages/SurnamePage.h"
#include "flow/pages/CoordinatesPage.h"
#include "flow/pages/IntroPage.h"
#include "results/pages/CompletionPage.h"
#include "subjects/pages/DistractionPage.h"
#include "subjects/pages/ExtraDisciplinesPage.h"
#include "subjects/pages/GradesPage.h"
#include "subjects/pages/HomeworkPage.h"
#include "subjects/pages/InterestPage.h"
#include "teachers/pages/DemandingTeachersPage.h"
#include "teachers/pages/FavouriteTeachersPage.h"

namespace
{
template <typename Page> std::unique_ptr<PageBase> create(Session &session)
{
    return std::make_unique<Page>(session);
}
} // namespace

Questionnaire::Questionnaire(const Clock &clock, Messages &messages, std::function<void()> onEnd)
    : m_flow(m_sheet, m_classList, std::move(onEnd))
    , m_session { m_sheet, clock, messages, m_classList }
{
    using Factory = std::unique_ptr<PageBase> (*)(Session &);
    static constexpr Factory CreationOrder[] = {
        create<IntroPage>,
        create<GradesPage>,
        create<HomeworkPage>,
        create<DistractionPage>,
        create<InterestPage>,
        create<FavouriteTeachersPage>,
        create<DemandingTeachersPage>,
        create<CompletionPage>,
        create<CoordinatesPage>,
        create<ExtraDisciplinesPage>,
        create<ClassmatePage>,
        create<SurnamePage>,
    };
    for (Factory make : CreationOrder) {
        m_owned.push_back(make(m_session));
        m_flow.add(m_owned.back().get());
    }
}

Questionnaire::~Questionnaire() = default;

void Questionnaire::start()
{
    m_flow.ShowPage(PageId::Intro);
}
