#include "FavouriteTeachersPage.h"

#include "flow/AnswerSheet.h"

namespace
{

const TeacherPageLayout Layout {
    PageId::Favourite,
    "Наиболее любимые преподаватели",
    QSize(1024, 749),
    QRect(14, 24, 985, 81),
    QRect(392, 112, 468, 577),
    QRect(15, 112, 375, 577),
    QRect(862, 112, 136, 577),
    "Отметьте  3-ех наиболее любимых преподавателей, нажав соответствующую кнопку.",
    QRect(69, 17, 0, 0),
    QPoint(294, 48),
    { 32, 89, 144, 208, 264, 320, 368, 419, 478, 530 },
    QRect(869, 705, 117, 24),
    QRect(500, 696, 280, 40),
};

} // namespace

FavouriteTeachersPage::FavouriteTeachersPage(Session &session)
    : TeacherPage(session, Layout)
{
}

void FavouriteTeachersPage::AdvGlassButton1Click()
{
    session().sheet.FavouriteText = choice().segment();
    done();
}
