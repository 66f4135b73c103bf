#pragma once

#include "classlist/FirstColumn.h"

#include <QByteArray>

// Finds the active sheet of a BIFF workbook stream (BIFF 2 to 8) and the first
// column of its used range, checking every length against the data, and
// decodes that column's cells: texts of the other columns are only measured.
namespace BiffSheet
{

// Whether bytes start like a bare BIFF stream (a BOF record).
bool isBiff(const QByteArray &bytes);

// stream: the "Workbook"/"Book" stream of a compound file, or a whole BIFF2-4 file.
// NotWorkbook: no BIFF stream at all; Damaged: records cut short, pointing
// outside the stream, a sheet missing. The format is Biff.
FirstColumn firstColumn(const QByteArray &stream);

} // namespace BiffSheet
