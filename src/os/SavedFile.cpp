#include "os/SavedFile.h"

#include <QRandomGenerator>

namespace Os
{

namespace
{

NativePath randomTag()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    NativePath tag(SavedFile::TemporaryTagSize, Qt::Uninitialized);
    for (char &c : tag)
        c = letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))];
    return tag;
}

} // namespace

SavedFile::SavedFile(NativePath target, NativePath temporaryFolder, quint32 permissions)
    : m_target(std::move(target))
    , m_folder(temporaryFolder.isEmpty() ? folderOf(m_target) : std::move(temporaryFolder))
    , m_permissions(permissions)
{
}

SavedFile::~SavedFile()
{
    abandon();
}

bool SavedFile::open(OpenMode mode)
{
    if (isOpen() || !m_temporary.isEmpty() || (mode & ~(Truncate | Unbuffered)) != WriteOnly) {
        failed(Status(Fault::Other));
        return false;
    }
    // A name taken, whatever stands there, is never opened: another is drawn.
    constexpr int Tries = 100;
    Result<File> made(Status(Fault::Exists));
    NativePath name;
    for (int i = 0; i < Tries && made.status.fault() == Fault::Exists; ++i) {
        name = joined(m_folder, fileNameOf(m_target) + '.' + randomTag() + TemporarySuffix);
        made = openFile(name, { Access::Write, Create::Exclusive, Links::Refuse, m_permissions });
    }
    if (!made.ok()) {
        failed(made.status);
        return false;
    }
    m_file = std::move(made.value);
    m_temporary = name;
    m_written = 0;
    m_finished = false;
    m_status = {};
    return QIODevice::open(mode | Unbuffered);
}

void SavedFile::close()
{
    abandon();
}

Status SavedFile::failed(Status status)
{
    if (m_status.ok()) {
        m_status = status;
        setErrorString(status.text());
    }
    return status;
}

qint64 SavedFile::readData(char *, qint64)
{
    return -1;
}

qint64 SavedFile::writeData(const char *data, qint64 size)
{
    if (!m_status.ok() || m_finished)
        return -1;
    if (const Status written = m_file.writeAt(m_written, QByteArrayView(data, size)); !written.ok()) {
        failed(written);
        return -1;
    }
    m_written += size;
    return size;
}

Status SavedFile::finish()
{
    if (!m_status.ok())
        return m_status;
    if (m_temporary.isEmpty())
        return failed(Status(Fault::Missing));
    if (m_finished)
        return {};
    if (const Status flushed = m_file.flush(); !flushed.ok()) {
        m_file = File();
        return failed(flushed);
    }
    if (const Status closed = m_file.close(); !closed.ok())
        return failed(closed);
    m_finished = true;
    return {};
}

Status SavedFile::putInPlace()
{
    if (const Status finished = finish(); !finished.ok())
        return finished;
    if (const Status replaced = replace(m_temporary, m_target); !replaced.ok())
        return failed(replaced);
    m_temporary.clear();
    QIODevice::close();
    return {};
}

Status SavedFile::commit()
{
    if (const Status placed = putInPlace(); !placed.ok())
        return placed;
    if (const Status synced = syncFolder(folderOf(m_target)); !synced.ok())
        return failed(synced);
    return {};
}

void SavedFile::abandon()
{
    m_file = File();
    if (!m_temporary.isEmpty())
        remove(m_temporary);
    m_temporary.clear();
    if (isOpen())
        QIODevice::close();
}

} // namespace Os
