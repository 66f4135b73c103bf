#include "DistractionPage.h"
#include "ui/Look.h"

namespace
{

constexpr OptionColumn Columns[] = {
    { 9, 81, 11, false, 83 },
    { 97, 81, 11, false, 83 },
    { 185, 81, 11, false, 83 },
    { 273, 81, 11, false, 83 },
    { 361, 81, 11, false, 83 },
    { 449, 81, 11, false, 83 },
};

constexpr RowLayout Rows[] = {
    { "Label2", "Label12", 1, 27 },
    { "Label5", "Label15", 19, 82 },
    { "Label6", "Label16", 25, 138 },
    { "Label7", "Label17", 31, 194 },
    { "Label8", "Label18", 37, 250 },
    { "Label9", "Label19", 43, 306 },
    { "Label10", "Label20", 49, 362 },
    { "Label11", "Label21", 55, 418 },
    { "Label3", "Label13", 7, 476 },
    { "Label4", "Label14", 13, 532 },
};

const SubjectFormLayout Layout {
    PageId::Distraction,
    SubjectQuestions::Distraction,
    "Время",
    QSize(1024, 738),
    { "Panel1", QRect(9, 24, 1000, 81), Look::Ink },
    { "Panel3", QRect(13, 108, 348, 575), Look::Slate },
    { "Panel4", QRect(363, 108, 545, 575), Look::Ink },
    { "Panel2", QRect(913, 108, 94, 575), Look::Slate, false },
    QPoint(204, 24),
    "Сколько минут в среднем вы отвлекаетесь на уроке?",
    true,
    56,
    Columns,
    Rows,
    20,
    12,
    "Button100",
    QRect(468, 691, 280, 40),
    &AnswerSheet::DistractionText,
};

} // namespace

DistractionPage::DistractionPage(Session &session)
    : SubjectForm(session, Layout)
{
}
