#pragma once

#include "classlist/ClassListCells.h"

#include <QTableWidget>

// A class list in two columns: the names, drawn as a column of buttons the
// pupil presses to choose a row, and a narrow mark column. Rows are 20 pixels
// high with blue grid lines; a list longer than the grid shows gets a vertical
// scroll bar. Arrow keys move between rows; Space presses the name of the
// current row, as it presses a focused button. Return and Enter press nothing
// and go no further: a pupil who picks a name with the mouse (which makes it
// the current row) and then presses Return out of habit would otherwise
// press that name a second time.
class ClassListGrid : public QTableWidget
{
    Q_OBJECT
public:
    static constexpr int InitialRows = ClassListCells::InitialRows;
    static constexpr int RowHeight = 20;

    ClassListGrid(QWidget *parent, const char *name, const QRect &geometry, int markColumnWidth,
        Qt::Alignment nameAlignment, Qt::Alignment markAlignment);

    void setName(int row, const QString &text);
    void setMark(int row, const QString &text);
    QString name(int row) const;
    QString mark(int row) const;
    Qt::Alignment alignment(int column) const { return m_alignment[column == 0 ? 0 : 1]; }
    // The row whose name button is held down by the mouse, or -1.
    int pressedRow() const { return m_pressedRow; }

signals:
    void namePressed(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setCell(int row, int column, const QString &text);
    QString cell(int row, int column) const;

    Qt::Alignment m_alignment[2];
    int m_pressedRow = -1;
};
