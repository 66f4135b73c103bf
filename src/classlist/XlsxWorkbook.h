#pragma once

#include "classlist/FirstColumn.h"

class ZipArchive;

// Reads the first used column of an Office Open XML workbook's active sheet:
// the tab open when the book was saved, found through the package's
// relationships.
//
// liborcus's xlsx filter is not used (XmlSax.h says why not its parser): in
// 0.17 it also drops inline strings, which openpyxl and Gnumeric write for
// every text cell, and part names given from the package root
// ("/xl/worksheets/sheet1.xml", as openpyxl writes them).
namespace XlsxWorkbook
{

// Throws XmlSax::Abort when the sheet is more than a class list can be.
FirstColumn::Failure read(ZipArchive &archive, FirstColumn &result);

} // namespace XlsxWorkbook
