#pragma once

#include "report/Dynamics.h"
#include "report/School.h"

#include <QString>
#include <QStringList>

// A report of a few classes of the school, for their class teachers: the school
// cut down to those classes after it is read and summarised.
namespace Report
{

struct ClassChoice {
    QStringList missing; // the names given that no class of the school has, as given
    QString error; // Russian, when some are missing: which classes there are and what to write
};

// Keeps of the summarised school the classes named (as ClassSummary::name spells them, "9Б", in any
// letter case), with their files, their records in `whole`, summarised anew, and their problems;
// with an earlier survey, the dynamics' rows of those classes. The figures of a class kept are
// those of the whole school's report: nothing of it is summarised again. No names keep the whole
// school; a name not found leaves the school and the dynamics as they were and tells it. The
// records stay where they are: the school keeps pointing into its files as before, and the
// dynamics into the school.
ClassChoice keepClasses(School &school, const QStringList &names, Dynamics *dynamics = nullptr);

// The names of the school's classes, in its order.
QStringList classNames(const School &school);

} // namespace Report
