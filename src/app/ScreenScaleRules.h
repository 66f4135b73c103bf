#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <span>

// The arithmetic of the screen scale, apart from any window: one factor for
// a whole run so that every page window fits the screen it is shown on. Every
// page is drawn at that factor, so the pages keep their layout and only
// become smaller.
namespace ScreenScale
{

// A page window: its client area and whether the window system adds a frame.
struct Window {
    QSize client;
    bool framed;
};

// What the window system's frame (title bar and borders) is taken to add to a
// framed window, in the screen's device-independent pixels. Generous enough
// for the title bars of the common Linux desktops.
inline constexpr QSize FrameAllowance { 8, 40 };

// The smallest scale, in hundredths of a device pixel per page pixel, at which
// the pages stay readable; below it the screen is too small.
inline constexpr int MinimumPercent = 68;

struct Choice {
    // The scale in hundredths: 100 when every page fits as it is.
    int percent = 100;
    // False when the screen is too small even at MinimumPercent.
    bool fits = true;
    // The available area, in the screen's device-independent pixels, that
    // the pages need at the smallest readable scale.
    QSize needed;

    double factor() const { return percent / 100.0; }
};

// available: the screen's available area (without panels) in its own
// device-independent pixels; devicePixelRatio: the screen's own ratio of
// device pixels to those. The factor is the largest hundredth, at most 1,
// with which every window, its frame included, lies within the available area.
Choice choose(QSize available, double devicePixelRatio, std::span<const Window> windows, QSize frame = FrameAllowance);

// The Russian message for a screen too small for the pages.
QString tooSmallMessage(QSize available, const Choice &choice);

// Where a window goes: centred on the available area like every page, but
// moved up or left as far as needed to keep its frame within that area.
QPoint place(QRect available, QSize client, QSize frame);

// A factor a school forces, e.g. "0.8"; nothing for a text that is not one
// between 0.3 and 4.
std::optional<double> parseForced(const QString &text);

} // namespace ScreenScale
