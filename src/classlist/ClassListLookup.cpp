#include "classlist/ClassListLookup.h"

#include "codec/Cp1251.h"

#include <QFileInfo>
#include <algorithm>

namespace ClassListLookup
{

QStringList filesOf(const QDir &dir)
{
    QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    std::sort(files.begin(), files.end());
    return files;
}

QString match(const QStringList &files, const QByteArray &classListFile)
{
    QString wanted = Cp1251::fileName(classListFile);
    if (wanted.isEmpty())
        return {};
    QString stem = wanted;
    if (stem.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        stem.chop(4);
    const QString names[]
        = { wanted, stem + QLatin1String(".xlsx"), stem + QLatin1String(".ods"), stem + QLatin1String(".csv") };
    // Names that differ in letter case only are of one length.
    for (const QString &name : names)
        for (const QString &file : files)
            if (file.size() == name.size() && file.compare(name, Qt::CaseInsensitive) == 0)
                return file;
    return {};
}

QString find(const QDir &dir, const QByteArray &classListFile)
{
    if (Cp1251::fileName(classListFile).isEmpty())
        return {};
    const QString file = match(filesOf(dir), classListFile);
    return file.isEmpty() ? QString() : dir.filePath(file);
}

} // namespace ClassListLookup
