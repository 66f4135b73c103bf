#include "ScreenScaleRules.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>

namespace ScreenScale
{

namespace
{
// The largest hundredth p with which ceil(length * p / 100) <= room.
int largestPercent(int length, int room)
{
    if (room <= 0)
        return 0;
    return int((qint64(room) * 100) / length);
}

int ceilDiv(qint64 a, qint64 b)
{
    return int((a + b - 1) / b);
}
} // namespace

Choice choose(QSize available, double devicePixelRatio, std::span<const Window> windows, QSize frame)
{
    Choice choice;
    // The readable minimum counts device pixels: a screen of twice the
    // density may go to half the factor.
    const int minimumPercent = int(std::ceil(MinimumPercent / std::max(devicePixelRatio, 1.0)));
    for (const Window &w : windows) {
        const QSize border = w.framed ? frame : QSize(0, 0);
        choice.percent
            = std::min({ choice.percent, largestPercent(w.client.width(), available.width() - border.width()),
                largestPercent(w.client.height(), available.height() - border.height()) });
        choice.needed
            = choice.needed.expandedTo(QSize(ceilDiv(qint64(w.client.width()) * minimumPercent, 100) + border.width(),
                ceilDiv(qint64(w.client.height()) * minimumPercent, 100) + border.height()));
    }
    choice.fits = choice.percent >= minimumPercent;
    return choice;
}

QString tooSmallMessage(QSize available, const Choice &choice)
{
    return QStringLiteral("Экран слишком мал для анкеты: на нём свободно %1 × %2 точек, а страницам анкеты нужно "
                          "не меньше %3 × %4. Анкета не запущена, ничего не записано.\n"
                          "Установите в настройках экрана разрешение побольше (например, 1024 × 768) "
                          "или задайте масштаб параметром --scale (anketa --help).")
        .arg(available.width())
        .arg(available.height())
        .arg(choice.needed.width())
        .arg(choice.needed.height());
}

QPoint place(QRect available, QSize client, QSize frame)
{
    QPoint at = available.center() - QPoint(client.width() / 2, client.height() / 2);
    const QPoint last = available.bottomRight() + QPoint(1, 1) - QPoint(client.width(), client.height())
        - QPoint(frame.width(), frame.height());
    at.setX(std::max(std::min(at.x(), last.x()), available.left()));
    at.setY(std::max(std::min(at.y(), last.y()), available.top()));
    return at;
}

std::optional<double> parseForced(const QString &text)
{
    bool ok = false;
    const double value = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    if (!ok || !(value >= 0.3 && value <= 4.0))
        return std::nullopt;
    return value;
}

} // namespace ScreenScale
