// Written by scripts/splash-picture.py from splash.svg; change the picture there, not here.
#include "SplashPictureData.h"

namespace SplashPictureData
{

namespace
{

constexpr Stop GlobeStops[] = { { 0, 0xFF9FD8FF }, { 0.6, 0xFF2A7FD4 }, { 1, 0xFF0B3A78 } };
constexpr Gradient Globe {
    .radial = true, .start = { 0.4, 0.35 }, .end = { 0.4, 0.35 }, .radius = 0.65, .stops = GlobeStops
};
constexpr Stop LiquidStops[] = { { 0, 0xFF7CFF9A }, { 1, 0xFF1F9C48 } };
constexpr Gradient Liquid { .start = { 0, 0 }, .end = { 0, 1 }, .stops = LiquidStops };
constexpr PathStep Path1[] = {
    { Step::Move, { 20, 150 } },
    { Step::Quad, { 60, 135 }, { 100, 150 } },
    { Step::Quad, { 140, 135 }, { 180, 150 } },
    { Step::Line, { 180, 168 } },
    { Step::Quad, { 140, 153 }, { 100, 168 } },
    { Step::Quad, { 60, 153 }, { 20, 168 } },
    { Step::Close },
};
constexpr PathStep Path2[] = { { Step::Move, { 100, 150 } }, { Step::Line, { 100, 168 } } };
constexpr PathStep Path3[] = { { Step::Move, { 30, 152 } }, { Step::Line, { 90, 152 } } };
constexpr PathStep Path4[] = { { Step::Move, { 30, 157 } }, { Step::Line, { 90, 157 } } };
constexpr PathStep Path5[] = { { Step::Move, { 110, 152 } }, { Step::Line, { 170, 152 } } };
constexpr PathStep Path6[] = { { Step::Move, { 110, 157 } }, { Step::Line, { 170, 157 } } };
constexpr PathStep Path7[] = { { Step::Move, { 44, 78 } }, { Step::Line, { 140, 78 } } };
constexpr PathStep Path8[] = {
    { Step::Move, { 70, 55 } },
    { Step::Quad, { 80, 47 }, { 92, 53 } },
    { Step::Quad, { 100, 59 }, { 92, 67 } },
    { Step::Quad, { 80, 71 }, { 76, 79 } },
    { Step::Quad, { 66, 75 }, { 70, 55 } },
    { Step::Close },
    { Step::Move, { 100, 85 } },
    { Step::Quad, { 114, 81 }, { 120, 91 } },
    { Step::Quad, { 116, 105 }, { 104, 107 } },
    { Step::Quad, { 96, 97 }, { 100, 85 } },
    { Step::Close },
};
constexpr PathStep Path9[] = {
    { Step::Move, { 160, 20 } },
    { Step::Line, { 174, 20 } },
    { Step::Line, { 174, 42 } },
    { Step::Line, { 190, 74 } },
    { Step::Quad, { 193, 82 }, { 184, 82 } },
    { Step::Line, { 150, 82 } },
    { Step::Quad, { 141, 82 }, { 144, 74 } },
    { Step::Line, { 160, 42 } },
    { Step::Close },
};
constexpr PathStep Path10[] = {
    { Step::Move, { 152, 62 } },
    { Step::Line, { 182, 62 } },
    { Step::Line, { 188, 74 } },
    { Step::Quad, { 190, 79 }, { 184, 79 } },
    { Step::Line, { 150, 79 } },
    { Step::Quad, { 144, 79 }, { 146, 74 } },
    { Step::Close },
};

constexpr Shape ShapeList[] = {
    { .path = Path1, .fill = 0xFFF4EFE0, .stroke = 0xFF8A6D3B, .strokeWidth = 2 },
    { .path = Path2, .stroke = 0xFF8A6D3B, .strokeWidth = 2 },
    { .path = Path3, .stroke = 0xFFB9A782, .strokeWidth = 1 },
    { .path = Path4, .stroke = 0xFFB9A782, .strokeWidth = 1 },
    { .path = Path5, .stroke = 0xFFB9A782, .strokeWidth = 1 },
    { .path = Path6, .stroke = 0xFFB9A782, .strokeWidth = 1 },
    { .ellipse = { 44, 30, 96, 96 }, .gradient = &Globe },
    { .ellipse = { 44, 62, 96, 32 }, .stroke = 0xFFCFEAFF, .strokeWidth = 1.2, .opacity = 0.7 },
    { .ellipse = { 72, 30, 40, 96 }, .stroke = 0xFFCFEAFF, .strokeWidth = 1.2, .opacity = 0.7 },
    { .path = Path7, .stroke = 0xFFCFEAFF, .strokeWidth = 1.2, .opacity = 0.7 },
    { .path = Path8, .fill = 0xFF3FAE5A, .opacity = 0.85 },
    { .ellipse = { 20, 56, 144, 44 }, .rotation = 25, .pivot = { 92, 78 }, .stroke = 0xFFFFD34D, .strokeWidth = 2 },
    { .ellipse = { 20, 56, 144, 44 }, .rotation = -25, .pivot = { 92, 78 }, .stroke = 0xFFFFD34D, .strokeWidth = 2 },
    { .ellipse = { 20, 56, 144, 44 }, .rotation = 90, .pivot = { 92, 78 }, .stroke = 0xFFFFD34D, .strokeWidth = 2 },
    { .ellipse = { 152, 103, 10, 10 }, .fill = 0xFFFF5A36 },
    { .ellipse = { 22, 43, 10, 10 }, .fill = 0xFFFF5A36 },
    { .ellipse = { 87, 1, 10, 10 }, .fill = 0xFFFF5A36 },
    { .path = Path9, .fill = 0x80E8F6FF, .stroke = 0xFFFFFFFF, .strokeWidth = 2 },
    { .path = Path10, .gradient = &Liquid },
};

constexpr Text TextList[] = {
    { .at = { 8, 130 },
        .text = u"E=mc²",
        .family = u"Liberation Serif",
        .hint = QFont::Serif,
        .pixelSize = 22,
        .bold = true,
        .italic = true,
        .color = 0xFFFFFFFF },
};

} // namespace

const QSizeF ViewBox(200, 183);
const std::span<const Shape> Shapes(ShapeList);
const std::span<const Text> Texts(TextList);

} // namespace SplashPictureData
