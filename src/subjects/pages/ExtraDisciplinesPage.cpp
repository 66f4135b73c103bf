#include "ExtraDisciplinesPage.h"
#include "ui/Look.h"

namespace
{

constexpr OptionColumn Columns[] = {
    { 24, 33, 13, true },
    { 75, 33, 13, true },
    { 123, 33, 13, true },
    { 171, 33, 13, true },
    { 219, 33, 13, true },
    { 267, 33, 13, true },
    { 315, 33, 13, true },
    { 363, 33, 13, true },
    { 411, 33, 13, true },
    { 459, 33, 13, true },
};

constexpr RowLayout Rows[] = {
    { "Label2", "Label12", 1, 32, "Button00" },
    { "Label3", "Label13", 10, 80, "Button01" },
    { "Label4", "Label14", 19, 136, "Button02" },
    { "Label5", "Label15", 28, 192, "Button03" },
    { "Label6", "Label16", 37, 248, "Button04" },
};

const SubjectFormLayout Layout {
    PageId::Extra,
    SubjectQuestions::Extra,
    "Form_Dop",
    QSize(1022, 738),
    { "Panel1", QRect(16, 24, 985, 73), Look::Ink },
    { "Panel3", QRect(16, 108, 361, 311), Look::Slate },
    { "Panel2", QRect(381, 108, 510, 311), Look::Ink },
    { "Panel4", QRect(896, 108, 105, 311), Look::Slate },
    QPoint(29, 9),
    "Насколько Вы интересуетесь следующими дисциплинами:\n"
    "0 - совершенно не интересно... 9 -  очень интересно. Может быть любое значение от 0 до 9.",
    false,
    15,
    Columns,
    Rows,
    49,
    21,
    "Button100",
    QRect(444, 690, 280, 40),
    &AnswerSheet::ExtraText,
};

} // namespace

ExtraDisciplinesPage::ExtraDisciplinesPage(Session &session)
    : SubjectForm(session, Layout)
{
}
