#include "DemandingTeachersPage.h"

#include "flow/AnswerSheet.h"
#include "flow/TestClock.h"

namespace
{

const TeacherPageLayout Layout {
    .id = PageId::Demanding,
    .title = "Наиболее требовательные преподаватели",
    .client = { 1024, 749 },
    .header = { 14, 24, 985, 81 },
    .buttons = { 392, 112, 468, 577 },
    .names = { 15, 112, 376, 577 },
    .marks = { 862, 112, 137, 577 },
    .question = "Отметьте  3-ех наиболее требовательных (на Ваш взгляд) преподавателей,\n"
                "                                    нажав соответствующую кнопку.",
    .questionRect = { 77, 1, 763, 48 },
    .hintAt = { 259, 49 },
    .buttonTops = { 32, 89, 145, 201, 257, 310, 361, 417, 472, 528 },
    .counterRect = { 869, 701, 117, 24 },
    .continueRect = { 492, 696, 280, 40 },
};

} // namespace

DemandingTeachersPage::DemandingTeachersPage(Session &session)
    : TeacherPage(session, Layout)
{
}

void DemandingTeachersPage::writeChoice()
{
    Session &s = session();
    // The time is taken before anything else, at the press itself.
    s.sheet.TotalSeconds = TestClock::ElapsedSeconds(s.sheet, s.clock);
    s.sheet.DemandingText = choice().segment();
    done();
}
