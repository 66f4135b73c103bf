/*
 * Turns values into the page's text: escaped text, numbers with a decimal comma or, for pictures,
 * a point, and right-aligned table cells, with NaN standing for a missing value.
 */
#include "HtmlText.h"

#include <cmath>

namespace Report
{

QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

QString decimal(double value)
{
    if (std::isnan(value))
        return QStringLiteral("—");
    QString text = QString::number(value, 'f', 2);
    // A value that rounds to nothing has no sign.
    if (text == QLatin1String("-0.00"))
        text.remove(0, 1);
    // The comma goes in only after rounding, so 1.5 becomes "1.50" and then "1,50".
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString svgNumber(double value)
{
    return QString::number(value, 'f', 1);
}

QString countCell(int value)
{
    return QStringLiteral("<td class=\"n\">%1</td>").arg(value);
}

QString numberCell(double value)
{
    return QStringLiteral("<td class=\"n\">%1</td>").arg(decimal(value));
}

QString percentCell(double share)
{
    // A share is a fraction, so 0.42 shows as "42 %"; NaN leaves the cell empty.
    return std::isnan(share) ? QStringLiteral("<td></td>")
                             : QStringLiteral("<td class=\"n\">%1 %</td>").arg(qRound(100 * share));
}

QString minutesCell(double minutes)
{
    // Unlike numberCell, a missing value gives an empty cell rather than a dash.
    return std::isnan(minutes) ? QStringLiteral("<td></td>")
                               : QStringLiteral("<td class=\"n\">%1</td>").arg(qRound(minutes));
}

} // namespace Report
