#pragma once

#include <QByteArray>
#include <QList>

// The text of one class list grid: a name cell and a mark cell per row, as
// Windows-1251 bytes. A grid starts with 33 empty rows.
struct ClassListCells {
    static constexpr int InitialRows = 33;

    QList<QByteArray> names = QList<QByteArray>(InitialRows);
    QList<QByteArray> marks = QList<QByteArray>(InitialRows);

    int rowCount() const { return int(names.size()); }
    // Rows kept keep their cells; new rows are empty.
    void setRowCount(int count);
    // The name cell of a row, empty for a row the grid does not have.
    QByteArray name(int row) const;
};
