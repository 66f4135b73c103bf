#pragma once

#include "classlist/pages/ClassListGrid.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QWidget>

// Acts as the pupil on a page: presses buttons found by their control names
// and picks rows of the class list grids, with the mouse, as the pupil would.
namespace PageDriver
{

inline QPushButton *button(QWidget *page, const QString &name)
{
    return page->findChild<QPushButton *>(name);
}
inline QPushButton *button(QWidget *page, const char *name)
{
    return button(page, QString::fromLatin1(name));
}

// Clicks a button; false when it cannot be seen or used.
[[nodiscard]] inline bool press(QWidget *page, const QString &name)
{
    QPushButton *b = button(page, name);
    if (!b || !page->isVisible() || !b->isVisible() || !b->isEnabled())
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
}
[[nodiscard]] inline bool press(QWidget *page, const char *name)
{
    return press(page, QString::fromLatin1(name));
}
// "Button<number>"
[[nodiscard]] inline bool pressNumbered(QWidget *page, int number)
{
    return press(page, QStringLiteral("Button%1").arg(number));
}

inline ClassListGrid *grid(QWidget *page, const char *name)
{
    return page->findChild<ClassListGrid *>(QString::fromLatin1(name));
}

// Clicks a row's name, scrolling it into view first; false when the grid
// cannot be seen or has no such row.
[[nodiscard]] inline bool pick(QWidget *page, const char *gridName, int row)
{
    ClassListGrid *g = grid(page, gridName);
    if (!g || !g->isVisible() || row >= g->rowCount())
        return false;
    const QModelIndex index = g->model()->index(row, 0);
    g->scrollTo(index);
    const QPoint at = g->visualRect(index).center();
    if (!g->viewport()->rect().contains(at))
        return false;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    return true;
}

inline QStringList names(ClassListGrid *g)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->name(r);
    return out;
}

inline QStringList marks(ClassListGrid *g)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->mark(r).trimmed();
    return out;
}

} // namespace PageDriver
