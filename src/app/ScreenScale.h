#pragma once

#include "ScreenScaleRules.h"

#include <QString>

#include <optional>
#include <vector>

class PageFlow;

// Fits the pages to the screen they are shown on with one factor for the
// whole run. Below 1 the pages are shrunk by hand (scaleWindow): the
// toolkit's device-independent scaling does not paint below 1. A factor a
// school forces above 1 goes to the toolkit's own scaling (QT_SCALE_FACTOR).
namespace ScreenScale
{

// Runs before the application object exists.
void prepare(std::optional<double> forced);

struct Result {
    // The factor the pages are shrunk by: at most 1.
    double factor = 1;
    // Why the questionnaire cannot start on this screen; empty when it can.
    QString refusal;
};

// The pages' windows as they are built: their client sizes and frames.
std::vector<Window> windowsOf(const PageFlow &pages);

// The factor for the pages: the forced one, or the one chosen from the
// primary screen's available area and the pages' own sizes.
Result choose(std::optional<double> forced, const PageFlow &pages);

// Shrinks every page by the factor and centres it on the screen, keeping its
// frame within the available area.
void fitPages(const PageFlow &pages, double factor);

} // namespace ScreenScale
