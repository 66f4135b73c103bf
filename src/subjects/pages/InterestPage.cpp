#include "InterestPage.h"
#include "ui/Look.h"

namespace
{

constexpr OptionColumn Columns[] = {
    { 20, 33, 13, true },
    { 71, 33, 13, true },
    { 119, 33, 13, true },
    { 169, 33, 13, true },
    { 217, 33, 13, true },
    { 265, 33, 13, true },
    { 313, 33, 13, true },
    { 361, 33, 13, true },
    { 409, 33, 13, true },
    { 458, 33, 13, true },
};

constexpr RowLayout Rows[] = {
    { "Label2", "Label12", 1, 32, "Button00" },
    { "Label5", "Label15", 28, 81, "Button03" },
    { "Label6", "Label16", 37, 132, "Button04" },
    { "Label7", "Label17", 46, 188, "Button05" },
    { "Label8", "Label18", 55, 244, "Button06" },
    { "Label9", "Label19", 64, 300, "Button07" },
    { "Label10", "Label20", 73, 359, "Button08" },
    { "Label11", "Label21", 82, 414, "Button09" },
    { "Label3", "Label13", 10, 468, "Button01" },
    { "Label4", "Label14", 19, 520, "Button02", 59 },
};

const SubjectFormLayout Layout {
    PageId::Interest,
    SubjectQuestions::Interest,
    "Отношение к предмету",
    QSize(1022, 738),
    { "Panel1", QRect(16, 24, 985, 73), Look::Ink },
    { "Panel3", QRect(16, 104, 361, 577), Look::Slate },
    { "Panel2", QRect(381, 104, 510, 577), Look::Ink },
    { "Panel4", QRect(896, 104, 105, 577), Look::Slate },
    QPoint(29, 9),
    "Ваш интерес к предмету по следующей шкале:\n"
    "0 - совершенно не интересно... 9 -  очень интересно. Может быть любое значение от 0 до 9.",
    false,
    56,
    Columns,
    Rows,
    49,
    21,
    "Button100",
    QRect(492, 691, 280, 40),
    &AnswerSheet::InterestText,
};

} // namespace

InterestPage::InterestPage(Session &session)
    : SubjectForm(session, Layout)
{
}
