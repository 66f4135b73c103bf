#pragma once

#include "report/Sociometry.h"

#include <QString>

// The target sociogram of a class: concentric bands by status group with the
// most chosen in the centre, a pupil a node (boys as rectangles, girls as
// ellipses, pupils without a record dashed), a choice an arrow, mutual choices
// thick with a head at both ends, and a drawn legend.
namespace Report
{

// The shortest label that still tells pupils apart on the picture: "Иванов П."
// for "Иванов Пётр Сергеевич".
QString shortName(const QString &fullName);

// The picture of one question (0 to 3), or of all four when question is -1,
// as an <svg> element to put inside a page. Its first text names the class
// and the question. With names withheld the nodes show list numbers only.
QString targetSociogram(const ClassSociometry &sociometry, int question, const QString &className, bool noNames);

} // namespace Report
