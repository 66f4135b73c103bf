#include "HomeworkPage.h"
#include "ui/widgets/Look.h"

namespace
{

constexpr OptionColumn Columns[] = {
    { .x = 8, .width = 70, .fontPixels = 12, .bold = true },
    { .x = 86, .width = 70, .fontPixels = 12, .bold = true },
    { .x = 166, .width = 70, .fontPixels = 12, .bold = true },
    { .x = 246, .width = 70, .fontPixels = 12, .bold = true },
    { .x = 325, .width = 70, .fontPixels = 12, .bold = true },
    { .x = 402, .width = 70, .fontPixels = 12, .bold = true },
    { .x = 483, .width = 80, .fontPixels = 12, .bold = true },
};

constexpr int RowTops[] = { 32, 78, 133, 189, 243, 299, 358, 414, 472, 524 };

const SubjectFormLayout Layout {
    .id = PageId::Homework,
    .question = SubjectQuestions::Homework,
    .title = "Домашняя загруженность",
    .client = { 1024, 738 },
    .header = { .name = "Panel1", .rect = { 6, 18, 1002, 81 }, .color = Look::Ink },
    .names = { .name = "Panel3", .rect = { 5, 101, 340, 577 }, .color = Look::Slate },
    .options = { .name = "Panel4", .rect = { 344, 101, 569, 577 }, .color = Look::Ink },
    .answers = { .name = "Panel2", .rect = { 914, 101, 94, 577 }, .color = Look::Slate },
    .questionAt = { 59, 24 },
    .questionText = "Сколько минут в среднем вы затрачиваете на подготовку домашнего задания к предмету?",
    .questionUnderlined = true,
    .nameX = 48,
    .columns = Columns,
    .rowTops = RowTops,
    .answerX = 28,
    .answerFontPixels = 12,
    .continueName = "Button100",
    .continueRect = { 476, 690, 280, 40 },
    .segment = &AnswerSheet::HomeworkText,
};

} // namespace

HomeworkPage::HomeworkPage(Session &session)
    : SubjectForm(session, Layout)
{
}
