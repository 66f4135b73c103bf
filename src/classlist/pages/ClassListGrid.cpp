#include "ClassListGrid.h"
#include "ui/widgets/Look.h"

#include "ui/widgets/Controls.h"
#include "ui/widgets/FocusFrame.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyledItemDelegate>

namespace
{

const QColor GridLineColor = Look::color(Look::GridLines);

// Blue grid lines whatever the platform style.
class GridStyle : public QProxyStyle
{
public:
    int styleHint(
        StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returnData) const override
    {
        if (hint == SH_Table_GridLineColor)
            return int(GridLineColor.rgba());
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The keyboard's current name: a bold frame while the keys are in use, the
// style's focus rectangle after a mouse press.
void drawCurrentName(QPainter *painter, const QRect &button, const ClassListGrid *grid)
{
    if (FocusFrame::keysInUse()) {
        painter->save();
        painter->setPen(QPen(Look::color(Look::FocusCell), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(button).adjusted(2, 2, -2, -2));
        painter->restore();
        return;
    }
    QStyleOptionFocusRect focus;
    focus.initFrom(grid);
    focus.rect = button.adjusted(2, 2, -2, -2);
    grid->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, grid);
}

// Names as buttons, marks as plain text; the selection is never highlighted,
// only the keyboard's current name carries a focus frame.
class CellDelegate : public QStyledItemDelegate
{
public:
    explicit CellDelegate(ClassListGrid *grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        const QStyle *style = m_grid->style();
        QRect textRect = option.rect.adjusted(2, 0, -2, 0);
        if (index.column() == 0) {
            QStyleOptionButton button;
            button.initFrom(m_grid);
            button.rect = option.rect.adjusted(0, 0, -1, -1);
            button.state = QStyle::State_Enabled;
            const bool down = m_grid->pressedRow() == index.row();
            button.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
            style->drawControl(QStyle::CE_PushButtonBevel, &button, painter, m_grid);
            if (m_grid->hasFocus() && m_grid->currentRow() == index.row())
                drawCurrentName(painter, button.rect, m_grid);
            if (down)
                textRect.translate(1, 1);
        }
        painter->save();
        painter->setFont(option.font);
        painter->setPen(m_grid->palette().color(QPalette::Text));
        painter->drawText(textRect, int(m_grid->alignment(index.column()) | Qt::AlignVCenter), text);
        painter->restore();
    }

private:
    ClassListGrid *m_grid;
};

} // namespace

ClassListGrid::ClassListGrid(QWidget *parent, const char *name, const QRect &geometry, int markColumnWidth,
    Qt::Alignment nameAlignment, Qt::Alignment markAlignment)
    : QTableWidget(InitialRows, 2, parent)
    , m_alignment { nameAlignment, markAlignment }
{
    setObjectName(QString::fromLatin1(name));
    auto *gridStyle = new GridStyle;
    gridStyle->setParent(this);
    setStyle(gridStyle);
    setItemDelegate(new CellDelegate(this));

    setFont(Controls::font(Look::Tahoma, 13, true));
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Highlight, Qt::white);
    p.setColor(QPalette::HighlightedText, Qt::black);
    setPalette(p);

    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The names take what the mark column and a scroll bar leave.
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    horizontalHeader()->resizeSection(1, markColumnWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setGridStyle(Qt::SolidLine);
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(geometry);
}

void ClassListGrid::setCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= rowCount())
        return;
    if (QTableWidgetItem *it = item(row, column)) {
        if (it->text() != text)
            it->setText(text);
        return;
    }
    auto *it = new QTableWidgetItem(text);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setItem(row, column, it);
}

QString ClassListGrid::cell(int row, int column) const
{
    const QTableWidgetItem *it = item(row, column);
    return it ? it->text() : QString();
}

void ClassListGrid::setName(int row, const QString &text)
{
    setCell(row, 0, text);
}

void ClassListGrid::setMark(int row, const QString &text)
{
    setCell(row, 1, text);
}

QString ClassListGrid::name(int row) const
{
    return cell(row, 0);
}

QString ClassListGrid::mark(int row) const
{
    return cell(row, 1);
}

void ClassListGrid::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        if (!event->isAutoRepeat() && currentRow() >= 0)
            emit namePressed(currentRow());
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QTableWidget::keyPressEvent(event);
    }
}

void ClassListGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() && index.column() == 0) {
        m_pressedRow = index.row();
        viewport()->update();
    }
    QTableWidget::mousePressEvent(event);
}

void ClassListGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || m_pressedRow < 0)
        return;
    const int row = m_pressedRow;
    m_pressedRow = -1;
    viewport()->update();
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index.row() == row && index.column() == 0)
        emit namePressed(row);
}
