#pragma once

#include "report/ResultsOnDisk.h"

#include <QStringList>

// The results files found under one folder, by their paths relative to it, in
// the order found; a folder that could not be searched is left out.
inline QStringList findResultsFiles(const QString &folder)
{
    QStringList found;
    for (const Report::FoundFile &f : Report::findResultsFiles(QStringList { folder })) {
        if (f.error.isEmpty())
            found << f.shownName;
    }
    return found;
}
