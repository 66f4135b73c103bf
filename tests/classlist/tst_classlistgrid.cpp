/*
 * Drives a ClassListGrid placed on a shown host window and records its namePressed signal with
 * QSignalSpy, whose first argument is the pressed row. The Fixture fills zero-padded names,
 * scrolls a row into view and gives the centres of its name and mark cells in viewport
 * coordinates; clicks and key events are sent to those points. The checks cover the initial 33
 * rows of 20 pixels, the scroll bar that appears past them, which mouse and key input counts as a
 * press, and whether keys reach the host. They also cover how setRowCount keeps existing cells and
 * the colours painted. Each test builds its own Fixture, so no state passes between tests.
 */
#include "classlist/pages/ClassListGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace
{

// A classmate grid as its page places it, on a shown window.
struct Fixture {
    // The grid is created with this widget as its Qt parent, so it is destroyed together with the
    // Fixture.
    QWidget host;
    ClassListGrid *grid;
    // The 13 and the two alignments passed here reappear in startsWithThirtyThreeEmptyRows as the
    // mark column's width and the alignments of the two columns.
    Fixture()
        : grid(new ClassListGrid(&host, "AdvStringGrid1", QRect(25, 70, 167, 665), 13, Qt::AlignHCenter, Qt::AlignLeft))
    {
        // The host must be shown and exposed before visualRect and the simulated clicks give
        // points inside a laid-out viewport.
        host.resize(220, 767);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
    }
    // The row count is set first because setName leaves rows the grid does not have unwritten, as
    // rowCountKeepsTheRowsItHas checks.
    void fill(int rows)
    {
        grid->setRowCount(rows);
        for (int r = 0; r < rows; ++r)
            grid->setName(r, QStringLiteral("Ученик%1").arg(r + 1, 2, 10, QLatin1Char('0')));
    }
    // Scrolls the row into view before taking its rectangle, so that rows past the first 33 give a
    // point inside the viewport.
    QPoint nameCentre(int row) const
    {
        grid->scrollToItem(grid->item(row, 0) ? grid->item(row, 0) : nullptr);
        return grid->visualRect(grid->model()->index(row, 0)).center();
    }
    // Does not scroll, so it is only used for rows already in view.
    QPoint markCentre(int row) const { return grid->visualRect(grid->model()->index(row, 1)).center(); }
};

} // namespace

class TestClassListGrid : public QObject
{
    Q_OBJECT
private slots:
    void startsWithThirtyThreeEmptyRows();
    void longListGetsAScrollBar_data();
    void longListGetsAScrollBar();
    void clickOnANamePressesItsRow();
    void keyboardMovesAndPresses();
    void whichKeysPressAName_data();
    void whichKeysPressAName();
    void rowCountKeepsTheRowsItHas();
    void gridLinesBlueSelectionNotHighlighted();
};

// The grid's 665 pixel height holds 33 rows of 20 pixels (660), so no scroll bar is shown yet.
void TestClassListGrid::startsWithThirtyThreeEmptyRows()
{
    Fixture f;
    QCOMPARE(f.grid->objectName(), QStringLiteral("AdvStringGrid1"));
    QCOMPARE(f.grid->geometry(), QRect(25, 70, 167, 665));
    QCOMPARE(f.grid->rowCount(), 33);
    QCOMPARE(f.grid->columnCount(), 2);
    QVERIFY(!f.grid->horizontalHeader()->isVisible());
    QVERIFY(!f.grid->verticalHeader()->isVisible());
    for (int r = 0; r < 33; ++r) {
        QCOMPARE(f.grid->rowHeight(r), 20);
        QVERIFY(f.grid->name(r).isEmpty());
        QVERIFY(f.grid->mark(r).isEmpty());
    }
    QCOMPARE(f.grid->columnWidth(1), 13);
    QVERIFY(f.grid->columnWidth(0) >= 150);
    // The two columns together fill the viewport exactly, so no horizontal scroll bar can appear.
    QCOMPARE(f.grid->columnWidth(0) + f.grid->columnWidth(1), f.grid->viewport()->width());
    QVERIFY(!f.grid->verticalScrollBar()->isVisible());
    QVERIFY(!f.grid->horizontalScrollBar()->isVisible());
    QVERIFY(f.grid->font().bold());
    QCOMPARE(f.grid->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(f.grid->alignment(0), Qt::AlignHCenter);
    QCOMPARE(f.grid->alignment(1), Qt::AlignLeft);
}

void TestClassListGrid::longListGetsAScrollBar_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("scrollBar");
    // 33 rows take 660 of the 665 pixels; 34 rows need 680, which brings in the vertical scroll
    // bar.
    QTest::newRow("33 rows fit") << 33 << false;
    QTest::newRow("34 rows") << 34 << true;
    QTest::newRow("40 rows") << 40 << true;
}

void TestClassListGrid::longListGetsAScrollBar()
{
    QFETCH(int, rows);
    QFETCH(bool, scrollBar);
    Fixture f;
    f.fill(rows);
    // Polls until the check holds, because the scroll bar's visibility changes only after the grid
    // handles its layout events.
    QTRY_COMPARE(f.grid->verticalScrollBar()->isVisible(), scrollBar);
    QVERIFY(!f.grid->horizontalScrollBar()->isVisible());
    // Both columns stay in view beside the scroll bar.
    QCOMPARE(f.grid->columnWidth(1), 13);
    // With the scroll bar present, the name column gives up the width the bar takes while the mark
    // column stays at 13.
    QCOMPARE(f.grid->columnWidth(0) + f.grid->columnWidth(1), f.grid->viewport()->width());

    // The last pupil can be reached and pressed.
    QSignalSpy pressed(f.grid, &ClassListGrid::namePressed);
    const QPoint last = f.nameCentre(rows - 1);
    // Confirms that nameCentre has scrolled the last row into view before it is clicked.
    QVERIFY(f.grid->viewport()->rect().contains(last));
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, last);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0).at(0).toInt(), rows - 1);
}

void TestClassListGrid::clickOnANamePressesItsRow()
{
    Fixture f;
    f.fill(10);
    QSignalSpy pressed(f.grid, &ClassListGrid::namePressed);
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.nameCentre(4));
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.nameCentre(0));
    // An empty row is a row like any other.
    f.grid->setName(7, QString());
    // A press is still reported for a row whose name was cleared, with that row's index.
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.nameCentre(7));
    QCOMPARE(pressed.count(), 3);
    QCOMPARE(pressed.at(0).at(0).toInt(), 4);
    QCOMPARE(pressed.at(1).at(0).toInt(), 0);
    QCOMPARE(pressed.at(2).at(0).toInt(), 7);

    // The mark column, the right button and a press dragged off its name are no presses.
    pressed.clear();
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.markCentre(4));
    QTest::mouseClick(f.grid->viewport(), Qt::RightButton, {}, f.nameCentre(4));
    QTest::mousePress(f.grid->viewport(), Qt::LeftButton, {}, f.nameCentre(2));
    // A press alone only records the row in pressedRow; namePressed is not emitted until a
    // release.
    QCOMPARE(f.grid->pressedRow(), 2);
    QTest::mouseRelease(f.grid->viewport(), Qt::LeftButton, {}, f.nameCentre(3));
    // Releasing over another name clears pressedRow to -1 and emits nothing, so a press dragged
    // off its name is dropped.
    QCOMPARE(f.grid->pressedRow(), -1);
    QCOMPARE(pressed.count(), 0);
}

void TestClassListGrid::keyboardMovesAndPresses()
{
    Fixture f;
    f.fill(40);
    QSignalSpy pressed(f.grid, &ClassListGrid::namePressed);
    f.grid->setFocus();
    f.grid->setCurrentCell(0, 0);
    // From row 0, two Down keys reach row 2 and Space presses it; Up then gives row 1.
    QTest::keyClick(f.grid, Qt::Key_Down);
    QTest::keyClick(f.grid, Qt::Key_Down);
    QTest::keyClick(f.grid, Qt::Key_Space);
    QTest::keyClick(f.grid, Qt::Key_Up);
    QTest::keyClick(f.grid, Qt::Key_Space);
    // Moving into the mark column still presses the row's name.
    QTest::keyClick(f.grid, Qt::Key_Right);
    QTest::keyClick(f.grid, Qt::Key_Space);
    QCOMPARE(pressed.count(), 3);
    QCOMPARE(pressed.at(0).at(0).toInt(), 2);
    QCOMPARE(pressed.at(1).at(0).toInt(), 1);
    QCOMPARE(pressed.at(2).at(0).toInt(), 1);

    // Walking down past row 33 scrolls the list; the last row is pressed by key too.
    pressed.clear();
    f.grid->setCurrentCell(0, 0);
    // Forty-five Down keys from row 0 stop at the last row, 39 of 40, without wrapping around.
    for (int i = 0; i < 45; ++i)
        QTest::keyClick(f.grid, Qt::Key_Down);
    QCOMPARE(f.grid->currentRow(), 39);
    // Moving the current row past the visible 33 has scrolled the list, and the current cell's
    // centre lies inside the viewport.
    QVERIFY(f.grid->verticalScrollBar()->value() > 0);
    QVERIFY(f.grid->viewport()->rect().contains(f.grid->visualRect(f.grid->currentIndex()).center()));
    QTest::keyClick(f.grid, Qt::Key_Space);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0).at(0).toInt(), 39);
}

// A name picked with the mouse becomes the current row; the keys a pupil
// presses next decide whether it is pressed again (which would undo or redo
// the pick). Only Space presses; Return and Enter neither press nor reach the
// page behind the grid.
void TestClassListGrid::whichKeysPressAName_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<int>("presses"); // after the click on row 4, which is one
    QTest::addColumn<int>("keysReachingHost");

    // keysReachingHost counts KeyPress events the host sees; Return and Enter are kept by the
    // grid, so the count is 0.
    QTest::newRow("Return") << int(Qt::Key_Return) << false << 1 << 0;
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << false << 1 << 0;
    QTest::newRow("Space") << int(Qt::Key_Space) << false << 2 << 0;
    // A Space that is an auto-repeat does not press again, so holding the key cannot toggle the
    // pick over and over.
    QTest::newRow("Space held down") << int(Qt::Key_Space) << true << 1 << 0;
    // F5 is not taken by the grid, so the unaccepted key passes on to the parent host and is
    // counted there.
    QTest::newRow("F5, which the grid leaves to the page") << int(Qt::Key_F5) << false << 1 << 1;
}

namespace
{
// Counts KeyPress events arriving at the widget it filters and returns false, so every event
// continues as usual.
class KeyCounter : public QObject
{
public:
    int keys = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        keys += e->type() == QEvent::KeyPress;
        return false;
    }
};
} // namespace

void TestClassListGrid::whichKeysPressAName()
{
    QFETCH(int, key);
    QFETCH(bool, autoRepeat);
    QFETCH(int, presses);
    QFETCH(int, keysReachingHost);
    Fixture f;
    f.fill(10);
    QSignalSpy pressed(f.grid, &ClassListGrid::namePressed);
    f.grid->setFocus();
    // The click makes row 4 current and counts as the first press, which the presses column
    // includes.
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.nameCentre(4));
    QCOMPARE(f.grid->currentRow(), 4);
    KeyCounter host;
    f.host.installEventFilter(&host);
    // The event is built by hand so that its autoRepeat flag can be set, and sendEvent delivers it
    // to the grid at once.
    QKeyEvent event(
        QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_A ? QStringLiteral("a") : QString(), autoRepeat);
    QApplication::sendEvent(f.grid, &event);
    QCOMPARE(pressed.count(), presses);
    // Every press recorded, whether from the click or from the key, must be row 4.
    for (const auto &args : pressed)
        QCOMPARE(args.at(0).toInt(), 4);
    QCOMPARE(host.keys, keysReachingHost);
}

void TestClassListGrid::rowCountKeepsTheRowsItHas()
{
    Fixture f;
    f.fill(5);
    f.grid->setMark(3, QStringLiteral("2"));
    // Growing from 5 to 8 rows keeps the existing names and marks, and the added rows are empty
    // and 20 pixels high.
    f.grid->setRowCount(8);
    QCOMPARE(f.grid->name(4), QStringLiteral("Ученик05"));
    QCOMPARE(f.grid->mark(3), QStringLiteral("2"));
    QVERIFY(f.grid->name(7).isEmpty());
    QCOMPARE(f.grid->rowHeight(7), 20);
    // Cells of rows the grid does not have are not written.
    f.grid->setName(8, QStringLiteral("x"));
    QCOMPARE(f.grid->rowCount(), 8);
}

void TestClassListGrid::gridLinesBlueSelectionNotHighlighted()
{
    Fixture f;
    f.fill(5);
    QCOMPARE(
        f.grid->style()->styleHint(QStyle::SH_Table_GridLineColor, nullptr, f.grid), int(QColor(0, 0, 0xFF).rgba()));
    f.grid->setCurrentCell(2, 1);
    // Making the mark cell current must select no more than that one cell.
    QVERIFY(f.grid->item(2, 1) == nullptr || f.grid->selectedItems().size() <= 1);
    const QImage image = f.grid->viewport()->grab().toImage();
    const QRect mark = f.grid->visualRect(f.grid->model()->index(2, 1));
    // The selected mark cell keeps the grid's white; the lines around it are blue.
    QCOMPARE(QColor(image.pixel(mark.center())), QColor(Qt::white));
    // The grid line is drawn just outside the cell's visual rectangle, one pixel below its bottom
    // and one pixel left of its left edge.
    QCOMPARE(QColor(image.pixel(mark.center().x(), mark.bottom() + 1)), QColor(0, 0, 0xFF));
    QCOMPARE(QColor(image.pixel(mark.left() - 1, mark.center().y())), QColor(0, 0, 0xFF));
}

QTEST_MAIN(TestClassListGrid)
#include "tst_classlistgrid.moc"
