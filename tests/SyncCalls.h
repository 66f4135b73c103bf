#pragma once

// Puts calls of this test program's own in the file layer's table of system
// calls, each doing what the system's does after noting it, so that every
// sync, rename, removal and open the code under test makes is seen as it is
// made. Include it in one file of a test program only.
#include "os/SystemCalls.h"

#include <QByteArrayList>
#include <QHash>
#include <QRegularExpression>

namespace
{

bool recording = false;
Os::Info watchedFolder; // its syncs show as "fsync folder"
QByteArrayList events; // syncs, renames and removals
QByteArrayList opens; // of names ending ".lock" and of temporary copies, with the modes that matter
QHash<Os::System::RawHandle, Os::NativePath> openNames; // what each open file was opened as

const Os::System::Calls &system()
{
    return Os::System::systemCalls();
}

// A file's name as the events show it: a temporary copy's random part hidden.
QByteArray shown(const Os::NativePath &path)
{
    static const QRegularExpression temporary(QStringLiteral("\\.[a-z0-9]{12}\\.tmp$"));
    QString name = Os::displayPath(Os::fileNameOf(path));
    name.replace(temporary, QStringLiteral(".<temporary>"));
    return name.toUtf8();
}

void watchFolder(const QString &folder)
{
    watchedFolder = Os::info(Os::nativePath(folder)).value;
}

Os::Result<Os::System::RawHandle> notedOpen(const Os::NativePath &path, const Os::OpenMode &mode)
{
    const QByteArray name = shown(path);
    if (recording && (name.endsWith(".lock") || name.endsWith(".<temporary>"))) {
        QByteArray seen = "open " + name;
        if (mode.create != Os::Create::Never)
            seen += mode.create == Os::Create::Exclusive ? " create-new" : " create";
        if (mode.links == Os::Links::Refuse)
            seen += " nofollow";
        opens << seen;
    }
    const Os::Result<Os::System::RawHandle> opened = system().open(path, mode);
    if (opened.ok())
        openNames.insert(opened.value, path);
    return opened;
}

Os::Status notedSync(Os::System::RawHandle file)
{
    if (recording)
        events << "fsync " + (openNames.contains(file) ? shown(openNames.value(file)) : QByteArray("?"));
    return system().sync(file);
}

Os::Status notedSyncFolder(const Os::NativePath &folder)
{
    if (recording) {
        const Os::Info i = Os::info(folder).value;
        events << (i.device == watchedFolder.device && i.file == watchedFolder.file ? "fsync folder"
                                                                                    : "fsync another folder");
    }
    return system().syncFolder(folder);
}

Os::Status notedSyncFile(const Os::NativePath &path)
{
    if (recording)
        events << "fsync " + shown(path);
    return system().syncFile(path);
}

Os::Status notedRename(const Os::NativePath &from, const Os::NativePath &to)
{
    if (recording)
        events << "rename " + shown(from) + " " + shown(to);
    return system().rename(from, to);
}

Os::Status notedUnlink(const Os::NativePath &path)
{
    if (recording)
        events << "unlink " + shown(path);
    return system().unlink(path);
}

const bool noting = [] {
    Os::System::Calls &calls = Os::System::calls();
    calls.open = notedOpen;
    calls.sync = notedSync;
    calls.syncFolder = notedSyncFolder;
    calls.syncFile = notedSyncFile;
    calls.rename = notedRename;
    calls.unlink = notedUnlink;
    return true;
}();

} // namespace
