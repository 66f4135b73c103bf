#include "GradesPage.h"

#include "flow/TestClock.h"
#include "ui/ClockBox.h"
#include "ui/Look.h"

namespace
{

constexpr OptionColumn Columns[] = {
    { 21, 75, 19, true },
    { 109, 75, 19, true },
    { 197, 75, 19, true },
    { 285, 75, 19, true },
    { 373, 78, 11, false },
};

constexpr RowLayout Rows[] = {
    { "Label2", "Label12", 1, 32 },
    { "Label5", "Label15", 16, 84 },
    { "Label6", "Label16", 21, 143 },
    { "Label7", "Label17", 26, 198 },
    { "Label8", "Label18", 31, 256 },
    { "Label9", "Label19", 36, 314 },
    { "Label10", "Label20", 41, 365 },
    { "Label11", "Label21", 46, 416 },
    { "Label3", "Label13", 6, 467 },
    { "Label4", "Label14", 11, 521, nullptr, 59 },
};

const SubjectFormLayout Layout {
    PageId::Grades,
    SubjectQuestions::Grades,
    "Оценка за четверть (полугодие, триместр)",
    QSize(1024, 738),
    { "Panel1", QRect(17, 23, 985, 78), Look::Ink },
    { "Panel3", QRect(18, 104, 360, 577), Look::Slate },
    { "Panel2", QRect(382, 104, 469, 577), Look::Ink },
    { "Panel4", QRect(855, 103, 145, 578), Look::Slate },
    QPoint(108, 24),
    "Введите свою оценку за последнюю четверть (полугодие, триместр)",
    true,
    56,
    Columns,
    Rows,
    63,
    19,
    "Button51",
    QRect(444, 690, 280, 40),
    &AnswerSheet::GradesText,
};

} // namespace

GradesPage::GradesPage(Session &session)
    : SubjectForm(session, Layout)
{
}

void GradesPage::pageShown()
{
    SubjectForm::pageShown();
    Edit1->setText(QStringLiteral("00:00"));
    TestClock::start(session().sheet, session().clock);
}

// The seconds are taken first, before the segment is built. The homework page
// then comes modally; this page stays beneath it, unusable, until the end.
void GradesPage::beforeSegment()
{
    session().sheet.GradeSeconds = TestClock::ElapsedSeconds(session().sheet, session().clock);
}
