#include "InterestPage.h"
#include "ui/widgets/Look.h"

namespace
{

constexpr OptionColumn Columns[] = {
    { .x = 20, .width = 33, .fontPixels = 13, .bold = true },
    { .x = 71, .width = 33, .fontPixels = 13, .bold = true },
    { .x = 119, .width = 33, .fontPixels = 13, .bold = true },
    { .x = 169, .width = 33, .fontPixels = 13, .bold = true },
    { .x = 217, .width = 33, .fontPixels = 13, .bold = true },
    { .x = 265, .width = 33, .fontPixels = 13, .bold = true },
    { .x = 313, .width = 33, .fontPixels = 13, .bold = true },
    { .x = 361, .width = 33, .fontPixels = 13, .bold = true },
    { .x = 409, .width = 33, .fontPixels = 13, .bold = true },
    { .x = 458, .width = 33, .fontPixels = 13, .bold = true },
};

constexpr int RowTops[] = { 32, 81, 132, 188, 244, 300, 359, 414, 468, 520 };

const SubjectFormLayout Layout {
    .id = PageId::Interest,
    .question = SubjectQuestions::Interest,
    .title = "Отношение к предмету",
    .client = { 1022, 738 },
    .header = { .name = "Panel1", .rect = { 16, 24, 985, 73 }, .color = Look::Ink },
    .names = { .name = "Panel3", .rect = { 16, 104, 361, 577 }, .color = Look::Slate },
    .options = { .name = "Panel2", .rect = { 381, 104, 510, 577 }, .color = Look::Ink },
    .answers = { .name = "Panel4", .rect = { 896, 104, 105, 577 }, .color = Look::Slate },
    .questionAt = { 29, 9 },
    .questionText = "Ваш интерес к предмету по следующей шкале:\n"
                    "0 - совершенно не интересно... 9 -  очень интересно. Может быть любое значение от 0 до 9.",
    .questionUnderlined = false,
    .nameX = 56,
    .bottomNameX = 59,
    .columns = Columns,
    .rowTops = RowTops,
    .answerX = 49,
    .answerFontPixels = 21,
    .continueName = "Button100",
    .continueRect = { 492, 691, 280, 40 },
    .segment = &AnswerSheet::InterestText,
};

} // namespace

InterestPage::InterestPage(Session &session)
    : SubjectForm(session, Layout)
{
}
