/*
 * Registers every questionnaire page as a factory. Each entry is an instantiation of create<Page>,
 * which builds that page from the shared Session. all() exposes the table as a span, whose order
 * is only the order of creation, because the flow finds pages by their id.
 */
#include "Pages.h"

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

namespace Pages
{
namespace
{

template <typename Page> std::unique_ptr<PageBase> create(Session &session)
{
    return std::make_unique<Page>(session);
}

// constexpr works because each entry is a plain function pointer fixed at compile time.
constexpr Factory Factories[] = {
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

} // namespace

std::span<const Factory> all()
{
    return Factories;
}

} // namespace Pages
