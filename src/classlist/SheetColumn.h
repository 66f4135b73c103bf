#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <utility>

// Collects the cells of one sheet, in any order, and keeps only what a class
// list needs: the first column of the used range (rows and columns of the
// cells that hold a value), one entry a row; or, for a table of a few columns,
// the first width columns of it. Memory stays bounded by the rows a class list
// can have, whatever the sheet holds elsewhere.
class SheetColumn
{
public:
    explicit SheetColumn(int width = 1)
        : width(qMax(1, width))
    {
    }

    // A class list never comes near this; a range this tall is not one.
    static constexpr qint64 MaxRows = 0xFFFF;
    // A name is never that long; longer texts are cut.
    static constexpr int MaxTextChars = 500;

    enum class State { Empty, Ok, TooManyRows };

    // A cell with text; an empty text is not a value.
    void text(qint64 row, qint64 col, QString value);
    void number(qint64 row, qint64 col, double value);
    // True once the cells seen make a range a class list cannot have: the
    // caller can stop reading.
    bool overflowed() const { return tooMany; }

    State state() const;
    // The used range's first column, top to bottom; empty cells are nullopt.
    // Control characters are spaces.
    QList<std::optional<QString>> names() const;
    // The used range's first width columns, top to bottom, each row width cells.
    QList<QList<std::optional<QString>>> rows() const;

    // The plain digits of a number, as a spreadsheet shows it in a
    // general-format cell: no exponent or grouping for whole numbers.
    static QString numberText(double value);

private:
    void put(qint64 row, qint64 col, QString value);

    struct Cell {
        qint64 row;
        qint64 col;
        QString value;
    };

    qint64 width;
    qint64 minRow = -1, maxRow = -1, minCol = -1;
    bool tooMany = false;
    QList<Cell> column; // cells of minCol and the width - 1 columns after it, as they came
};
