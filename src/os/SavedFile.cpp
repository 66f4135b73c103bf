/*
 * Writes a file whole or not at all. open() creates a new temporary file with a name no one can
 * foresee, in the target's folder or a given one, and writeData() appends to it. commit() then
 * runs finish(), putInPlace() and a folder sync, in that order. The first failure is kept in
 * m_status and stops every later write and step. Abandoning, closing or destroying the object
 * removes the temporary file unless putInPlace() has already moved it.
 */
#include "os/SavedFile.h"

#include <QRandomGenerator>

#include <algorithm>

namespace Os
{

namespace
{

constexpr char TemporarySuffix[] = ".tmp";
constexpr qsizetype TemporaryTagSize = 12;
constexpr char TagLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";

} // namespace

NativePath temporaryCopyName(const NativePath &path)
{
    NativePath tag(TemporaryTagSize, Qt::Uninitialized);
    for (char &c : tag)
        c = TagLetters[QRandomGenerator::system()->bounded(int(sizeof TagLetters - 1))];
    return path + '.' + tag + TemporarySuffix;
}

bool isTemporaryCopyName(const NativePath &name, const NativePath &base)
{
    const qsizetype suffix = qsizetype(sizeof TemporarySuffix - 1);
    // For base "a.xlsx", only a name of 6 + 1 + 12 + 4 = 23 bytes that starts with "a.xlsx." and
    // ends with ".tmp" gets past this check to the tag check.
    if (name.size() != base.size() + 1 + TemporaryTagSize + suffix || !name.startsWith(base + '.')
        || !name.endsWith(TemporarySuffix))
        return false;
    const QByteArrayView tag = QByteArrayView(name).sliced(base.size() + 1, TemporaryTagSize);
    return std::all_of(tag.begin(), tag.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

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
    // Exclusive creation fails with Exists when the name is taken, so only that fault draws a new
    // name; any other fault ends the loop at once.
    for (int i = 0; i < Tries && made.status.fault() == Fault::Exists; ++i) {
        name = joined(m_folder, temporaryCopyName(fileNameOf(m_target)));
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
    // Unbuffered is forced so that each write goes straight through writeData to the file.
    return QIODevice::open(mode | Unbuffered);
}

void SavedFile::close()
{
    abandon();
}

Status SavedFile::failed(Status status)
{
    // Only the first failure is kept; later ones return their status but leave m_status and
    // errorString as they were.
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
    // Writes at the running offset m_written, so the bytes follow one another from the file's
    // start.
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
    // Cleared so that a later abandon(), as from the destructor, does not try to remove this name
    // again.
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
