#pragma once

#include "report/Dynamics.h"

#include <QString>

// The pictures of a class's change, as <svg> elements to put inside a page.
namespace Report
{

// Each subject the class studies: its mean grade (2 to 5) and mean interest (0 to 9), then as a
// hollow dot, now as a filled one, joined by a line.
QString subjectsChart(const ClassChange &change);

// Each pupil on both lists: the choices received over the four questions then (left) and now
// (right), joined by a line; those who became isolated in red and named, those who left
// isolation in green. Names are list numbers when withheld.
QString choicesChart(const ClassChange &change, bool noNames);

} // namespace Report
