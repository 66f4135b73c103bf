#pragma once

#include "os/FileSystem.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Finds a class's list in a folder.
namespace ClassListLookup
{

// classListFile: the list's name as the program forms it, class and letter
// then ".xls", in Windows-1251 (e.g. "9Б.xls"). Looks in folder for that name
// in any letter case, then the same class and letter with ".xlsx", ".ods" and
// ".csv", in that order. Where several files match one name (they differ in
// letter case only), the first by name is taken, so the choice is the same
// each run. Returns the file's path, or an empty string when there is none.
QString find(const QString &folder, const QByteArray &classListFile);

// What find does in two steps, for many lists looked for in one folder: the
// names of the folder's files as find looks among them, then the one taken
// among those names (empty when there is none). The names are every name in
// the folder but a folder's (a link counts as what it leads to), as the system
// spells them, a name that is no text in the system's encoding kept too, in
// the order of their text.
QList<Os::NativePath> filesOf(const QString &folder);
Os::NativePath match(const QList<Os::NativePath> &files, const QByteArray &classListFile);

} // namespace ClassListLookup
