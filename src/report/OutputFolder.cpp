#include "OutputFolder.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Report
{

namespace
{

constexpr char LockName[] = ".anketa-report.lock";
constexpr char StagingPrefix[] = ".anketa-report-";

QString failure(const QString &folder, const QString &cause)
{
    return QStringLiteral("Не удалось записать отчёт в папку «%1»: %2. Проверьте, что папка доступна для записи и на "
                          "диске есть место, или укажите другую папку ключом -o.")
        .arg(folder, cause);
}

Os::NativePath nativeIn(const QDir &dir, const QString &name)
{
    return Os::nativePath(dir.filePath(name));
}

// A test stops the program at a named step, as a power cut would.
void stopHere(const char *step)
{
    const char *at = std::getenv("ANKETA_REPORT_STOP_AT");
    if (at && std::strcmp(at, step) == 0)
        std::_Exit(70);
}

} // namespace

OutputFolder::~OutputFolder()
{
    if (!m_staging.isEmpty())
        Os::removeTree(Os::nativePath(m_staging));
}

QString OutputFolder::open(const QString &folder, const std::function<void()> &waiting, int lockWaitMs)
{
    m_folder = folder;
    const QFileInfo there(folder);
    if (there.exists() && !there.isDir())
        return QStringLiteral("Не удалось создать папку отчёта «%1»: под этим именем уже есть файл. Укажите ключом -o "
                              "другую папку или уберите этот файл.")
            .arg(folder);
    if (!QDir().mkpath(folder))
        return QStringLiteral("Не удалось создать папку отчёта «%1». Проверьте права на запись или укажите другую "
                              "папку ключом -o.")
            .arg(folder);
    const QDir dir(folder);
    // The lock is ours only when it is a regular file of this login with no other name; a link or
    // anything else planted under its name is neither followed nor waited on, and the report goes
    // on without taking turns.
    Os::Result<Os::File> lock = Os::openFile(nativeIn(dir, QString::fromLatin1(LockName)),
        { Os::Access::ReadWrite, Os::Create::IfMissing, Os::Links::Refuse, 0600 });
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
                                  "папку ключом -o.")
                .arg(folder)
                .arg(lockWaitMs / 1000);
        if (locked.ok())
            m_lock = std::move(lock.value);
    }
    // Private folders left by a report that was killed: with the lock held, none is in use.
    const QStringList leftovers = m_lock.isOpen()
        ? dir.entryList(
            { QString::fromLatin1(StagingPrefix) + QLatin1Char('*') }, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks)
        : QStringList();
    for (const QString &old : leftovers) {
        const Os::NativePath oldPath = nativeIn(dir, old);
        const Os::Result<Os::Info> info = Os::linkInfo(oldPath);
        if (info.ok() && info.value.kind == Os::Kind::Folder && info.value.user == Os::currentUser())
            Os::removeTree(oldPath);
    }
    const Os::Result<Os::NativePath> staging = Os::makePrivateFolder(nativeIn(dir, QString::fromLatin1(StagingPrefix)));
    if (!staging.ok())
        return failure(
            folder, QStringLiteral("не создаётся временная папка (%1)").arg(Os::systemText(staging.status.code())));
    m_staging = Os::displayPath(staging.value);
    return {};
}

QString OutputFolder::stagingPath(const QString &name) const
{
    return QDir(m_staging).filePath(name);
}

QString OutputFolder::named(QString message) const
{
    return m_staging.isEmpty() ? message : message.replace(m_staging, m_folder);
}

QString OutputFolder::commit(const QStringList &names)
{
    for (const QString &name : names) {
        if (const Os::Status synced = Os::syncFile(Os::nativePath(stagingPath(name))); !synced.ok())
            return failure(
                m_folder, QStringLiteral("файл «%1» не записан на диск (%2)").arg(name, Os::systemText(synced.code())));
    }
    stopHere("synced");
    const QDir dir(m_folder);
    for (const QString &name : names) {
        const Os::NativePath to = nativeIn(dir, name);
        if (Os::linkInfo(to).value.kind == Os::Kind::Folder)
            return failure(m_folder, QStringLiteral("на месте файла «%1» стоит папка; уберите её").arg(name));
        // The new file takes the place of whatever had the name, a link included, in one step.
        if (const Os::Status replaced = Os::replace(Os::nativePath(stagingPath(name)), to); !replaced.ok())
            return failure(m_folder,
                QStringLiteral("готовый файл «%1» не удалось поставить на место (%2)")
                    .arg(name, Os::systemText(replaced.code())));
        stopHere(QStringLiteral("renamed %1").arg(name).toUtf8().constData());
    }
    if (const Os::Status synced = Os::syncFolder(Os::nativePath(m_folder)); !synced.ok())
        return failure(m_folder, QStringLiteral("папка не записана на диск (%1)").arg(Os::systemText(synced.code())));
    return {};
}

} // namespace Report
