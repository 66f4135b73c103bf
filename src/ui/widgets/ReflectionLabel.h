#pragma once

#include <QWidget>

// A line of text with its mirror image fading out underneath.
class ReflectionLabel : public QWidget
{
    Q_OBJECT
public:
    ReflectionLabel(QWidget *parent, const char *name, const QString &text, const QRect &geometry, const QFont &font);
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};
