#pragma once

#include "os/SavedFile.h"

#include <QString>

// A fresh name of the kind a store gives the temporary copy of a results
// file, for planting a stale one or a link under such a name.
inline QString tempFileName(const QString &fileName)
{
    return Os::displayPath(Os::temporaryCopyName(Os::nativePath(fileName)));
}
