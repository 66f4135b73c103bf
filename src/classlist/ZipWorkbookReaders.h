#pragma once

#include <QtGlobal>

// What the OpenDocument and Office Open XML readers share.
namespace ZipWorkbookReaders
{

// What a class list workbook never comes near.
constexpr int MaxSheets = 1000;
// Cells (and shared strings) in a part; a class list has a few dozen. An
// OpenDocument repeat count is bounded by the rows a list can have instead.
constexpr qint64 MaxCells = 4 * 1000 * 1000;

} // namespace ZipWorkbookReaders
