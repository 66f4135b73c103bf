#pragma once

#include "report/Sociometry.h"

#include <QString>

#include <utility>
#include <vector>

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
    quint8 chosenIn = 0; // bit q set when the row's pupil chose the column's in question q
    quint8 mutualIn = 0; // of those, the questions in which the column's pupil chose the row's too
    // The questions of the text one by one, numbered from 1, each with whether it is mutual.
    std::vector<std::pair<int, bool>> parts() const;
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
// Which links make groups: mutual desk-mate choices (friendship) or mutual choices in any question.
enum class Links { Friendship, AnyQuestion };
// The groups, then the pairs, as member lists.
std::vector<std::vector<size_t>> groupsAndPairs(const ClassSociometry &sociometry, Links links = Links::Friendship);
// What a group or pair of these links is called: "Группы друзей", "Микрогруппы по всем вопросам",
// and how two are linked in it.
QString groupsTitle(Links links);
QString groupsMeaning(Links links);

// The group of friends a pupil is in, or the pairs: "группа 1 (1, 2, 4)", "пара с № 8"; empty for none.
QString friendsOf(const ClassSociometry &sociometry, size_t pupil);

// What each question measures, in a few words.
QString questionMeaning(int question);

// The thresholds the readings use, in one place: the README and the page tell them.
namespace Thresholds
{
inline constexpr double WellBeingHigh = 0.5; // КБВ above: the chosen outweigh the rest
inline constexpr double WellBeingLow = 0.3; // КБВ below, and
inline constexpr double IsolationHigh = 0.15; // an isolation index above: many isolated
inline constexpr double ReciprocityLow = 0.3; // Кв below: most choices are not returned
// Кв from ReciprocityLow up to ReciprocityHigh is read as the share nearest it: about a third
// below 5/12, about half below 7/12, more than half from there.
inline constexpr double ReciprocityThird = 5.0 / 12;
inline constexpr double ReciprocityHalf = 7.0 / 12;
inline constexpr double ReciprocityHigh = 0.6; // Кв above: most choices are returned
} // namespace Thresholds

// A class's figures, each with a sentence that reads it: "КБВ = 0,40 — средний: ...".
QStringList classReadings(const ClassSociometry &sociometry);

// The pupils a class teacher should look at, most concerning first, each with the reasons: chosen
// by nobody in all four questions; chosen by nobody as a desk mate, the question of closeness;
// isolated in two questions or more; no mutual choice at all. Those who did not answer are marked so,
// and a damaged record's pupil is not listed. Empty when the statuses are withheld.
struct Attention {
    size_t pupil = 0;
    QStringList reasons;
    int concern = 0; // 0 the most concerning: nobody chose in any question
};
std::vector<Attention> needAttention(const ClassSociometry &sociometry);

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
