#include "GlowLabel.h"

#include <QGraphicsDropShadowEffect>

GlowLabel::GlowLabel(QWidget *parent, const char *name, const QString &text, const QRect &geometry, const QFont &font,
    const QColor &glow, int blur)
    : QLabel(text, parent)
{
    setObjectName(QString::fromLatin1(name));
    setGeometry(geometry);
    setFont(font);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(glow);
    shadow->setBlurRadius(blur);
    shadow->setOffset(2, 2);
    setGraphicsEffect(shadow);
}
