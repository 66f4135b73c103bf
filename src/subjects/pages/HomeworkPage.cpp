#include "HomeworkPage.h"
#include "ui/Look.h"

namespace
{

constexpr OptionColumn Columns[] = {
    { 8, 70, 12, true },
    { 86, 70, 12, true },
    { 166, 70, 12, true },
    { 246, 70, 12, true },
    { 325, 70, 12, true },
    { 402, 70, 12, true },
    { 483, 80, 12, true },
};

constexpr RowLayout Rows[] = {
    { "Label2", "Label12", 1, 32 },
    { "Label5", "Label15", 22, 78 },
    { "Label6", "Label16", 29, 133 },
    { "Label7", "Label17", 36, 189 },
    { "Label8", "Label18", 43, 243 },
    { "Label9", "Label19", 50, 299 },
    { "Label10", "Label20", 57, 358 },
    { "Label11", "Label21", 64, 414 },
    { "Label3", "Label13", 8, 472 },
    { "Label4", "Label14", 15, 524 },
};

const SubjectFormLayout Layout {
    PageId::Homework,
    SubjectQuestions::Homework,
    "Домашняя загруженность",
    QSize(1024, 738),
    { "Panel1", QRect(6, 18, 1002, 81), Look::Ink },
    { "Panel3", QRect(5, 101, 340, 577), Look::Slate },
    { "Panel4", QRect(344, 101, 569, 577), Look::Ink },
    { "Panel2", QRect(914, 101, 94, 577), Look::Slate },
    QPoint(59, 24),
    "Сколько минут в среднем вы затрачиваете на подготовку домашнего задания к предмету?",
    true,
    48,
    Columns,
    Rows,
    28,
    12,
    "Button100",
    QRect(476, 690, 280, 40),
    &AnswerSheet::HomeworkText,
};

} // namespace

HomeworkPage::HomeworkPage(Session &session)
    : SubjectForm(session, Layout)
{
}
