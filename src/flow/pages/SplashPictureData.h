#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QSizeF>

#include <span>

// The splash picture's shapes and texts in the units of its view box,
// written by scripts/splash-picture.py from splash.svg.
namespace SplashPictureData
{

enum class Step : char { Move, Line, Quad, Close };

struct PathStep {
    Step step = Step::Move;
    QPointF to {}; // the control point of a quadratic curve, else the point the step goes to
    QPointF curveTo {}; // where a quadratic curve ends
};

struct Stop {
    qreal offset = 0;
    QRgb color = 0;
};

// A gradient over the bounding box of the shape it fills: (0, 0) is the box's
// top left corner, (1, 1) its bottom right one.
struct Gradient {
    bool radial = false;
    QPointF start {}; // a linear gradient's start, a radial one's centre
    QPointF end {}; // a linear gradient's end, a radial one's focal point
    qreal radius = 0;
    std::span<const Stop> stops {};
};

// A path, or else an ellipse, filled with a colour or a gradient and stroked
// (flat ends, mitred corners) when its stroke has a width.
struct Shape {
    std::span<const PathStep> path {};
    QRectF ellipse {};
    qreal rotation = 0; // degrees clockwise about the pivot
    QPointF pivot {};
    QRgb fill = 0; // with its alpha; 0 is no fill
    const Gradient *gradient = nullptr;
    QRgb stroke = 0;
    qreal strokeWidth = 0;
    qreal opacity = 1;
};

// A line of text from its baseline's left end.
struct Text {
    QPointF at {};
    const char16_t *text = u"";
    const char16_t *family = u"";
    QFont::StyleHint hint = QFont::AnyStyle; // the kind of font to fall back on where the family is missing
    qreal pixelSize = 16;
    bool bold = false;
    bool italic = false;
    QRgb color = 0;
};

extern const QSizeF ViewBox;
extern const std::span<const Shape> Shapes; // in the order they are painted, each over the ones before
extern const std::span<const Text> Texts; // painted over every shape

} // namespace SplashPictureData
