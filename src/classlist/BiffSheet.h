#pragma once

#include <QByteArray>

// Finds the active sheet of a BIFF workbook stream (BIFF 2 to 8) and the first
// column of its used range, checking every length against the data. The
// column comes back as a small, well-formed BIFF3 worksheet stream whose
// column A, rows from 0, holds that column's values: a parser that trusts
// record lengths can read it safely.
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
    int rows = 0; // rows of the used range
    QByteArray biff3; // the column as a BIFF3 worksheet stream
};

// stream: the "Workbook"/"Book" stream of a compound file, or a whole BIFF2-4 file.
FirstColumn firstColumn(const QByteArray &stream);

} // namespace BiffSheet
