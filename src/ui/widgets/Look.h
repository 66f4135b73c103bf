#pragma once

#include <QColor>
#include <QRgb>
#include <QString>

// The one home of the colours and type faces the pages are drawn with.
namespace Look
{

// Colours, as the layout tables name them.
inline constexpr QRgb Slate = 0x2B3742; // gradient tops, subject and answer panels
inline constexpr QRgb Ink = 0x1F2730; // header and option panels, the classmate page's strips
inline constexpr QRgb SurnameSlate = 0x24333E; // the surname page's gradient top
inline constexpr QRgb SplashBackground = 0x004040;
inline constexpr QRgb Glow = 0x008080; // the blurred shadow of glow labels
inline constexpr QRgb EchoFace = 0xF0F0F0; // the coordinates page's echo boxes
inline constexpr QRgb ButtonRow = 0x375F79; // the coordinates page's button rows
inline constexpr QRgb ClockFace = 0xBBCCD5;
inline constexpr QRgb Shine = 0xFF2020; // the glass buttons' red shine
inline constexpr QRgb GridLines = 0x0000FF;
inline constexpr QRgb ClassmateWindow = 0x1A2128;
inline constexpr QRgb ClassmatePanel = 0x314645;
inline constexpr QRgb Aqua = 0x00FFFF; // a marked teacher
inline constexpr QRgb Warning = 0xFF0000; // the teacher counter past three
inline constexpr QRgb FocusRing = 0xFFD400; // the ring around the control with the keyboard focus
inline constexpr QRgb FocusEdge = 0x000000; // its inner edge, next to the control
inline constexpr QRgb FocusCell = 0xE05A00; // the keyboard's current name in a class list grid

inline QColor color(QRgb rgb, int alpha = 255)
{
    QColor c = QColor::fromRgb(rgb);
    c.setAlpha(alpha);
    return c;
}

// Type faces, by the names the layouts give; Liberation Sans stands in for
// all three where the Windows faces are missing.
inline const QString Arial = QStringLiteral("Arial");
inline const QString SansSerif = QStringLiteral("MS Sans Serif");
inline const QString Tahoma = QStringLiteral("Tahoma");

} // namespace Look
