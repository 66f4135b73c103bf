#pragma once

#include "report/Dynamics.h"
#include "report/School.h"
#include "report/SociometryTexts.h"

#include <QString>

#include <functional>
#include <variant>
#include <vector>

// The tables the page and the book both show, column by column: a column is
// added, moved or retitled here, once, and each writer reads the table.
namespace Report
{

// A cell's value: nothing (an empty cell), a number or a text.
using CellValue = std::variant<std::monostate, double, QString>;

// How a column shows its numbers: whole, with two decimals, minutes shown whole
// (the book keeps the value), or a share from 0 to 1 in whole percent (the book
// keeps the value in percent and shows it whole). The page puts numbers to the right.
enum class CellKind { Text, Count, Fraction, Minutes, Percent };

// Which outputs show a column.
enum class Shown { Both, Page, Book };

// The width of a column that keeps the width of the one before it: the book
// sets the width of the two, and of any more after them, at once.
inline constexpr double SameWidth = 0;

template <typename Row> struct Column {
    QString title;
    CellKind kind;
    double width; // in the book, in characters, or SameWidth
    std::function<CellValue(const Row &)> value;
    Shown shown = Shown::Both;
    QString hint = {}; // what the page tells on pointing at the title
    QString pageTitle = {}; // the page's title, where shorter than the book's
};

template <typename Row> using Columns = std::vector<Column<Row>>;

template <typename Row> bool shownIn(const Column<Row> &column, Shown output)
{
    return column.shown == Shown::Both || column.shown == output;
}

// A pupil of a class with sociometry: the class's table on the page, a row of "Социометрия" in the book.
struct PupilRow {
    const ClassSummary &summary;
    const SociometricPupil &pupil;
    PupilTexts texts;
};
Columns<PupilRow> pupilColumns(bool noNames);

// A subject in a class.
struct SubjectRow {
    const ClassSummary &summary;
    int subject;
};
// A class's subjects in its sheet of the book.
Columns<SubjectRow> classSubjectColumns();
// Each subject class by class: «Предметы по классам» on the page (the class
// linked to its chapter before the columns), the sheet «Предметы» of the book.
Columns<SubjectRow> subjectByClassColumns();

// A pupil of a class then and now: the table of a class's changes on the page, the sheet «Динамика» of the book.
struct PupilChangeRow {
    const ClassChange &change;
    const PupilChange &pupil;
};
Columns<PupilChangeRow> pupilChangeColumns(bool noNames);

// A pupil of the changes as the page names him: "3. Васильев Глеб", or "№ 3" with names withheld.
QString changeName(const PupilChange &pupil, bool noNames);

// The classes' sociometry, a row each: the sheet «Классы» of the book.
Columns<ClassSummary> classSociometryColumns();

} // namespace Report
