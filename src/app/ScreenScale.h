#pragma once

#include <QString>

#include <optional>

class PageSequence;

// Fits the pages to the screen through the toolkit's device-independent
// scaling. The toolkit reads its scale factor (QT_SCALE_FACTOR) only when the
// application object is created, and the screen can only be asked through an
// application object; so a short-lived probe application measures the primary
// screen first, the factor is set, and then the real application is created.
namespace ScreenScale
{

struct Result {
    // The factor the pages are drawn at.
    double factor = 1;
    // Why the questionnaire cannot start on this screen; empty when it can.
    QString refusal;
};

// Runs before the application object exists, with the program's arguments
// (the toolkit's options among them). A forced factor is used as it is; a
// QT_SCALE_FACTOR already set by the user is left alone; otherwise the factor
// is chosen from the primary screen's available area.
Result prepare(int argc, char **argv, std::optional<double> forced);

// Centres every page on the screen, keeping its frame within the available
// area when the factor leaves little room to spare.
void placePages(const PageSequence &pages, double factor);

} // namespace ScreenScale
