#include "classlist/ClassListLookup.h"

#include "codec/Cp1251.h"

#include <QFileInfo>
#include <algorithm>

namespace ClassListLookup
{

QString find(const QDir &dir, const QByteArray &classListFile)
{
    QString wanted = Cp1251::fileName(classListFile);
    if (wanted.isEmpty())
        return {};
    QString stem = wanted;
    if (stem.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        stem.chop(4);
    const QString names[]
        = { wanted, stem + QLatin1String(".xlsx"), stem + QLatin1String(".ods"), stem + QLatin1String(".csv") };

    QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    std::sort(files.begin(), files.end());
    for (const QString &name : names)
        for (const QString &file : files)
            if (file.compare(name, Qt::CaseInsensitive) == 0)
                return dir.filePath(file);
    return {};
}

} // namespace ClassListLookup
