#include "classlist/SheetColumn.h"

#include <algorithm>
#include <cmath>

void SheetColumn::text(qint64 row, qint64 col, QString value)
{
    if (value.isEmpty())
        return;
    if (value.size() > MaxTextChars)
        value.truncate(QChar::isHighSurrogate(value.at(MaxTextChars - 1).unicode()) ? MaxTextChars - 1 : MaxTextChars);
    put(row, col, std::move(value));
}

void SheetColumn::number(qint64 row, qint64 col, double value)
{
    if (std::isnan(value))
        return;
    put(row, col, numberText(value));
}

void SheetColumn::put(qint64 row, qint64 col, QString value)
{
    if (tooMany || row < 0 || col < 0)
        return;
    minRow = minRow < 0 ? row : qMin(minRow, row);
    maxRow = qMax(maxRow, row);
    if (maxRow - minRow + 1 > MaxRows) {
        tooMany = true;
        column.clear();
        return;
    }
    // Earlier rows hold nothing left of minCol, so a new first column
    // starts empty, and keeps the cells of the columns after it still in reach.
    if (minCol < 0 || col < minCol) {
        minCol = col;
        column.removeIf([this](const Cell &c) { return c.col >= minCol + width; });
    }
    if (col >= minCol + width)
        return;
    if (column.size() >= MaxRows * width) { // the same cells again and again
        tooMany = true;
        column.clear();
        return;
    }
    column.append({ row, col, std::move(value) });
}

SheetColumn::State SheetColumn::state() const
{
    if (tooMany)
        return State::TooManyRows;
    return maxRow < 0 ? State::Empty : State::Ok;
}

QList<std::optional<QString>> SheetColumn::names() const
{
    QList<std::optional<QString>> out;
    if (state() != State::Ok)
        return out;
    out.resize(maxRow - minRow + 1);
    for (const Cell &c : column) {
        if (c.col == minCol)
            out[c.row - minRow] = c.value; // a later cell at the same place wins, as in the file
    }
    return out;
}

QList<QList<std::optional<QString>>> SheetColumn::rows() const
{
    QList<QList<std::optional<QString>>> out;
    if (state() != State::Ok)
        return out;
    out.resize(maxRow - minRow + 1, QList<std::optional<QString>>(width));
    for (const Cell &c : column)
        out[c.row - minRow][c.col - minCol] = c.value;
    return out;
}

QString SheetColumn::numberText(double v)
{
    if (!std::isfinite(v))
        return QStringLiteral("?");
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}
