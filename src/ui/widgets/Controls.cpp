#include "Controls.h"
#include "Look.h"
#include "PushButton.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace Controls
{

QByteArray numberedName(const char *kind, int number)
{
    return QByteArray(kind) + QByteArray::number(number);
}

QFont font(const QString &family, int pixelHeight, bool bold, bool italic, bool underline)
{
    // The pages were laid out for the Windows faces; Liberation Sans keeps
    // Arial's metrics and comes closest for the others.
    static const bool substituted = [] {
        for (const QString &face : { Look::Arial, Look::SansSerif, Look::Tahoma })
            QFont::insertSubstitution(face, QStringLiteral("Liberation Sans"));
        return true;
    }();
    Q_UNUSED(substituted);
    QFont f(family);
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

QFont fitted(QFont font, const QString &text, const QSize &room, bool wrap)
{
    constexpr int SmallestPixels = 8;
    while (font.pixelSize() > SmallestPixels) {
        const QFontMetrics m(font);
        bool fits;
        if (wrap) {
            fits = m.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text).height() <= room.height();
        } else {
            int widest = 0;
            for (const QString &line : text.split(QLatin1Char('\n')))
                widest = qMax(widest, m.horizontalAdvance(line));
            fits = widest <= room.width();
        }
        if (fits)
            break;
        font.setPixelSize(font.pixelSize() - 1);
    }
    return font;
}

void fitToLabel(QLabel *label)
{
    label->setFont(fitted(label->font(), label->text(), label->size(), label->wordWrap()));
}

void fill(QWidget *widget, const QColor &color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, color);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

QWidget *panel(QWidget *parent, const char *name, const QRect &geometry, const QColor &color, bool border)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(geometry);
    fill(frame, color);
    if (border) {
        frame->setFrameShape(QFrame::Box);
        frame->setLineWidth(1);
    }
    return frame;
}

static QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QFont &font, const QColor &color)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(font);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    return l;
}

QLabel *label(
    QWidget *parent, const char *name, const QString &text, const QPoint &at, const QFont &font, const QColor &color)
{
    QLabel *l = makeLabel(parent, name, text, font, color);
    l->move(at);
    l->adjustSize();
    return l;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &geometry, const QFont &font,
    const QColor &color)
{
    QLabel *l = makeLabel(parent, name, text, font, color);
    l->setGeometry(geometry);
    // The rectangles were drawn for the Windows faces: where Debian's is wider, the text is made
    // smaller rather than cut at the rectangle's edge.
    fitToLabel(l);
    return l;
}

int captionRoom(const QPushButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // Measured on a caption too wide for the style's least button size.
    constexpr int Wide = 1000;
    const QSize around = button->style()->sizeFromContents(
        QStyle::CT_PushButton, &option, QSize(Wide, button->fontMetrics().height()), button);
    return button->width() - (around.width() - Wide);
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QRect &geometry, const QFont &font)
{
    auto *b = new PushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(caption);
    b->setGeometry(geometry);
    b->setFont(font);
    // The style's frame and margins take their share of the width: the
    // Windows styles' more than Fusion's.
    b->setFont(fitted(font, caption, QSize(captionRoom(b), 0)));
    return b;
}

} // namespace Controls
