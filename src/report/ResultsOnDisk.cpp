#include "ResultsOnDisk.h"

#include "codec/Cp1251.h"
#include "flow/RegularFile.h"
#include "results/ResultRecord.h"
#include "results/ResultsJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Report
{

namespace
{

// The largest results file the store writes; anything larger is not read, so
// that a huge file cannot exhaust memory.
constexpr qint64 MaxFileBytes = ResultsJournal::MaxContentBytes;
// Folders deeper than this under the folder given are not searched.
constexpr int MaxDepth = 32;

// The whole of a regular file; the cause in Russian when it cannot be had.
QString readRegularFile(const QByteArray &path, QByteArray &bytes)
{
    RegularFile::Read r = RegularFile::read(path, MaxFileBytes);
    switch (r.kind) {
    case RegularFile::Kind::Regular:
        bytes = std::move(r.bytes);
        return {};
    case RegularFile::Kind::TooLarge:
        return QStringLiteral("файл больше, чем бывает файл результатов (до %1 МБ): он пропущен. Проверьте, тот ли "
                              "это файл")
            .arg(MaxFileBytes >> 20);
    case RegularFile::Kind::Folder:
    case RegularFile::Kind::Special:
        return QStringLiteral("это не обычный файл, а %1: он пропущен. Файлы результатов анкета пишет только "
                              "обычными файлами; удалите его из папки")
            .arg(r.kind == RegularFile::Kind::Folder ? QStringLiteral("папка")
                                                     : QStringLiteral("канал (FIFO), устройство или сокет"));
    case RegularFile::Kind::Missing:
    case RegularFile::Kind::Unreadable:
        break;
    }
    return QStringLiteral("файл не открывается для чтения (%1). Проверьте права на файл").arg(qt_error_string(r.error));
}

bool endsWithResultsExtension(QByteArrayView name)
{
    const QByteArrayView extension(ResultRecord::FileExtension.data(), qsizetype(ResultRecord::FileExtension.size()));
    return name.size() > extension.size() && name.last(extension.size()).compare(extension, Qt::CaseInsensitive) == 0;
}

// The results files under an open folder, by their bytes: relative paths as
// bytes and as shown.
void walk(int dirFd, const QByteArray &native, const QString &shown, int depth,
    std::vector<std::pair<QString, QByteArray>> &found)
{
    DIR *dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    while (const dirent *e = ::readdir(dir)) {
        const QByteArrayView name(e->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat st {
        };
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const QByteArray childNative = native.isEmpty() ? name.toByteArray() : native + '/' + name.toByteArray();
        const QString childShown
            = shown.isEmpty() ? decodeFileName(name) : shown + QLatin1Char('/') + decodeFileName(name);
        if (S_ISDIR(st.st_mode)) {
            if (depth >= MaxDepth)
                continue;
            const int child = ::openat(::dirfd(dir), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0)
                walk(child, childNative, childShown, depth + 1, found);
        } else if (endsWithResultsExtension(name)) {
            // Whatever it is, the reader says so if it is no regular file.
            found.emplace_back(childShown, childNative);
        }
    }
    ::closedir(dir);
}

std::vector<std::pair<QString, QByteArray>> findUnder(const QString &folder)
{
    std::vector<std::pair<QString, QByteArray>> found;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        walk(fd, {}, {}, 0, found);
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

QString decodeFileName(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? Cp1251::toUnicode(bytes.toByteArray()) : text;
}

QStringList findResultsFiles(const QString &folder)
{
    QStringList found;
    for (const auto &[shown, native] : findUnder(folder))
        found << shown;
    return found;
}

std::vector<FoundFile> findResultsFiles(const QStringList &folders)
{
    std::vector<FoundFile> found;
    for (const QString &folder : folders) {
        const QByteArray root = QFile::encodeName(folder);
        for (const auto &[shown, native] : findUnder(folder))
            found.push_back({ QDir(folder).filePath(shown), shown, folder, root + '/' + native });
    }
    return found;
}

ResultsBytes readResultsBytes(const QByteArray &native, const QString &path)
{
    ResultsBytes r;
    r.error = readRegularFile(native, r.bytes);
    if (!r.error.isEmpty())
        return r;
    // A store cut short while it rewrote the file in place: the file may be half
    // written, and its content before that store is whole in the journal.
    const ResultsJournal::Found journal = ResultsJournal::readBeside(native);
    if (journal.state == ResultsJournal::Found::Complete) {
        r.bytes = journal.content;
        r.note = QStringLiteral("файл записывался, когда сохранение ответов в него прервалось, поэтому прочитано его "
                                "прежнее содержимое из «%1». Ответов, которые сохранялись в тот момент, в отчёте нет; "
                                "файл восстановится сам при следующем сохранении ответов в него")
                     .arg(QFileInfo(ResultsJournal::journalName(path)).fileName());
    }
    return r;
}

} // namespace Report
