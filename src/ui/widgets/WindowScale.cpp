#include "WindowScale.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLayout>
#include <QTableView>
#include <QWidget>

#include <cmath>
#include <vector>

namespace
{

int scaled(int length, double factor)
{
    return int(std::lround(length * factor));
}

// Edges are scaled, not sizes, so that controls that touch still touch.
QRect scaled(const QRect &r, double factor)
{
    const int left = scaled(r.left(), factor);
    const int top = scaled(r.top(), factor);
    return QRect(left, top, scaled(r.left() + r.width(), factor) - left, scaled(r.top() + r.height(), factor) - top);
}

// Fonts round down, so that a text that fitted its control still fits.
QFont scaled(QFont font, double factor)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * factor))));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

// Rows and columns round down, so that the rows that fitted a grid still fit
// and it shows no scroll bar it did not show before.
int scaledSection(int length, double factor)
{
    return std::max(1, int(std::floor(length * factor)));
}

// A new default size resizes every section to it, so the sizes of their own
// are taken first and given back scaled.
void scaleHeader(QHeaderView *header, double factor)
{
    std::vector<int> sizes;
    for (int i = 0; i < header->count(); ++i)
        sizes.push_back(header->sectionSize(i));
    const int defaultSize = scaledSection(header->defaultSectionSize(), factor);
    header->setMinimumSectionSize(std::min(header->minimumSectionSize(), defaultSize));
    header->setDefaultSectionSize(defaultSize);
    for (int i = 0; i < header->count(); ++i) {
        if (header->sectionResizeMode(i) == QHeaderView::Fixed
            || header->sectionResizeMode(i) == QHeaderView::Interactive)
            header->resizeSection(i, scaledSection(sizes[size_t(i)], factor));
    }
}

// A composite control lays out its own parts.
bool placesItsOwnParts(const QWidget *w)
{
    return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || qobject_cast<const QComboBox *>(w) || w->layout();
}

void scaleChildren(QWidget *parent, double factor)
{
    for (QObject *child : parent->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->isWindow())
            continue;
        w->setGeometry(scaled(w->geometry(), factor));
        if (auto *table = qobject_cast<QTableView *>(w)) {
            scaleHeader(table->verticalHeader(), factor);
            scaleHeader(table->horizontalHeader(), factor);
        }
        if (!placesItsOwnParts(w))
            scaleChildren(w, factor);
    }
}

} // namespace

void scaleWindow(QWidget *window, double factor)
{
    if (!(factor > 0 && factor < 1))
        return;
    // Every font is scaled from what it was, parents before children, so that
    // a control's own font and an inherited one are each scaled once.
    std::vector<std::pair<QWidget *, QFont>> fonts { { window, window->font() } };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->testAttribute(Qt::WA_SetFont))
            fonts.emplace_back(w, w->font());
    }
    for (auto &[w, font] : fonts)
        w->setFont(scaled(font, factor));

    const QSize size(scaled(window->width(), factor), scaled(window->height(), factor));
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(size);
    else
        window->resize(size);
    scaleChildren(window, factor);
}
