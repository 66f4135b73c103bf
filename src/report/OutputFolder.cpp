#include "OutputFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool syncPath(const QByteArray &path, int flags)
{
    const int fd = ::open(path.constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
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
        QDir(m_staging).removeRecursively();
    if (m_lock >= 0)
        ::close(m_lock);
}

QString OutputFolder::open(const QString &folder)
{
    m_folder = folder;
    if (!QDir().mkpath(folder))
        return QStringLiteral("Не удалось создать папку отчёта «%1». Проверьте права на запись или укажите другую "
                              "папку ключом -o.")
            .arg(folder);
    const QDir dir(folder);
    // The lock is ours only when it is a regular file; a link or anything else planted under its
    // name is not followed, and the report goes on without taking turns.
    const QByteArray lockPath = QFile::encodeName(dir.filePath(QString::fromLatin1(LockName)));
    m_lock = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    struct stat st {
    };
    if (m_lock >= 0 && (::fstat(m_lock, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(m_lock);
        m_lock = -1;
    }
    if (m_lock >= 0) {
        while (::flock(m_lock, LOCK_EX) != 0 && errno == EINTR) { }
    }
    // Private folders left by a report that was killed: with the lock held, none is in use.
    for (const QString &old : dir.entryList(
             { QString::fromLatin1(StagingPrefix) + QLatin1Char('*') }, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks)) {
        struct stat os {
        };
        const QByteArray oldPath = QFile::encodeName(dir.filePath(old));
        if (m_lock >= 0 && ::lstat(oldPath.constData(), &os) == 0 && os.st_uid == ::geteuid())
            QDir(dir.filePath(old)).removeRecursively();
    }
    QByteArray templ = QFile::encodeName(dir.filePath(QString::fromLatin1(StagingPrefix) + QStringLiteral("XXXXXX")));
    if (!::mkdtemp(templ.data()))
        return failure(folder, QStringLiteral("не создаётся временная папка (%1)").arg(qt_error_string(errno)));
    m_staging = QFile::decodeName(templ);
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
        if (!syncPath(QFile::encodeName(stagingPath(name)), O_RDONLY | O_NOFOLLOW))
            return failure(
                m_folder, QStringLiteral("файл «%1» не записан на диск (%2)").arg(name, qt_error_string(errno)));
    }
    stopHere("synced");
    const QDir dir(m_folder);
    for (const QString &name : names) {
        // rename() puts the new file in place of whatever had the name, a link included, in one step.
        const QByteArray from = QFile::encodeName(stagingPath(name));
        const QByteArray to = QFile::encodeName(dir.filePath(name));
        struct stat st {
        };
        if (::lstat(to.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return failure(m_folder, QStringLiteral("на месте файла «%1» стоит папка; уберите её").arg(name));
        if (::rename(from.constData(), to.constData()) != 0)
            return failure(m_folder,
                QStringLiteral("готовый файл «%1» не удалось поставить на место (%2)")
                    .arg(name, qt_error_string(errno)));
        stopHere(QStringLiteral("renamed %1").arg(name).toUtf8().constData());
    }
    if (!syncPath(QFile::encodeName(m_folder), O_RDONLY | O_DIRECTORY))
        return failure(m_folder, QStringLiteral("папка не записана на диск (%1)").arg(qt_error_string(errno)));
    return {};
}

} // namespace Report
