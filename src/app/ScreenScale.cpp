#include "ScreenScale.h"

#include "PageFlow.h"
#include "ScreenScaleRules.h"
#include "ui/PageBase.h"
#include "ui/widgets/WindowScale.h"

#include <QGuiApplication>
#include <QScreen>

namespace ScreenScale
{

void prepare(std::optional<double> forced)
{
    // Fractional factors are used as they are, not rounded to whole ones.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    if (forced && *forced > 1)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(*forced));
}

std::vector<Window> windowsOf(const PageFlow &pages)
{
    std::vector<Window> windows;
    for (const PageBase *page : pages.pages())
        windows.push_back({ page->size(), !page->windowFlags().testFlag(Qt::FramelessWindowHint) });
    return windows;
}

Result choose(std::optional<double> forced, const PageFlow &pages)
{
    Result result;
    if (forced) {
        result.factor = std::min(*forced, 1.0);
        return result;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return result;
    const QSize available = screen->availableGeometry().size();
    const Choice choice = choose(available, screen->devicePixelRatio(), windowsOf(pages));
    if (!choice.fits)
        result.refusal = tooSmallMessage(available, choice);
    else
        result.factor = choice.factor();
    return result;
}

void fitPages(const PageFlow &pages, double factor)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    for (PageBase *page : pages.pages()) {
        scaleWindow(page, factor);
        if (!screen)
            continue;
        const bool framed = !page->windowFlags().testFlag(Qt::FramelessWindowHint);
        page->move(place(screen->availableGeometry(), page->size(), framed ? FrameAllowance : QSize(0, 0)));
    }
}

} // namespace ScreenScale
