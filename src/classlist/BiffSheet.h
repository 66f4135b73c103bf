#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// Finds the active sheet of a BIFF workbook stream (BIFF 2 to 8) and the first
// column of its used range, checking every length against the data, and
// decodes that column's cells: texts of the other columns are only measured.
namespace BiffSheet
{

enum class Failure {
    None,
    NotWorkbook, // no BIFF stream at all
    Damaged, // records cut short, pointing outside the stream, missing sheet
    Encrypted, // saved with a password
    NoCells, // the active sheet is a chart or a module
    Unsupported, // Excel 4.0 workbook (several sheets in one BIFF4 stream)
    Empty, // the active sheet holds no value
    TooManyRows,
};

struct FirstColumn {
    Failure failure = Failure::None;
    // One entry a row of the used range; numbers as their digits, texts
    // with control characters as spaces; nullopt for an empty cell.
    QList<std::optional<QString>> names;
};

// Whether bytes start like a bare BIFF stream (a BOF record).
bool isBiff(const QByteArray &bytes);

// stream: the "Workbook"/"Book" stream of a compound file, or a whole BIFF2-4 file.
FirstColumn firstColumn(const QByteArray &stream);

} // namespace BiffSheet
