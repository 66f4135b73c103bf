#include "SplashPicture.h"

#include "SplashPictureData.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

using namespace SplashPictureData;

namespace
{

QPainterPath outline(const Shape &shape)
{
    QPainterPath path;
    if (shape.path.empty())
        path.addEllipse(shape.ellipse);
    for (const PathStep &s : shape.path) {
        switch (s.step) {
        case Step::Move:
            path.moveTo(s.to);
            break;
        case Step::Line:
            path.lineTo(s.to);
            break;
        case Step::Quad:
            path.quadTo(s.to, s.curveTo);
            break;
        case Step::Close:
            path.closeSubpath();
            break;
        }
    }
    return path;
}

QBrush fill(const Shape &shape)
{
    if (const Gradient *g = shape.gradient) {
        QGradient gradient = g->radial ? QGradient(QRadialGradient(g->start, g->radius, g->end))
                                       : QGradient(QLinearGradient(g->start, g->end));
        gradient.setCoordinateMode(QGradient::ObjectMode);
        for (const Stop &stop : g->stops)
            gradient.setColorAt(stop.offset, QColor::fromRgba(stop.color));
        return QBrush(gradient);
    }
    return shape.fill ? QBrush(QColor::fromRgba(shape.fill)) : QBrush(Qt::NoBrush);
}

QPen stroke(const Shape &shape)
{
    if (shape.strokeWidth <= 0)
        return QPen(Qt::NoPen);
    QPen pen(QBrush(QColor::fromRgba(shape.stroke)), shape.strokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
    pen.setMiterLimit(4);
    return pen;
}

} // namespace

QPixmap splashPicture(QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(size.width() / ViewBox.width(), size.height() / ViewBox.height());
    for (const Shape &shape : Shapes) {
        painter.save();
        if (shape.rotation != 0) {
            painter.translate(shape.pivot);
            painter.rotate(shape.rotation);
            painter.translate(-shape.pivot);
        }
        painter.setOpacity(shape.opacity);
        painter.setPen(stroke(shape));
        painter.setBrush(fill(shape));
        painter.drawPath(outline(shape));
        painter.restore();
    }
    for (const Text &text : Texts) {
        QFont font(QString::fromUtf16(text.family));
        font.setStyleHint(text.hint);
        font.setPixelSize(qRound(text.pixelSize));
        font.setBold(text.bold);
        font.setItalic(text.italic);
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(text.color));
        painter.drawText(text.at, QString::fromUtf16(text.text));
    }
    return pixmap;
}
