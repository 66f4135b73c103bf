#pragma once

#include "classlist/FirstColumn.h"

class ZipArchive;

// Reads the first used column of an OpenDocument spreadsheet's active sheet:
// the sheet settings.xml names, or the first.
//
// liborcus's ods filter is not used (XmlSax.h says why not its parser): in
// 0.17 it also fails on nested text spans (Gnumeric writes them for rich
// text) and does not read settings.xml, where the active sheet is named.
namespace OdsWorkbook
{

// Throws XmlSax::Abort when the content is more than a class list can be.
FirstColumn::Failure read(ZipArchive &archive, FirstColumn &result);

} // namespace OdsWorkbook
