#include "GlassButton.h"
#include "Look.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

GlassButton::GlassButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry,
    const QFont &font, const QColor &face)
    : PushButton(caption, parent)
    , m_face(face)
{
    setObjectName(QString::fromLatin1(name));
    setGeometry(geometry);
    setFont(font);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(caption);
}

void GlassButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = qMin<qreal>(8, height() / 3.0);

    QPainterPath shape;
    shape.addRoundedRect(outer, radius, radius);
    p.fillPath(shape, isDown() ? m_face.lighter(160) : m_face);

    // The red shine over the upper half, stronger under the mouse.
    QLinearGradient shine(0, 0, 0, height() / 2.0);
    QColor red = Look::color(Look::Shine, underMouse() ? 170 : 120);
    shine.setColorAt(0, red);
    shine.setColorAt(1, Look::color(Look::Shine, 0));
    QPainterPath upper;
    upper.addRoundedRect(outer.adjusted(2, 2, -2, -height() / 2.0), radius - 1, radius - 1);
    p.fillPath(upper, shine);

    p.setPen(QPen(Qt::white, hasFocus() ? 2 : 1));
    p.drawPath(shape);

    p.setFont(font());
    p.setPen(isEnabled() ? Qt::white : Qt::gray);
    p.drawText(rect(), Qt::AlignCenter, text());
}
