#include "ReflectionLabel.h"

#include <QLinearGradient>
#include <QPainter>

ReflectionLabel::ReflectionLabel(
    QWidget *parent, const char *name, const QString &text, const QRect &geometry, const QFont &font)
    : QWidget(parent)
    , m_text(text)
{
    setObjectName(QString::fromLatin1(name));
    setGeometry(geometry);
    setFont(font);
}

void ReflectionLabel::paintEvent(QPaintEvent *)
{
    const QFontMetrics fm(font());
    const int lineHeight = fm.height();
    QImage line(qMax(1, width()), qMax(1, lineHeight), QImage::Format_ARGB32_Premultiplied);
    line.fill(Qt::transparent);
    {
        QPainter lp(&line);
        lp.setFont(font());
        lp.setPen(Qt::white);
        lp.drawText(QRect(0, 0, width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }
    QImage mirror = line.mirrored(false, true);
    {
        QPainter mp(&mirror);
        mp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient fade(0, 0, 0, lineHeight);
        fade.setColorAt(0, QColor(0, 0, 0, 110));
        fade.setColorAt(1, QColor(0, 0, 0, 0));
        mp.fillRect(mirror.rect(), fade);
    }
    QPainter p(this);
    p.drawImage(0, 0, line);
    p.drawImage(0, lineHeight, mirror);
}
