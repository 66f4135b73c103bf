#pragma once

#include <QColor>
#include <QWidget>

// A vertical two-colour gradient behind a page's controls. With bands > 0 the
// gradient is drawn in that many flat steps.
class GradientPanel : public QWidget
{
    Q_OBJECT
public:
    GradientPanel(QWidget *parent, const char *name, const QRect &geometry, const QColor &top, const QColor &bottom,
        int bands = 0);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_top;
    QColor m_bottom;
    int m_bands;
};
