#include "DemandingTeachersPage.h"

#include "flow/AnswerSheet.h"
#include "flow/TestClock.h"

namespace
{

const TeacherPageLayout Layout {
    PageId::Demanding,
    "Наиболее требовательные преподаватели",
    QSize(1024, 749),
    QRect(14, 24, 985, 81),
    QRect(392, 112, 468, 577),
    QRect(15, 112, 376, 577),
    QRect(862, 112, 137, 577),
    "Отметьте  3-ех наиболее требовательных (на Ваш взгляд) преподавателей,\n"
    "                                    нажав соответствующую кнопку.",
    QRect(77, 1, 763, 48),
    QPoint(259, 49),
    { 32, 89, 145, 201, 257, 310, 361, 417, 472, 528 },
    QRect(869, 701, 117, 24),
    QRect(492, 696, 280, 40),
};

} // namespace

DemandingTeachersPage::DemandingTeachersPage(Session &session)
    : TeacherPage(session, Layout)
{
}

void DemandingTeachersPage::AdvGlassButton1Click()
{
    Session &s = session();
    // The time is taken before anything else, at the press itself.
    s.sheet.TotalSeconds = TestClock::ElapsedSeconds(s.sheet, s.clock);
    s.sheet.DemandingText = choice().segment();
    done();
}
