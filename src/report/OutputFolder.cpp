#include "OutputFolder.h"

#include "os/SavedFile.h"

#include <QDir>

#include <algorithm>

namespace Report
{

namespace
{

constexpr char LockName[] = ".anketa-report.lock";
constexpr char StagingPrefix[] = ".anketa-report-";

} // namespace

OutputFolder::OutputFolder() = default;

OutputFolder::~OutputFolder()
{
    m_written.clear();
    if (!m_staging.isEmpty())
        Os::removeTree(m_staging);
}

QString OutputFolder::open(const QString &folder, const std::function<void()> &waiting, int lockWaitMs)
{
    m_folder = folder;
    m_native = Os::nativePath(folder);
    const Os::Result<Os::Info> there = Os::info(m_native);
    if (there.ok() && there.value.kind != Os::Kind::Missing && there.value.kind != Os::Kind::Folder)
        return QStringLiteral("Не удалось создать папку отчёта «%1»: под этим именем уже есть файл. Укажите %2 "
                              "другую папку или уберите этот файл.")
            .arg(folder, m_howToChoose);
    // The report tells of minors: a folder it makes, and every file it writes, is this login's alone.
    if (const Os::Status made = Os::makeFolders(m_native, PrivateFolderMode); !made.ok())
        return QStringLiteral("Не удалось создать папку отчёта «%1»: %2. Проверьте права на запись или укажите "
                              "другую папку %3.")
            .arg(folder, made.text(), m_howToChoose);
    // The lock is ours only when it is a regular file of this login with no other name; a link or
    // anything else planted under its name is neither followed nor waited on, and the report goes
    // on without taking turns.
    Os::Result<Os::File> lock = Os::openFile(
        Os::joined(m_native, LockName), { Os::Access::ReadWrite, Os::Create::IfMissing, Os::Links::Refuse, 0600 });
    const Os::Result<Os::Info> lockInfo = lock.ok() ? lock.value.info() : Os::Result<Os::Info>(lock.status);
    if (lockInfo.ok() && lockInfo.value.kind == Os::Kind::Regular && lockInfo.value.links == 1
        && lockInfo.value.user == Os::currentUser()) {
        constexpr int SayAfterMs = 1000;
        Os::Status locked = lock.value.lock(std::min(SayAfterMs, lockWaitMs));
        if (locked.fault() == Os::Fault::Busy && lockWaitMs > SayAfterMs) {
            if (waiting)
                waiting();
            locked = lock.value.lock(lockWaitMs - SayAfterMs);
        }
        if (locked.fault() == Os::Fault::Busy)
            return QStringLiteral("Не удалось записать отчёт в папку «%1»: в неё уже %2 с пишет другой отчёт и всё "
                                  "ещё не закончил. Дождитесь его конца и запустите отчёт снова или укажите другую "
                                  "папку %3.")
                .arg(folder)
                .arg(lockWaitMs / 1000)
                .arg(m_howToChoose);
        if (locked.ok())
            m_lock = std::move(lock.value);
    }
    // Private folders left by a report that was killed: with the lock held, none is in use.
    if (m_lock.isOpen()) {
        const Os::Result<Os::Folder> dir = Os::Folder::open(m_native);
        const Os::Result<QList<Os::Folder::Entry>> entries
            = dir.ok() ? dir.value.entries() : Os::Result<QList<Os::Folder::Entry>>(dir.status);
        for (const Os::Folder::Entry &old : entries.value) {
            if (old.kind != Os::Kind::Folder || !old.name.startsWith(StagingPrefix))
                continue;
            const Os::NativePath oldPath = Os::joined(m_native, old.name);
            const Os::Result<Os::Info> info = Os::linkInfo(oldPath);
            if (info.ok() && info.value.kind == Os::Kind::Folder && info.value.user == Os::currentUser())
                Os::removeTree(oldPath);
        }
    }
    const Os::Result<Os::NativePath> staging = Os::makePrivateFolder(Os::joined(m_native, StagingPrefix));
    if (!staging.ok())
        return folderFailure(
            QStringLiteral("не создаётся временная папка (%1)").arg(Os::systemText(staging.status.code())));
    m_staging = staging.value;
    return {};
}

Os::NativePath OutputFolder::stagingPath(const QString &name) const
{
    return Os::joined(m_staging, Os::nativePath(name));
}

QString OutputFolder::folderFailure(const QString &cause) const
{
    return QStringLiteral("Не удалось записать отчёт в папку «%1»: %2. Проверьте, что папка доступна для записи и на "
                          "диске есть место, или укажите другую папку %3.")
        .arg(m_folder, cause, m_howToChoose);
}

QString OutputFolder::outputFailure(const Output &output, const QString &cause) const
{
    // A writer names the private folder by the report's folder, where its files were to go.
    QString shown = cause;
    shown.replace(Os::displayPath(m_staging), m_folder);
    return QString::fromUtf8(output.failure)
        .arg(QDir(m_folder).filePath(QString::fromUtf8(output.name)), shown, m_howToChoose);
}

QString OutputFolder::write(const Output &output, const DeviceWriter &writer)
{
    const QString name = QString::fromUtf8(output.name);
    auto file = std::make_unique<Os::SavedFile>(Os::joined(m_native, Os::nativePath(name)), m_staging, PrivateFileMode);
    if (!file->open(QIODevice::WriteOnly))
        return outputFailure(output, file->errorString());
    QString cause = writer(*file);
    if (cause.isEmpty() && !file->status().ok())
        cause = file->errorString();
    if (!cause.isEmpty())
        return outputFailure(output, cause);
    m_written.push_back({ name, std::move(file) });
    return {};
}

QString OutputFolder::writeFile(const Output &output, const PathWriter &writer)
{
    const QString name = QString::fromUtf8(output.name);
    QString cause = writer(Os::displayPath(stagingPath(name)));
    if (cause.isEmpty()) {
        // The library makes its file as the system's mask says: made this login's alone before it is put in place.
        Os::Result<Os::File> made = Os::openFile(stagingPath(name), { Os::Access::Read });
        if (made.ok())
            made.value.setPermissions(PrivateFileMode);
        else
            cause = made.status.text();
    }
    if (!cause.isEmpty()) {
        Os::remove(stagingPath(name));
        return outputFailure(output, cause);
    }
    m_written.push_back({ name, nullptr });
    return {};
}

QString OutputFolder::commit()
{
    for (const Written &w : m_written) {
        if (const Os::Status synced = w.file ? w.file->finish() : Os::syncFile(stagingPath(w.name)); !synced.ok())
            return folderFailure(
                QStringLiteral("файл «%1» не записан на диск (%2)").arg(w.name, Os::systemText(synced.code())));
    }
    for (const Written &w : m_written) {
        const Os::NativePath to = Os::joined(m_native, Os::nativePath(w.name));
        if (Os::linkInfo(to).value.kind == Os::Kind::Folder)
            return folderFailure(QStringLiteral("на месте файла «%1» стоит папка; уберите её").arg(w.name));
        // The new file takes the place of whatever had the name, a link included, in one step.
        if (const Os::Status replaced = w.file ? w.file->putInPlace() : Os::replace(stagingPath(w.name), to);
            !replaced.ok())
            return folderFailure(QStringLiteral("готовый файл «%1» не удалось поставить на место (%2)")
                                     .arg(w.name, Os::systemText(replaced.code())));
    }
    if (const Os::Status synced = Os::syncFolder(m_native); !synced.ok())
        return folderFailure(QStringLiteral("папка не записана на диск (%1)").arg(Os::systemText(synced.code())));
    return {};
}

} // namespace Report
