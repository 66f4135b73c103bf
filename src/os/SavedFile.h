#pragma once

#include "os/FileSystem.h"

#include <QIODevice>

namespace Os
{

// A fresh name for a temporary copy of the file at path, beside it:
// "<path>.<12 small letters and digits>.tmp", drawn so that no one can foresee it.
NativePath temporaryCopyName(const NativePath &path);
// Whether a name in a folder is such a copy of the file named base.
bool isTemporaryCopyName(const NativePath &name, const NativePath &base);

// A file written whole or not at all, for a name others may share a folder
// with. The bytes go to a new file made here and now, never through a link,
// under a name no one could foresee (temporaryCopyName), in the target's folder or in another folder of the same disk.
// commit() puts it in the target's place in one step once every byte is on the disk; a file not committed is removed,
// and the target stays as it was.
//
// A device for writing only, from its start on; once open it is ended by
// commit() or abandon() (close() abandons).
class SavedFile : public QIODevice
{
public:
    explicit SavedFile(NativePath target, NativePath temporaryFolder = {}, quint32 permissions = 0666);
    ~SavedFile() override;
    SavedFile(const SavedFile &) = delete;
    SavedFile &operator=(const SavedFile &) = delete;

    // Makes the temporary file; the mode must be WriteOnly (Truncate and
    // Unbuffered allowed). false with status() telling why.
    bool open(OpenMode mode) override;
    bool isSequential() const override { return true; }
    // Abandons the file: one that is to take the target's place is committed.
    void close() override;

    // Every byte written reaches the disk and the file is closed, which is when a
    // network share may say that some did not. commit() does it when not done before.
    Status finish();
    // The finished file takes the target's place in one step: a link there is
    // replaced, never followed.
    Status putInPlace();
    // finish() and putInPlace(), then the change of the target folder's names reaches the disk.
    Status commit();
    // Closes and removes the temporary file, if it is still there.
    void abandon();

    // The first failure, or ok; errorString() holds its text.
    Status status() const { return m_status; }
    const NativePath &target() const { return m_target; }
    // Empty until open() made it, and again once it is in place or removed.
    const NativePath &temporaryPath() const { return m_temporary; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    Status failed(Status status);

    NativePath m_target;
    NativePath m_folder; // of the temporary file
    quint32 m_permissions;
    NativePath m_temporary;
    File m_file;
    qint64 m_written = 0;
    bool m_finished = false;
    Status m_status;
};

} // namespace Os
