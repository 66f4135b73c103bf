#pragma once

#include "classlist/ClassListCells.h"
#include "classlist/ClassListReader.h"
#include "flow/AnswerSheet.h"

#include <QByteArray>
#include <QString>
#include <array>

// Loading a class list into the grids of the surname and classmate pages.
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
