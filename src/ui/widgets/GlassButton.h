#pragma once

#include "PushButton.h"

#include <QColor>

// The continue button of the pages: a dark glass face with a white outer
// border, a red shine and a white bold caption. It takes the keyboard focus,
// and Space, Enter or Return press it; its caption is its accessible name.
class GlassButton : public PushButton
{
    Q_OBJECT
public:
    GlassButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry, const QFont &font,
        const QColor &face = Qt::black);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_face;
};
