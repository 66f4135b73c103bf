#include "ScreenScale.h"

#include "flow/PageSequence.h"
#include "flow/ScreenFit.h"
#include "ui/PageBase.h"

#include <QGuiApplication>
#include <QScreen>

#include <vector>

namespace ScreenScale
{

Result prepare(int argc, char **argv, std::optional<double> forced)
{
    // Fractional factors are used as they are, not rounded to whole ones.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    Result result;
    if (forced) {
        result.factor = *forced;
        qputenv("QT_SCALE_FACTOR", QByteArray::number(*forced));
        return result;
    }
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        bool ok = false;
        const double own = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
        result.factor = ok && own > 0 ? own : 1;
        return result;
    }

    QSize available;
    double ratio = 1;
    {
        // The probe takes the toolkit's options out of its own copy of the arguments.
        std::vector<char *> args(argv, argv + argc);
        args.push_back(nullptr);
        int count = argc;
        QGuiApplication probe(count, args.data());
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (!screen)
            return result;
        available = screen->availableGeometry().size();
        ratio = screen->devicePixelRatio();
    }
    const ScreenFit::Choice choice = ScreenFit::choose(available, ratio);
    if (!choice.fits) {
        result.refusal = ScreenFit::tooSmallMessage(available, choice);
        return result;
    }
    if (choice.percent < 100) {
        result.factor = choice.factor();
        qputenv("QT_SCALE_FACTOR", QByteArray::number(result.factor));
    }
    return result;
}

void placePages(const PageSequence &pages, double factor)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The window system's frame is not scaled with the pages.
    const QSize frame = ScreenFit::FrameAllowance / factor;
    for (int i = 0; i < PageCount; ++i) {
        PageBase *page = pages.page(PageId(i));
        if (!page)
            continue;
        const bool framed = !page->windowFlags().testFlag(Qt::FramelessWindowHint);
        page->move(ScreenFit::place(available, page->size(), framed ? frame : QSize(0, 0)));
    }
}

} // namespace ScreenScale
