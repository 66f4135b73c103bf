#include "Questionnaire.h"

#include "classlist/ClassmatePage.h"
#include "classlist/SurnamePage.h"
#include "flow/CoordinatesPage.h"
#include "flow/IntroPage.h"
#include "results/CompletionPage.h"
#include "subjects/DistractionPage.h"
#include "subjects/ExtraDisciplinesPage.h"
#include "subjects/GradesPage.h"
#include "subjects/HomeworkPage.h"
#include "subjects/InterestPage.h"
#include "teachers/DemandingTeachersPage.h"
#include "teachers/FavouriteTeachersPage.h"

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
