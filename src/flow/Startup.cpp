#include "Startup.h"

#include "Unit8_Coord.h"
#include "Unit_Vveden.h"
#include "classlist/Unit10_FamFile.h"
#include "classlist/Unit_Psychology1.h"
#include "results/Unit7_Fam.h"
#include "subjects/Unit1_Ball.h"
#include "subjects/Unit2_House.h"
#include "subjects/Unit3_Eff.h"
#include "subjects/Unit4_Intrest.h"
#include "subjects/Unit9_Dop.h"
#include "teachers/Unit5_Love.h"
#include "teachers/Unit6_Treb.h"

namespace {
template <typename Page>
std::unique_ptr<PageBase> create(Session &session)
{
    return std::make_unique<Page>(session);
}
} // namespace

Questionnaire::Questionnaire(const Clock &clock, Messages &messages, std::function<void()> onEnd)
    : m_pages(m_sheet, std::move(onEnd)), m_session{m_sheet, clock, m_pages, messages}
{
    using Factory = std::unique_ptr<PageBase> (*)(Session &);
    static constexpr Factory CreationOrder[] = {
        create<TForm_Vveden>,   create<TForm1_Ball>, create<TForm2_House>,       create<TForm3_Eff>,
        create<TForm4_Intrest>, create<TForm5_Love>, create<TForm6_Treb>,        create<TForm7_Fam>,
        create<TForm8_Coord>,   create<TForm_Dop>,   create<TForm_Psychology1>, create<TForm_FamFile>,
    };
    for (Factory make : CreationOrder) {
        m_owned.push_back(make(m_session));
        m_pages.add(m_owned.back().get());
    }
}

Questionnaire::~Questionnaire() = default;

void Questionnaire::start()
{
    m_pages.ShowPage(PageId::Intro);
}
