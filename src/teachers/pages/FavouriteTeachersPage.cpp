#include "FavouriteTeachersPage.h"

#include "flow/AnswerSheet.h"

namespace
{

const TeacherPageLayout Layout {
    .id = PageId::Favourite,
    .title = "Наиболее любимые преподаватели",
    .client = { 1024, 749 },
    .header = { 14, 24, 985, 81 },
    .buttons = { 392, 112, 468, 577 },
    .names = { 15, 112, 375, 577 },
    .marks = { 862, 112, 136, 577 },
    .question = "Отметьте  3-ех наиболее любимых преподавателей, нажав соответствующую кнопку.",
    .questionRect = { 69, 17, 0, 0 },
    .hintAt = { 294, 48 },
    .buttonTops = { 32, 89, 144, 208, 264, 320, 368, 419, 478, 530 },
    .counterRect = { 869, 705, 117, 24 },
    .continueRect = { 500, 696, 280, 40 },
};

} // namespace

FavouriteTeachersPage::FavouriteTeachersPage(Session &session)
    : TeacherPage(session, Layout)
{
}

void FavouriteTeachersPage::writeChoice()
{
    session().sheet.FavouriteText = choice().segment();
    done();
}
