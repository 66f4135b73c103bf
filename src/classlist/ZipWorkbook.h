#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// Reads the active sheet's first used column from a zipped workbook: Office
// Open XML (.xlsx, .xlsm) or OpenDocument (.ods).
namespace ZipWorkbook
{

enum class Failure {
    None,
    NotWorkbook, // a zip, but not a spreadsheet
    Damaged,
    Encrypted,
    TooBig, // holds more than any class list workbook
    Empty,
    TooManyRows,
};

enum class Kind { Unknown, Xlsx, Ods };

struct FirstColumn {
    Failure failure = Failure::None;
    Kind kind = Kind::Unknown;
    QList<std::optional<QString>> names; // as SheetColumn gives them
};

FirstColumn firstColumn(const QByteArray &zip);

} // namespace ZipWorkbook
