#pragma once

#include "report/Sociometry.h"

#include <QString>

// The texts the page and the workbook both show about a class's sociometry:
// the sociomatrix's cells and legend, and the note on what the class's
// sociometry lacks. Each output puts them in its own markup and punctuation.
namespace Report
{

// A cell of the sociomatrix: row chooses, column is chosen.
struct MatrixCell {
    QString questions; // "1, 3": the questions in which the row's pupil chose the column's; empty for none
    bool self = false; // the row's pupil and the column's are one
    bool mutual = false; // the column's pupil chose the row's in one of those questions too
};
MatrixCell matrixCell(const ClassSociometry &sociometry, size_t chooser, size_t chosen);

// The sociomatrix's legend in its parts.
struct MatrixLegend {
    QString axes; // "строка — кто выбирал, столбец — кого выбрали"
    QString cells; // "в клетке — номера вопросов"
    QString questions; // "1 — сосед по парте, 2 — староста класса, ..."
    QString received; // "Получено": the title of the last row, the choices each pupil received
};
MatrixLegend matrixLegend();

// A pupil's row of the sociometry tables, as texts: whether the pupil answered ("да", "нет", or
// "не различить" for twins of whom only some answered), the sex ("М", "Ж", empty when unknown),
// the status ("звезда", …, "не различить" for twins, "нет данных" when withheld), and whether the
// pupil's own figures (received, made, mutual, status index) are shown at all.
struct PupilTexts {
    QString answered;
    QString sex;
    QString status;
    bool figures = true;
};
PupilTexts pupilTexts(const ClassSociometry &sociometry, size_t pupil);

// A group of friends or a pair: its members' list numbers, ascending, and their names.
QString memberNumbers(const ClassSociometry &sociometry, const std::vector<size_t> &members);
QString memberNames(const ClassSociometry &sociometry, const std::vector<size_t> &members);
// The groups, then the pairs, as member lists.
std::vector<std::vector<size_t>> groupsAndPairs(const ClassSociometry &sociometry);

// What a class's sociometry lacks, or why it cannot be trusted.
struct SociometryNote {
    enum class Kind {
        None,
        NoList,
        ListUnreadable,
        NoChoices, // nobody who answered chose anyone
        FewAnswered, // fewer than two thirds of the list answered
        FromRecords, // no list: built from the names in the records
    };
    Kind kind = Kind::None;
    QString cause; // "список класса не найден"; empty for None
    QString effect; // "социометрии нет"; empty when the cause tells it
    // "список класса не найден: социометрии нет"
    QString text() const;
};
SociometryNote sociometryNote(SociometryNote::Kind kind);
// The note on a class: of a class whose sociometry is missing, why it is; of
// one with too few answers, that.
SociometryNote sociometryNote(const ClassSociometry &sociometry);

} // namespace Report
