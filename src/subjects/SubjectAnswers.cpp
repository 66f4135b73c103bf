/*
 * Holds the answer tables and settings of the five row pages, and the state of one page's rows.
 * Only the first row starts out offered. answer records the pressed option's text, offers the next
 * row the class studies, and sets the continue flag once every row the class needs is answered.
 * segment lays the answers out in subject-number order, one padded field each, and puts the
 * not-applicable text in any row the current class does not study.
 */
#include "SubjectAnswers.h"

#include "SubjectCatalogue.h"
#include "codec/Cp1251.h"
#include "flow/AnswerSheet.h"

#include <algorithm>
#include <array>

namespace
{

QByteArray cp1251(const char *utf8)
{
    return Cp1251::fromUnicode(QString::fromUtf8(utf8));
}

// Screen positions 6, 7 and 8 word the last homework button differently.
constexpr unsigned HomeworkMoreRows = (1u << 5) | (1u << 6) | (1u << 7);

// Only the last option has an alternative caption, which rows 6 to 8 show through
// HomeworkMoreRows; whichever caption shows, the stored text is "90 мин".
constexpr std::array<AnswerOption, 7> HomeworkOptions { {
    { "0 мин", "0 мин" },
    { "10 мин", "10 мин" },
    { "20 мин", "20 мин" },
    { "30 мин", "30 мин" },
    { "40 мин", "40 мин" },
    { "60 мин", "60 мин" },
    { "90 и больше", "90 мин", "90 и более", HomeworkMoreRows },
} };

constexpr std::array<AnswerOption, 6> DistractionOptions { {
    { "Не отвлекаюсь", "0 мин" },
    { "5 мин", "5 мин" },
    { "10 мин", "10 мин" },
    { "20 мин", "20 мин" },
    { "30 мин", "30 мин" },
    { "Весь урок", "40(45) мин" },
} };

constexpr std::array<AnswerOption, 10> ScaleOptions { {
    { "0", "0" },
    { "1", "1" },
    { "2", "2" },
    { "3", "3" },
    { "4", "4" },
    { "5", "5" },
    { "6", "6" },
    { "7", "7" },
    { "8", "8" },
    { "9", "9" },
} };

// An answer text whole, or its first two characters, padded to a 12-character
// field ("нет" stays whole and so takes 14).
constexpr FieldRule WholeAnswer { 0, RecordFieldWidth - 1 };
// leftJustified with truncation keeps the first two bytes of the Windows-1251 text and pads a
// shorter one: "5 мин" becomes "5 " and then gains RecordFieldWidth - 2 spaces, while "40(45) мин"
// records "40".
constexpr FieldRule FirstTwoCharacters { 2, RecordFieldWidth - 2 };

} // namespace

namespace SubjectQuestions
{
const SubjectQuestion Grades { GradeOptions, "0", WholeAnswer, RowSet::Subjects };
// The not-applicable text "0 " is already two bytes long, so field keeps it whole.
const SubjectQuestion Homework { HomeworkOptions, "0 ", FirstTwoCharacters, RowSet::Subjects };
const SubjectQuestion Distraction { DistractionOptions, "0 ", FirstTwoCharacters, RowSet::Subjects };
const SubjectQuestion Interest { ScaleOptions, "0", WholeAnswer, RowSet::Subjects };
const SubjectQuestion Extra { ScaleOptions, "0", WholeAnswer, RowSet::ExtraDisciplines };
} // namespace SubjectQuestions

SubjectAnswers::SubjectAnswers(const SubjectQuestion &question)
    : m_question(question)
    , m_rows(
          question.rows == RowSet::Subjects ? SubjectCatalogue::SubjectCount : SubjectCatalogue::ExtraDisciplineCount)
{
    m_rows.first().offered = true;
}

int SubjectAnswers::recordPlace(int position) const
{
    if (m_question.rows == RowSet::Subjects)
        return SubjectCatalogue::byScreenPosition(position).number;
    return position;
}

QString SubjectAnswers::rowName(int position, const QByteArray &classNumber) const
{
    if (m_question.rows == RowSet::Subjects)
        return SubjectCatalogue::displayName(recordPlace(position), classNumber);
    return QString::fromUtf8(SubjectCatalogue::ExtraDisciplines[size_t(position - 1)]);
}

QString SubjectAnswers::caption(int position, int column) const
{
    const AnswerOption &o = m_question.options[size_t(column)];
    // altRows is tested at bit position - 1: on Homework row 7, bit 6 is set, so the last button
    // reads "90 и более".
    const bool alt = o.altCaption && (o.altRows & (1u << (position - 1)));
    return QString::fromUtf8(alt ? o.altCaption : o.caption);
}

bool SubjectAnswers::studied(int position, const QByteArray &classNumber) const
{
    if (m_question.rows != RowSet::Subjects)
        return true;
    // A class that is not a number reads as 0, which is below every minClass, so in that case no
    // subject counts as studied.
    return SubjectCatalogue::classValue(classNumber) >= SubjectCatalogue::byScreenPosition(position).minClass;
}

bool SubjectAnswers::answeredExcept(std::initializer_list<int> skipped) const
{
    for (int p = 1; p <= rowCount(); ++p) {
        if (!row(p).answered && std::find(skipped.begin(), skipped.end(), p) == skipped.end())
            return false;
    }
    return true;
}

void SubjectAnswers::notApplicable(int position)
{
    m_rows[position - 1].answer = cp1251(m_question.notApplicable);
}

// The step of each row, by screen position. Each step reads the class as it
// is at the press, so the continue button never shows over a row holding "-"
// whatever the class did since the earlier rows were answered.
bool SubjectAnswers::answer(int position, int column, const QByteArray &classNumber)
{
    if (position < 1 || position > rowCount() || column < 0 || column >= optionCount())
        return false;
    SubjectRow &current = m_rows[position - 1];
    if (!current.offered)
        return false;
    current.answer = cp1251(m_question.options[size_t(column)].stored);

    const auto offer = [this](int p) { m_rows[p - 1].offered = true; };
    const int value = SubjectCatalogue::classValue(classNumber);
    bool complete = false;
    if (m_question.rows == RowSet::ExtraDisciplines || position < Informatics) {
        if (position < rowCount())
            offer(position + 1);
        current.answered = true;
        complete = answeredExcept({});
    } else if (position == Informatics) {
        current.answered = true;
        // From class 7 up, physics follows informatics. For classes 5 and 6, physics and chemistry
        // get the not-applicable text and the page completes without them.
        if (value > 6)
            offer(Physics);
        if (classNumber == "5" || classNumber == "6") {
            notApplicable(Physics);
            notApplicable(Chemistry);
        }
        complete = (value > 6 && answeredExcept({})) || (value < 7 && answeredExcept({ Physics, Chemistry }));
    } else if (position == Physics) {
        // For class 7, chemistry gets the not-applicable text and is never offered, so answering
        // physics completes the page. From class 8 up, chemistry is offered next, and a press on
        // it lands in the last branch.
        if (classNumber == "7")
            notApplicable(Chemistry);
        if (value > 7)
            offer(Chemistry);
        current.answered = true;
        complete = answeredExcept({}) || (value == 7 && answeredExcept({ Chemistry }));
    } else {
        current.answered = true;
        complete = answeredExcept({});
    }
    if (complete)
        m_continueVisible = true;
    return true;
}

QList<QByteArray> SubjectAnswers::answers() const
{
    QList<QByteArray> out(rowCount());
    for (int p = 1; p <= rowCount(); ++p)
        out[recordPlace(p) - 1] = row(p).answer;
    return out;
}

QByteArray SubjectAnswers::field(const QByteArray &answer) const
{
    const FieldRule &rule = m_question.field;
    // With keep 0 the whole text is kept, so the field for "нет" (three bytes plus
    // RecordFieldWidth - 1 spaces) is two bytes longer than a one-byte grade's field.
    QByteArray f = rule.keep > 0 ? answer.leftJustified(rule.keep, ' ', true) : answer;
    return f + QByteArray(rule.padding, ' ');
}

QByteArray SubjectAnswers::segment(const QByteArray &classNumber) const
{
    QList<QByteArray> texts(rowCount());
    for (int p = 1; p <= rowCount(); ++p) {
        // A subject the class does not study records the not-applicable text,
        // even when the row was answered while another class was chosen.
        const bool studiedNow = studied(p, classNumber);
        texts[recordPlace(p) - 1] = studiedNow ? row(p).answer : cp1251(m_question.notApplicable);
    }
    QByteArray out;
    for (const QByteArray &a : texts)
        out += field(a);
    return out;
}
