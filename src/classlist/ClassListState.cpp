#include "ClassListState.h"

#include "ClassListLookup.h"

#include <QDir>

bool ClassListState::test(const QByteArray &classListFile)
{
    workbook.clear();
    if (classListFile.isEmpty() || classListFile == unreadable)
        return false;
    workbook = ClassListLookup::find(QDir::currentPath(), classListFile);
    return !workbook.isEmpty();
}
