#pragma once

#include "os/FileSystem.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;

namespace Os
{
class SavedFile;
}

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

// One of the report's files: its name in the folder and the message when it
// cannot be written, %1 the file, %2 the cause and %3 how another folder is
// chosen (UTF-8).
struct Output {
    const char *name;
    const char *failure;
};

class OutputFolder
{
public:
    OutputFolder();
    ~OutputFolder();
    OutputFolder(const OutputFolder &) = delete;
    OutputFolder &operator=(const OutputFolder &) = delete;

    // How long a report waits for another writing into the same folder.
    static constexpr int LockWaitMs = 120000;
    // The report's folders it makes and the files it writes are this login's alone.
    static constexpr quint32 PrivateFolderMode = 0700;
    static constexpr quint32 PrivateFileMode = 0600;

    // Given the device to write to, writes an output and returns the cause of a failure, or empty.
    using DeviceWriter = std::function<QString(QIODevice &device)>;
    // Given the path, makes the output there itself (a library that opens its own files), in a
    // folder where it may keep its temporary files too; returns the cause of a failure, or empty.
    using PathWriter = std::function<QString(const QString &path)>;

    // How the messages tell to choose another folder: on the command line, by its option.
    void setHowToChoose(const QString &howToChoose) { m_howToChoose = howToChoose; }

    // Creates the folder when missing, waits for another report writing into
    // it to finish (calling waiting once, after a second, so that the user
    // knows why nothing happens) and makes the private folder. Returns a
    // Russian message when the folder cannot be used.
    QString open(const QString &folder, const std::function<void()> &waiting = {}, int lockWaitMs = LockWaitMs);
    // Writes an output in the private folder, to be put in place by commit(). Returns the output's
    // Russian message, naming it by its place in the folder, when it could not be written.
    QString write(const Output &output, const DeviceWriter &writer);
    QString writeFile(const Output &output, const PathWriter &writer);
    // Syncs each output written and renames it into the folder, in the order written, then syncs the folder.
    QString commit();

private:
    struct Written {
        QString name;
        std::unique_ptr<Os::SavedFile> file; // none: the writer made it at stagingPath(name)
    };
    Os::NativePath stagingPath(const QString &name) const;
    QString outputFailure(const Output &output, const QString &cause) const;
    QString folderFailure(const QString &cause) const;

    QString m_folder;
    QString m_howToChoose = QStringLiteral("ключом -o");
    Os::NativePath m_native; // the folder as the system spells it
    Os::NativePath m_staging;
    Os::File m_lock;
    std::vector<Written> m_written;
};

} // namespace Report
