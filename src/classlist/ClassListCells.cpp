#include "ClassListCells.h"

void ClassListCells::setRowCount(int count)
{
    count = qMax(0, count);
    names.resize(count);
    marks.resize(count);
}

QByteArray ClassListCells::name(int row) const
{
    return row >= 0 && row < rowCount() ? names.at(row) : QByteArray();
}
