#include "ExtraDisciplinesPage.h"
#include "ui/widgets/Look.h"

namespace
{

constexpr OptionColumn Columns[] = {
    { .x = 24, .width = 33, .fontPixels = 13, .bold = true },
    { .x = 75, .width = 33, .fontPixels = 13, .bold = true },
    { .x = 123, .width = 33, .fontPixels = 13, .bold = true },
    { .x = 171, .width = 33, .fontPixels = 13, .bold = true },
    { .x = 219, .width = 33, .fontPixels = 13, .bold = true },
    { .x = 267, .width = 33, .fontPixels = 13, .bold = true },
    { .x = 315, .width = 33, .fontPixels = 13, .bold = true },
    { .x = 363, .width = 33, .fontPixels = 13, .bold = true },
    { .x = 411, .width = 33, .fontPixels = 13, .bold = true },
    { .x = 459, .width = 33, .fontPixels = 13, .bold = true },
};

constexpr int RowTops[] = { 32, 80, 136, 192, 248 };

const SubjectFormLayout Layout {
    .id = PageId::Extra,
    .question = SubjectQuestions::Extra,
    .title = "Form_Dop",
    .client = { 1022, 738 },
    .header = { .name = "Panel1", .rect = { 16, 24, 985, 73 }, .color = Look::Ink },
    .names = { .name = "Panel3", .rect = { 16, 108, 361, 311 }, .color = Look::Slate },
    .options = { .name = "Panel2", .rect = { 381, 108, 510, 311 }, .color = Look::Ink },
    .answers = { .name = "Panel4", .rect = { 896, 108, 105, 311 }, .color = Look::Slate },
    .questionAt = { 29, 9 },
    .questionText = "Насколько Вы интересуетесь следующими дисциплинами:\n"
                    "0 - совершенно не интересно... 9 -  очень интересно. Может быть любое значение от 0 до 9.",
    .questionUnderlined = false,
    .nameX = 15,
    .columns = Columns,
    .rowTops = RowTops,
    .answerX = 49,
    .answerFontPixels = 21,
    .continueName = "Button100",
    .continueRect = { 444, 690, 280, 40 },
    .segment = &AnswerSheet::ExtraText,
};

} // namespace

ExtraDisciplinesPage::ExtraDisciplinesPage(Session &session)
    : SubjectForm(session, Layout)
{
}
