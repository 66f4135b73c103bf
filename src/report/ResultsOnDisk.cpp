#include "ResultsOnDisk.h"

#include "codec/Cp1251.h"
#include "os/FileSystem.h"
#include "results/ResultRecord.h"
#include "results/ResultsJournal.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <tuple>

namespace Report
{

namespace
{

// The largest results file the store writes; anything larger is not read, so
// that a huge file cannot exhaust memory.
constexpr qint64 MaxFileBytes = ResultsJournal::MaxContentBytes;

// The whole of a regular file; the cause in Russian when it cannot be had.
QString readRegularFile(const Os::NativePath &path, Os::Links links, QByteArray &bytes)
{
    const Os::Status read = Os::readRegularFile(path, MaxFileBytes, bytes, links);
    switch (read.fault()) {
    case Os::Fault::None:
        return {};
    case Os::Fault::TooLarge:
        return QStringLiteral("файл больше, чем бывает файл результатов (до %1 МБ): он пропущен. Проверьте, тот ли "
                              "это файл")
            .arg(MaxFileBytes >> 20);
    case Os::Fault::IsFolder:
    case Os::Fault::NotRegular:
        return QStringLiteral("это не обычный файл, а %1: он пропущен. Файлы результатов анкета пишет только "
                              "обычными файлами; удалите его из папки")
            .arg(read.fault() == Os::Fault::IsFolder ? QStringLiteral("папка")
                                                     : QStringLiteral("канал (FIFO), устройство или сокет"));
    default:
        return QStringLiteral("файл не открывается для чтения (%1). Проверьте права на файл").arg(read.text());
    }
}

// The results files under an open folder, by their bytes, at every depth: each
// level holds its folder open, so that a folder renamed or replaced by a link
// while it is walked cannot lead the walk elsewhere. A folder that cannot be
// opened (too many open at once, no right to enter) is found as such.
// Each is found by its path relative to the folder given, as bytes and as shown.
void walk(const Os::Folder &folder, const QByteArray &native, const QString &shown, std::vector<FoundFile> &found)
{
    const Os::Result<QList<Os::Folder::Entry>> entries = folder.entries();
    // The folder's names, so that a file without a journal beside it is not asked for one again.
    QSet<QByteArray> names;
    bool listBeside = false;
    for (const Os::Folder::Entry &e : entries.value) {
        names.insert(e.name);
        listBeside = listBeside || (e.kind != Os::Kind::Folder && mayBeClassListName(e.name));
    }
    for (const Os::Folder::Entry &e : entries.value) {
        const QByteArray childNative = native.isEmpty() ? e.name : native + '/' + e.name;
        const QString childShown
            = shown.isEmpty() ? decodeFileName(e.name) : shown + QLatin1Char('/') + decodeFileName(e.name);
        if (e.kind == Os::Kind::Folder) {
            const Os::Result<Os::Folder> child = folder.openFolder(e.name);
            if (child.ok())
                walk(child.value, childNative, childShown, found);
            else
                found.push_back({ {}, childShown, {}, childNative,
                    QStringLiteral("папку не удалось открыть (%1), и файлы результатов в ней не прочитаны. Проверьте "
                                   "права на папку")
                        .arg(child.status.text()),
                    false, true });
        } else if (isResultsFileName(e.name)) {
            // Whatever it is, the reader says so if it is no regular file.
            const bool plain = e.kind == Os::Kind::Regular;
            found.push_back({ {}, childShown, {}, childNative, {}, plain,
                !plain || names.contains(ResultsJournal::journalPath(e.name)), listBeside });
        }
    }
}

std::vector<FoundFile> findUnder(const QString &folder)
{
    std::vector<FoundFile> found;
    if (const Os::Result<Os::Folder> top = Os::Folder::open(Os::nativePath(folder)); top.ok())
        walk(top.value, {}, {}, found);
    std::sort(found.begin(), found.end(), [](const FoundFile &a, const FoundFile &b) {
        return std::tie(a.shownName, a.native) < std::tie(b.shownName, b.native);
    });
    return found;
}

} // namespace

QString decodeFileName(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? Cp1251::toUnicode(bytes.toByteArray()) : text;
}

std::vector<FoundFile> findResultsFiles(const QStringList &folders)
{
    std::vector<FoundFile> found;
    for (const QString &folder : folders) {
        const Os::NativePath root = Os::nativePath(folder);
        for (FoundFile &f : findUnder(folder)) {
            f.path = QDir(folder).filePath(f.shownName);
            f.root = folder;
            f.native = root + '/' + f.native;
            found.push_back(std::move(f));
        }
    }
    return found;
}

bool mayBeClassListName(QByteArrayView name)
{
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return true;
    for (const char *extension : { ".xls", ".xlsx", ".ods", ".csv" }) {
        const QByteArrayView e(extension);
        if (name.size() >= e.size() && name.last(e.size()).compare(e, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool isResultsFileName(QByteArrayView name)
{
    const QByteArrayView extension(ResultRecord::FileExtension.data(), qsizetype(ResultRecord::FileExtension.size()));
    return name.size() > extension.size() && name.last(extension.size()).compare(extension, Qt::CaseInsensitive) == 0;
}

FoundFile givenResultsFile(const QString &path)
{
    const QFileInfo info(path);
    return { path, info.fileName(), info.path(), Os::nativePath(path), {}, false, true };
}

ResultsBytes readResultsBytes(const FoundFile &file)
{
    ResultsBytes r;
    const QString &path = file.path;
    const Os::NativePath native = file.native.isEmpty() ? Os::nativePath(path) : file.native;
    // A file the walk saw as a regular file is read as one: should a link take its place
    // since, it is not followed. A link is read through only where the system's rule for
    // shared folders would follow it.
    Os::Result<Os::LinkEnd> end;
    if (!file.plain) {
        end = Os::endOfLinks(native);
        if (end.status.fault() == Os::Fault::UntrustedLink) {
            r.error = QStringLiteral("это символическая ссылка, которую пользователь «%1» оставил в папке, куда "
                                     "могут писать все; по таким ссылкам отчёт не идёт, и файл не прочитан. Удалите "
                                     "ссылку и положите в папку сам файл результатов")
                          .arg(Os::userName(end.value.owner));
            return r;
        }
    }
    const Os::NativePath &target = end.ok() && !file.plain ? end.value.path : native;
    r.error = readRegularFile(target, file.plain ? Os::Links::Refuse : Os::Links::Follow, r.bytes);
    if (!r.error.isEmpty() || !file.journalBeside)
        return r;
    // A store cut short while it rewrote the file in place, or one still at it: the file
    // may be half written, and its content before that store is whole in the journal.
    const ResultsJournal::Found journal = ResultsJournal::readBeside(target);
    const QString journalName = QFileInfo(ResultsJournal::journalName(path)).fileName();
    if (journal.state == ResultsJournal::Found::Complete) {
        r.bytes = journal.content;
        r.note = QStringLiteral("файл записывался, когда сохранение ответов в него прервалось (или это сохранение "
                                "идёт прямо сейчас), поэтому прочитано его прежнее содержимое из «%1». Ответов, "
                                "которые сохранялись в тот момент, в отчёте нет; прерванное сохранение файл "
                                "восстановит сам при следующем сохранении ответов в него, а идущее допишет")
                     .arg(journalName);
    } else if (journal.state == ResultsJournal::Found::Untrusted) {
        r.note = QStringLiteral("рядом с ним лежит «%1» (его владелец — «%2»), но такой журнал сохранение ответов в "
                                "этот файл оставить не могло: он не прочитан, прочитан сам файл. Удалите «%1»")
                     .arg(journalName, Os::userName(journal.owner));
    } else if (journal.state == ResultsJournal::Found::Undecided) {
        r.note = QStringLiteral("рядом с ним лежит журнал прерванного сохранения «%1» пользователя «%2», но "
                                "проверить, мог ли этот пользователь писать в файл, сейчас нельзя (%3): прочитан сам "
                                "файл, и его последние строки могут быть записаны не до конца. Постройте отчёт, "
                                "когда каталог пользователей будет доступен")
                     .arg(journalName, Os::userName(journal.owner), journal.status.text());
    } else if (journal.state == ResultsJournal::Found::Unreadable) {
        r.note = QStringLiteral("рядом с ним лежит журнал сохранения «%1», но прочитать его не удалось (%2): прочитан "
                                "сам файл, и если сохранение ответов в него прервалось, его последние строки могут "
                                "быть записаны не до конца. Проверьте права на «%1» и постройте отчёт снова")
                     .arg(journalName, journal.status.text());
    }
    return r;
}

} // namespace Report
