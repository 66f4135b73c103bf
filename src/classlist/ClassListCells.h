#pragma once

#include "ClassListReader.h"
#include "flow/AnswerSheet.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

// The text of one class list grid: a name cell and a mark cell per row, as
// Windows-1251 bytes. A grid starts with 33 empty rows.
struct ClassListCells {
    static constexpr int InitialRows = 33;

    QList<QByteArray> names = QList<QByteArray>(InitialRows);
    QList<QByteArray> marks = QList<QByteArray>(InitialRows);

    int rowCount() const { return int(names.size()); }
    // Rows kept keep their cells; new rows are empty.
    void setRowCount(int count);
    // The name cell of a row, empty for a row the grid does not have.
    QByteArray name(int row) const;
};

namespace ClassListLoad
{

// Every name cell is this many bytes.
inline constexpr int NameWidth = RecordFieldWidth;

// A workbook cell's text as a name cell: padded with spaces to 12 bytes, then
// cut to 12. Nothing is trimmed.
QByteArray nameCell(const QByteArray &text);

// What the pupil reads when the class list cannot be loaded.
QString errorText(const QString &readerError);

// LoadClassList's filling: the surname grid takes the list's row count, each
// row with a name takes it in the surname grid and in every classmate grid
// that has the row (those keep their own row count). Rows with an empty cell
// keep what they held. Null classmate grids are skipped.
void fillFromList(
    const ClassListReader::ClassList &list, ClassListCells &surname, const std::array<ClassListCells *, 4> &classmates);

// One classmate grid from the list: the list's row count and its names, an
// empty cell giving an empty name. Marks of the rows kept stay.
void fillClassmates(const ClassListReader::ClassList &list, ClassListCells &classmates);

} // namespace ClassListLoad
