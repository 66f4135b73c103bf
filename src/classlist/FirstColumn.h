#pragma once

#include <QList>
#include <QString>
#include <optional>

class SheetColumn;

// What every class list reader (BiffSheet, CsvSheet, ZipWorkbook) gives: the
// active sheet's first used column, or why the file yields none.
// ClassListReader words a failure for the user by the kind of file.
struct FirstColumn {
    enum class Failure {
        None,
        NotWorkbook, // not a file of the reader's kind at all
        Damaged, // cut short, pointing outside itself, parts missing or malformed
        Encrypted, // saved with a password
        NoCells, // the active sheet is a chart or a module
        Unsupported, // an Excel 4.0 workbook (several sheets in one BIFF4 stream)
        TooBig, // holds more than any class list workbook
        Empty, // the active sheet holds no value
        TooManyRows,
    };
    // The kind of file, as the messages name it.
    enum class Format { Biff, Xlsx, Ods, Csv };

    explicit FirstColumn(Format format, Failure failure = Failure::None)
        : format(format)
        , failure(failure)
    {
    }

    Format format;
    Failure failure;
    // One entry a row of the used range, top to bottom: numbers as their
    // digits, nullopt for an empty cell. Empty when there is a failure.
    QList<std::optional<QString>> names;
    // How many columns of the used range a table is read for (a class list: 1), and,
    // beyond one, their cells row by row, each row width cells.
    int width = 1;
    QList<QList<std::optional<QString>>> rows;

    // Takes the column's names, or the reason it has none.
    void take(const SheetColumn &column);
};
