#include "GradesPage.h"

#include "flow/TestClock.h"
#include "ui/ClockBox.h"
#include "ui/widgets/Look.h"

namespace
{

constexpr OptionColumn Columns[] = {
    { .x = 21, .width = 75, .fontPixels = 19, .bold = true },
    { .x = 109, .width = 75, .fontPixels = 19, .bold = true },
    { .x = 197, .width = 75, .fontPixels = 19, .bold = true },
    { .x = 285, .width = 75, .fontPixels = 19, .bold = true },
    { .x = 373, .width = 78, .fontPixels = 11, .bold = false },
};

constexpr int RowTops[] = { 32, 84, 143, 198, 256, 314, 365, 416, 467, 521 };

const SubjectFormLayout Layout {
    .id = PageId::Grades,
    .question = SubjectQuestions::Grades,
    .title = "Оценка за четверть (полугодие, триместр)",
    .client = { 1024, 738 },
    .header = { .name = "Panel1", .rect = { 17, 23, 985, 78 }, .color = Look::Ink },
    .names = { .name = "Panel3", .rect = { 18, 104, 360, 577 }, .color = Look::Slate },
    .options = { .name = "Panel2", .rect = { 382, 104, 469, 577 }, .color = Look::Ink },
    .answers = { .name = "Panel4", .rect = { 855, 103, 145, 578 }, .color = Look::Slate },
    .questionAt = { 108, 24 },
    .questionText = "Введите свою оценку за последнюю четверть (полугодие, триместр)",
    .questionUnderlined = true,
    .nameX = 56,
    .bottomNameX = 59,
    .columns = Columns,
    .rowTops = RowTops,
    .answerX = 63,
    .answerFontPixels = 19,
    .continueName = "Button51",
    .continueRect = { 444, 690, 280, 40 },
    .segment = &AnswerSheet::GradesText,
};

} // namespace

GradesPage::GradesPage(Session &session)
    : SubjectForm(session, Layout)
{
}

void GradesPage::pageShown()
{
    SubjectForm::pageShown();
    m_clock->setText(QStringLiteral("00:00"));
    TestClock::start(session().sheet, session().clock);
}

// The seconds are taken first, before the segment is built. The homework page
// then comes modally; this page stays beneath it, unusable, until the end.
void GradesPage::beforeSegment()
{
    session().sheet.GradeSeconds = TestClock::ElapsedSeconds(session().sheet, session().clock);
}
