#pragma once

#include "classlist/FirstColumn.h"

#include <QByteArray>

// Reads the active sheet's first used column from a zipped workbook: Office
// Open XML (.xlsx, .xlsm) or OpenDocument (.ods).
namespace ZipWorkbook
{

// The format is Ods for an OpenDocument spreadsheet, Xlsx for any other zip.
// NotWorkbook: a zip, but not a spreadsheet; TooBig: holds more than any
// class list workbook.
// With a width beyond one, the rows of that many columns as well.
FirstColumn firstColumn(const QByteArray &zip, int width = 1);

} // namespace ZipWorkbook
