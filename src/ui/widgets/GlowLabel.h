#pragma once

#include "Look.h"

#include <QLabel>

// White text with a blurred teal shadow around it.
class GlowLabel : public QLabel
{
    Q_OBJECT
public:
    GlowLabel(QWidget *parent, const char *name, const QString &text, const QRect &geometry, const QFont &font,
        const QColor &glow = Look::color(Look::Glow), int blur = 10);
};
