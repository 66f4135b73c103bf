#pragma once

class QWidget;

// Shrinks a window whose controls are placed by hand in pixels, and everything
// in it, by one factor below 1: the window's size, each control's place and
// size, every font set on the window or a control, and the row heights and
// fixed column widths of grids. Run it once, after the window is built and
// before it is shown.
//
// The toolkit's own device-independent scaling (QT_SCALE_FACTOR) cannot do
// this: it scales window geometry below 1, but QPainter never paints at a
// device pixel ratio below 1, so texts and controls come out at full size,
// cut off by the smaller window. Above 1 the toolkit's scaling is used.
void scaleWindow(QWidget *window, double factor);
