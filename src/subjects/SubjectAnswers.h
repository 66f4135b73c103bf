#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <initializer_list>
#include <span>

// The question pages that walk the pupil down a fixed list of rows: the four
// school-subject pages (ten rows, physics and chemistry only for the classes
// that study them) and the extra disciplines page (five rows, no class rules).

// One answer button of every row. The caption is what the pupil presses, the
// stored text what the row records and shows. A caption may be worded
// differently in some rows (altRows: bit p-1 for screen position p).
struct AnswerOption {
    const char *caption; // UTF-8
    const char *stored; // UTF-8
    const char *altCaption = nullptr;
    unsigned altRows = 0;
};

// How an answer text becomes its record field: the first `keep` bytes of the
// text (all of it when keep is 0), then `padding` spaces.
struct FieldRule {
    int keep;
    int padding;
};

enum class RowSet { Subjects, ExtraDisciplines };

// Everything that differs between the question pages apart from their look.
struct SubjectQuestion {
    std::span<const AnswerOption> options;
    const char *notApplicable; // UTF-8; recorded for a subject the class does not study
    FieldRule field;
    RowSet rows;
};

namespace SubjectQuestions
{
// The grades page's answers: the grades 2 to 5 and no grade, as the page
// shows them and as the record holds them. RecordLayout::GradeBuckets, which
// the report counts by, is made from them.
inline constexpr AnswerOption GradeOptions[] = {
    { "2", "2" },
    { "3", "3" },
    { "4", "4" },
    { "5", "5" },
    { "НЕТ ОЦЕНКИ", "нет" },
};

extern const SubjectQuestion Grades;
extern const SubjectQuestion Homework;
extern const SubjectQuestion Distraction;
extern const SubjectQuestion Interest;
extern const SubjectQuestion Extra;
} // namespace SubjectQuestions

struct SubjectRow {
    QByteArray answer = "-"; // Windows-1251
    bool answered = false; // on screen: the answer label is visible
    bool offered = false; // on screen: the row's name and buttons are visible
};

// The answers given on one question page: its rows in screen order and the
// continue flag.
// Rows are offered one after another; a row the pupil's class does not study
// is skipped and records the not-applicable text. Nothing is ever hidden
// again and no answer is ever cleared.
class SubjectAnswers
{
public:
    explicit SubjectAnswers(const SubjectQuestion &question);

    const SubjectQuestion &question() const { return m_question; }
    int rowCount() const { return int(m_rows.size()); }
    int optionCount() const { return int(m_question.options.size()); }

    // Screen positions are 1-based.
    const SubjectRow &row(int position) const { return m_rows[position - 1]; }
    // The place of the row's answer in the segment, 1-based (the subject number).
    int recordPlace(int position) const;
    // The row's name as shown for the class (UTF-8 decoded).
    QString rowName(int position, const QByteArray &classNumber) const;
    QString caption(int position, int column) const;
    bool continueVisible() const { return m_continueVisible; }

    // The pupil pressed option `column` (0-based) of the row. Ignored for a row
    // that is not offered. The class number decides which later rows are studied.
    bool answer(int position, int column, const QByteArray &classNumber);

    // The answer texts in record order.
    QList<QByteArray> answers() const;
    // The page's segment of the answer sheet for the class chosen now.
    QByteArray segment(const QByteArray &classNumber) const;
    QByteArray field(const QByteArray &answer) const;

private:
    // The screen positions of the rows with class rules of their own.
    static constexpr int Informatics = 8;
    static constexpr int Physics = 9;
    static constexpr int Chemistry = 10;

    bool studied(int position, const QByteArray &classNumber) const;
    // Whether every row but the given screen positions is answered.
    bool answeredExcept(std::initializer_list<int> skipped) const;
    void notApplicable(int position);

    const SubjectQuestion &m_question;
    QList<SubjectRow> m_rows;
    bool m_continueVisible = false;
};
