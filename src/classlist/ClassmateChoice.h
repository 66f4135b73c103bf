#pragma once

#include "ClassListCells.h"
#include "flow/AnswerSheet.h"

#include <QByteArray>
#include <array>

// The four classmate questions: each with its own copy of the class list, up
// to three picks numbered in its mark column, and whether its continue button
// is offered and its panel revealed.
class ClassmateChoice
{
public:
    static constexpr int Questions = 4;
    static constexpr int PicksPerQuestion = 3;
    static_assert(Questions * PicksPerQuestion == ClassmateFields, "every pick has its field in the record");

    enum class Press { Picked, Reset, Ignored };

    ClassmateChoice();

    // A name cell pressed: an unmarked row is the next pick (ignored after
    // three), a marked row resets the question.
    Press press(int question, int row);
    // "Ни с кем" / "Ни кого": offers the question's continue, picks unchanged.
    void nobody(int question);
    // A question's continue: reveals the next question's panel.
    void continueFrom(int question);
    // Activation: every pick blank, every count 0, every mark cleared, so the
    // screen and the answer agree. Revealed panels and offered buttons stay.
    void clearPicks();

    // The twelve picks, question by question, 144 bytes.
    QByteArray ClassmatesText() const;

    ClassListCells &cells(int question) { return m_questions[question].cells; }
    const ClassListCells &cells(int question) const { return m_questions[question].cells; }
    int PickCount(int question) const { return m_questions[question].count; }
    // Pick k (0 to 2) of a question: 12 bytes, blank when not made.
    QByteArray pick(int question, int k) const { return m_questions[question].picks[k]; }
    bool continueOffered(int question) const { return m_questions[question].continueOffered; }
    bool revealed(int question) const { return m_questions[question].revealed; }

    // A mark cell holding nothing but spaces or control characters.
    static bool isBlank(const QByteArray &mark);
    // A name as a pick: padded with spaces to 12 bytes, never cut.
    static QByteArray pickText(const QByteArray &name);

private:
    struct Question {
        ClassListCells cells;
        std::array<QByteArray, PicksPerQuestion> picks;
        int count = 0;
        bool continueOffered = false;
        bool revealed = false;
    };

    void reset(Question &question);

    std::array<Question, Questions> m_questions;
};
