#include "GradientPanel.h"

#include <QLinearGradient>
#include <QPainter>

GradientPanel::GradientPanel(
    QWidget *parent, const char *name, const QRect &geometry, const QColor &top, const QColor &bottom, int bands)
    : QWidget(parent)
    , m_top(top)
    , m_bottom(bottom)
    , m_bands(bands)
{
    setObjectName(QString::fromLatin1(name));
    setGeometry(geometry);
}

void GradientPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_bands <= 0) {
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, m_top);
        gradient.setColorAt(1, m_bottom);
        painter.fillRect(rect(), gradient);
        return;
    }
    for (int i = 0; i < m_bands; ++i) {
        const double t = m_bands == 1 ? 0 : double(i) / (m_bands - 1);
        const QColor c = QColor::fromRgbF(m_top.redF() + (m_bottom.redF() - m_top.redF()) * t,
            m_top.greenF() + (m_bottom.greenF() - m_top.greenF()) * t,
            m_top.blueF() + (m_bottom.blueF() - m_top.blueF()) * t);
        const int y0 = height() * i / m_bands;
        const int y1 = height() * (i + 1) / m_bands;
        painter.fillRect(0, y0, width(), y1 - y0, c);
    }
}
