#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// Reads a class list kept as comma-separated text: UTF-8 (with or without a
// byte order mark) or Windows-1251; fields separated by ';', tab or ',';
// fields in double quotes may hold separators, quotes and line breaks.
namespace CsvSheet
{

enum class Failure { None, NotText, Damaged, Empty, TooManyRows };

struct FirstColumn {
    Failure failure = Failure::None;
    QList<std::optional<QString>> names; // as SheetColumn gives them
};

// Plain text, as far as a spreadsheet's text export goes: no NUL and no
// control bytes other than tab, line feed, carriage return and form feed.
bool looksLikeText(const QByteArray &bytes);
FirstColumn firstColumn(const QByteArray &bytes);

} // namespace CsvSheet
