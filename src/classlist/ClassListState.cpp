#include "ClassListState.h"

#include "ClassListCells.h"

#include <QFileInfo>

bool ClassListState::test(const QByteArray &classListFile)
{
    workbook.clear();
    if (classListFile.isEmpty() || classListFile == unreadable)
        return false;
    const QString path = ClassListLoad::workbookPath(classListFile);
    if (QFileInfo(path).isFile())
        workbook = path;
    return !workbook.isEmpty();
}
