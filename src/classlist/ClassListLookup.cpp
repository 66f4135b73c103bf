#include "classlist/ClassListLookup.h"

#include "codec/Cp1251.h"

#include <QDir>

#include <algorithm>

namespace ClassListLookup
{

QList<Os::NativePath> filesOf(const QString &folder)
{
    const Os::NativePath native = Os::nativePath(folder.isEmpty() ? QStringLiteral(".") : folder);
    const Os::Result<Os::Folder> dir = Os::Folder::open(native);
    if (!dir.ok())
        return {};
    const Os::Result<QList<Os::Folder::Entry>> entries = dir.value.entries();
    std::vector<std::pair<QString, Os::NativePath>> files;
    for (const Os::Folder::Entry &e : entries.value) {
        if (e.kind == Os::Kind::Folder
            || (e.kind == Os::Kind::Link && Os::info(Os::joined(native, e.name)).value.kind == Os::Kind::Folder))
            continue;
        files.emplace_back(Os::displayPath(e.name), e.name);
    }
    std::sort(files.begin(), files.end());
    QList<Os::NativePath> names;
    names.reserve(qsizetype(files.size()));
    for (const auto &file : files)
        names.append(file.second);
    return names;
}

Os::NativePath match(const QList<Os::NativePath> &files, const QByteArray &classListFile)
{
    QString wanted = Cp1251::fileName(classListFile);
    if (wanted.isEmpty())
        return {};
    QString stem = wanted;
    if (stem.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        stem.chop(4);
    const QString names[]
        = { wanted, stem + QLatin1String(".xlsx"), stem + QLatin1String(".ods"), stem + QLatin1String(".csv") };
    QStringList shown;
    shown.reserve(files.size());
    for (const Os::NativePath &file : files)
        shown.append(Os::displayPath(file));
    // Names that differ in letter case only are of one length.
    for (const QString &name : names)
        for (qsizetype i = 0; i < shown.size(); ++i)
            if (shown[i].size() == name.size() && shown[i].compare(name, Qt::CaseInsensitive) == 0)
                return files[i];
    return {};
}

QString find(const QString &folder, const QByteArray &classListFile)
{
    if (Cp1251::fileName(classListFile).isEmpty())
        return {};
    const Os::NativePath file = match(filesOf(folder), classListFile);
    return file.isEmpty() ? QString() : QDir(folder).filePath(Os::displayPath(file));
}

} // namespace ClassListLookup
