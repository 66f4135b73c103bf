#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// Reads a class list, whatever its name says, by what the file holds: an Excel
// workbook (BIFF 2 to 8, .xlsx, .xlsm), an OpenDocument spreadsheet or CSV
// text (UTF-8 or Windows-1251). The active sheet's used range, one pupil a
// row, the name in the range's first column.
namespace ClassListReader
{

struct ClassList {
    // One entry per row of the used range, top to bottom: the first cell as
    // Windows-1251 text, or nullopt when the cell is empty.
    QList<std::optional<QByteArray>> names;
    int rowCount() const { return int(names.size()); }
};

struct Result {
    bool ok = false;
    ClassList list;
    QString error; // a Russian message with the file name and the cause
};

Result read(const QString &path);

// A small table of a few columns kept beside the class lists (the teachers of
// the classes): the active sheet's used range of a zipped workbook (.xlsx,
// .ods) or CSV text, read as a list is, its first `columns` columns.
struct Table {
    bool ok = false;
    // One entry per row of the used range, top to bottom, each of `columns`
    // cells: the text, control characters made spaces; empty for an empty cell.
    QList<QStringList> rows;
    QString error; // a Russian message with the file name and the cause
};
Table readTable(const QString &path, int columns);
// The same from the file's bytes; fileName only names the file in messages.
Result readData(const QByteArray &file, const QString &fileName);

} // namespace ClassListReader
