#pragma once

#include <QString>

// The small pieces of text the page and its pictures are made of: escaped
// text, numbers as they are shown, table cells.
namespace Report
{

// Text made safe to put inside an element or an attribute.
QString esc(const QString &text);

// A number as the page shows it: a decimal comma, two places; "—" for none.
QString decimal(double value);

// A coordinate or a length of a picture: a decimal point, one place.
QString svgNumber(double value);

// Cells of a table, right aligned: a whole number, a number as decimal()
// shows it, a share in whole percent (an empty cell for none).
QString countCell(int value);
QString numberCell(double value);
QString percentCell(double share);
// Minutes in whole minutes (an empty cell for none).
QString minutesCell(double minutes);

} // namespace Report
