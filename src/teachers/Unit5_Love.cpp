#include "Unit5_Love.h"

#include "flow/AnswerSheet.h"
#include "flow/PageSequence.h"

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

TForm5_Love::TForm5_Love(Session &session)
    : TeacherPage(session, Layout)
{
}

void TForm5_Love::AdvGlassButton1Click()
{
    session().sheet.FavouriteText = choice().segment();
    session().pages.ShowPage(PageId::Demanding);
}
