#pragma once

#include "os/FileSystem.h"

#include <QString>
#include <QStringList>

#include <functional>

// The folder a report is written into, which others may share: the outputs
// are made in a private folder inside it (mode 0700, an unpredictable name)
// and renamed over the old ones only once all are written and synced, so a
// report that fails or is killed leaves the old outputs, and a name planted
// there as a link is replaced, never followed. Two reports into one folder
// take turns on a lock file in it, one that this login made: a report waits
// for another a bounded time, and a lock file someone else made there is not
// waited on at all.
namespace Report
{

class OutputFolder
{
public:
    OutputFolder() = default;
    ~OutputFolder();
    OutputFolder(const OutputFolder &) = delete;
    OutputFolder &operator=(const OutputFolder &) = delete;

    // How long a report waits for another writing into the same folder.
    static constexpr int LockWaitMs = 120000;

    // Creates the folder when missing, waits for another report writing into
    // it to finish (calling waiting once, after a second, so that the user
    // knows why nothing happens) and makes the private folder. Returns a
    // Russian message when the folder cannot be used.
    QString open(const QString &folder, const std::function<void()> &waiting = {}, int lockWaitMs = LockWaitMs);
    // Where the output of this name is to be written until commit().
    QString stagingPath(const QString &name) const;
    // A writer's message about a file being written, naming the file by its place in the folder.
    QString named(QString message) const;
    // Syncs each output and renames it into the folder, then syncs the folder.
    QString commit(const QStringList &names);

private:
    QString m_folder;
    QString m_staging;
    Os::File m_lock;
};

} // namespace Report
