#include "ClassmateChoice.h"
#include "classlist/ClassListLoad.h"

namespace
{
const QByteArray BlankPick(ClassListLoad::NameWidth, ' ');
}

ClassmateChoice::ClassmateChoice()
{
    for (Question &q : m_questions)
        q.picks.fill(BlankPick);
    m_questions[0].revealed = true;
}

bool ClassmateChoice::isBlank(const QByteArray &mark)
{
    for (char c : mark) {
        if (uchar(c) > ' ')
            return false;
    }
    return true;
}

QByteArray ClassmateChoice::pickText(const QByteArray &name)
{
    return name.leftJustified(ClassListLoad::NameWidth, ' ', false);
}

void ClassmateChoice::reset(Question &question)
{
    question.picks.fill(BlankPick);
    question.count = 0;
    // Every row, so that no mark outlives the picks it stood for.
    for (QByteArray &mark : question.cells.marks)
        mark.clear();
}

ClassmateChoice::Press ClassmateChoice::press(int question, int row)
{
    if (question < 0 || question >= Questions)
        return Press::Ignored;
    Question &q = m_questions[question];
    if (row < 0 || row >= q.cells.rowCount())
        return Press::Ignored;
    Press result = Press::Ignored;
    if (!isBlank(q.cells.marks.at(row))) {
        reset(q);
        result = Press::Reset;
    } else if (q.count < PicksPerQuestion) {
        const int k = ++q.count;
        q.cells.marks[row] = QByteArray::number(k);
        q.picks[k - 1] = pickText(q.cells.names.at(row));
        result = Press::Picked;
    }
    if (q.count == PicksPerQuestion)
        q.continueOffered = true;
    return result;
}

void ClassmateChoice::nobody(int question)
{
    if (question >= 0 && question < Questions)
        m_questions[question].continueOffered = true;
}

void ClassmateChoice::continueFrom(int question)
{
    if (question >= 0 && question + 1 < Questions)
        m_questions[question + 1].revealed = true;
}

void ClassmateChoice::clearPicks()
{
    for (Question &q : m_questions)
        reset(q);
}

QByteArray ClassmateChoice::ClassmatesText() const
{
    QByteArray text;
    text.reserve(Questions * PicksPerQuestion * ClassListLoad::NameWidth);
    for (const Question &q : m_questions) {
        for (const QByteArray &pick : q.picks)
            text += pick;
    }
    return text;
}
