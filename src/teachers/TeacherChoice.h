#pragma once

#include "flow/AnswerSheet.h"
#include "subjects/SubjectCatalogue.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

// The choice of exactly three teachers, a teacher being named by the subject
// taught. Subjects are addressed by their subject number, 1 to 10, which is
// also the number of the row's button and the teacher code. SelectedCount and
// SelectedCodes keep the names the questionnaire's documents give them; the
// rest is camelCase.
class TeacherChoice
{
public:
    static constexpr int MaxSelected = 3;
    static constexpr int CodeWidth = RecordFieldWidth;
    static constexpr int SegmentWidth = MaxSelected * CodeWidth;

    // The subject number in decimal, padded with spaces to 12 characters.
    static QByteArray teacherCode(int subject);
    // Whether a class studies the subject on these pages: physics and
    // chemistry are hidden for "5" and "6", chemistry for "7".
    static bool offeredTo(int subject, const QByteArray &classNumber);

    // Shows or hides the rows for the class. A hidden row cannot be marked;
    // a row that is hidden while marked loses its mark.
    void applyClass(const QByteArray &classNumber);
    bool isOffered(int subject) const;
    bool isMarked(int subject) const;

    // Marks an unmarked subject if fewer than three are marked, unmarks a
    // marked one keeping the order of the others; a fourth mark is refused.
    // Returns whether anything changed.
    bool toggle(int subject);

    int SelectedCount() const { return int(m_codes.size()); }
    // The codes of the marked subjects in the order they were marked.
    const QList<QByteArray> &SelectedCodes() const { return m_codes; }
    // Slot 1 to 3, empty when unused.
    QByteArray slot(int slot) const;

    // "Выделено " and the count.
    QString counterText() const;
    bool counterRed() const { return SelectedCount() == MaxSelected; }
    bool continueVisible() const { return SelectedCount() == MaxSelected; }

    // The three slots in order, an unused slot as spaces: always 36 bytes.
    QByteArray segment() const;

private:
    static bool valid(int subject) { return subject >= 1 && subject <= SubjectCatalogue::SubjectCount; }

    std::array<bool, SubjectCatalogue::SubjectCount> m_offered { true, true, true, true, true, true, true, true, true,
        true };
    QList<QByteArray> m_codes;
};
