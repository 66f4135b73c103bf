#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Small helpers that place a control the way the page layouts give it:
// a parent, a control name (the objectName), a text and a rectangle.
namespace Controls
{

// A control name made of a kind and a number: "Label" and 12 give "Label12".
QByteArray numberedName(const char *kind, int number);

// A face at a character height in pixels.
QFont font(const QString &family, int pixelHeight, bool bold = false, bool italic = false, bool underline = false);

// Where a face is missing a wider one stands in: the font is made smaller,
// down to a floor, until the text fits the room (each line, or wrapped).
QFont fitted(QFont font, const QString &text, const QSize &room, bool wrap = false);
// Shrinks a label's font until its text fits the label.
void fitToLabel(QLabel *label);

// Fills a widget with a flat colour.
void fill(QWidget *widget, const QColor &color);
// A panel: a flat fill, optionally a single-line border.
QWidget *panel(QWidget *parent, const char *name, const QRect &geometry, const QColor &color, bool border = true);
QLabel *label(QWidget *parent, const char *name, const QString &text, const QPoint &at, const QFont &font,
    const QColor &color = Qt::white);
QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &geometry, const QFont &font,
    const QColor &color = Qt::white);
// The width a push button's style leaves for its caption: the button's less
// the style's frame and margins on both sides.
int captionRoom(const QPushButton *button);

// A push button that Space, Return and Enter press; its caption is its
// accessible name until the page names it otherwise. The caption's font is
// made smaller where the caption would not fit in the button's captionRoom().
QPushButton *button(
    QWidget *parent, const char *name, const QString &caption, const QRect &geometry, const QFont &font);

} // namespace Controls
