#include "DistractionPage.h"
#include "ui/widgets/Look.h"

namespace
{

constexpr OptionColumn Columns[] = {
    { .x = 9, .width = 81, .fontPixels = 11, .bold = false, .firstRowWidth = 83 },
    { .x = 97, .width = 81, .fontPixels = 11, .bold = false, .firstRowWidth = 83 },
    { .x = 185, .width = 81, .fontPixels = 11, .bold = false, .firstRowWidth = 83 },
    { .x = 273, .width = 81, .fontPixels = 11, .bold = false, .firstRowWidth = 83 },
    { .x = 361, .width = 81, .fontPixels = 11, .bold = false, .firstRowWidth = 83 },
    { .x = 449, .width = 81, .fontPixels = 11, .bold = false, .firstRowWidth = 83 },
};

constexpr int RowTops[] = { 27, 82, 138, 194, 250, 306, 362, 418, 476, 532 };

const SubjectFormLayout Layout {
    .id = PageId::Distraction,
    .question = SubjectQuestions::Distraction,
    .title = "Время",
    .client = { 1024, 738 },
    .header = { .name = "Panel1", .rect = { 9, 24, 1000, 81 }, .color = Look::Ink },
    .names = { .name = "Panel3", .rect = { 13, 108, 348, 575 }, .color = Look::Slate },
    .options = { .name = "Panel4", .rect = { 363, 108, 545, 575 }, .color = Look::Ink },
    .answers = { .name = "Panel2", .rect = { 913, 108, 94, 575 }, .color = Look::Slate, .border = false },
    .questionAt = { 204, 24 },
    .questionText = "Сколько минут в среднем вы отвлекаетесь на уроке?",
    .questionUnderlined = true,
    .nameX = 56,
    .columns = Columns,
    .rowTops = RowTops,
    .answerX = 20,
    .answerFontPixels = 12,
    .continueName = "Button100",
    .continueRect = { 468, 691, 280, 40 },
    .segment = &AnswerSheet::DistractionText,
};

} // namespace

DistractionPage::DistractionPage(Session &session)
    : SubjectForm(session, Layout)
{
}
