#pragma once

#include "classlist/FirstColumn.h"

#include <QByteArray>

// Reads a class list kept as comma-separated text: UTF-8 (with or without a
// byte order mark) or Windows-1251; fields separated by ';', tab or ',';
// fields in double quotes may hold separators, quotes and line breaks.
namespace CsvSheet
{

// Plain text, as far as a spreadsheet's text export goes: no NUL and no
// control bytes other than tab, line feed, carriage return and form feed.
bool looksLikeText(const QByteArray &bytes);
// Damaged: text the CSV parser rejects. The format is Csv. With a width
// beyond one, the rows of that many columns as well.
FirstColumn firstColumn(const QByteArray &bytes, int width = 1);

} // namespace CsvSheet
