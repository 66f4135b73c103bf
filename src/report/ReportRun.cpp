/*
 * Carries one report through its stages. read() first calls findFiles(), which gathers this
 * survey's results files and, when earlier folders are asked for, the earlier survey's too, then
 * compares the two sets by file identity. read() then reads both schools and compares them.
 * write() uses what read() left (school, teachers, dynamics, m_withEarlier), so it must come after
 * read(). It may first cut the school to chosen classes, then opens the report folder and writes.
 * The atomic m_stop flag is polled through the progress callbacks and after each long step, and a
 * stop becomes the Stopped result.
 */
#include "ReportRun.h"

#include "os/FileSystem.h"
#include "report/ClassFilter.h"
#include "report/OutputFolder.h"
#include "report/Writers.h"

#include <QDir>

#include <algorithm>
#include <map>

namespace Report
{

ReportRun::ReportRun(ReportRequest request)
    : m_request(std::move(request))
{
}

RunResult ReportRun::stoppedResult() const
{
    return { RunEnd::Stopped, QStringLiteral("Построение отчёта остановлено: в папке отчёта ничего не изменилось.") };
}

// The results files under the folders, and the files named themselves in their place.
RunResult ReportRun::gather(QStringList folders, const QString &whose, std::vector<FoundFile> &found) const
{
    // A results file may be named itself, as well as the folders that hold them.
    std::vector<FoundFile> given;
    // i advances only past folders. An entry that is removed leaves i on the entry that slid into
    // its place.
    for (qsizetype i = 0; i < folders.size();) {
        const QString f = folders[i];
        // What the name leads to, through any links; a name the system cannot look up is not there.
        const Os::NativePath native = Os::nativePath(f);
        const Os::Result<Os::Info> info = Os::info(native);
        const Os::Kind kind = info.ok() ? info.value.kind : Os::Kind::Missing;
        if (kind == Os::Kind::Folder) {
            ++i;
            continue;
        }
        // An existing results file is taken as a given file and removed from the folder list, so
        // findResultsFiles never tries to open it as a folder.
        if (kind != Os::Kind::Missing && isResultsFileName(Os::fileNameOf(native))) {
            given.push_back(givenResultsFile(f));
            folders.removeAt(i);
            continue;
        }
        if (kind != Os::Kind::Missing)
            return { RunEnd::BadRequest,
                QStringLiteral("«%1» — файл, а не папка и не файл результатов (*.14c). Укажите папку %2с файлами "
                               "результатов (первая строка Save.txt), или сам файл результатов.")
                    .arg(f, whose) };
        return { RunEnd::BadRequest,
            QStringLiteral("Папка %2«%1» не найдена. Укажите папку, в которую анкета сохраняет файлы результатов "
                           "(первая строка Save.txt).")
                .arg(f, whose) };
    }
    // Files found in folders come first and named files after them. An entry for a subfolder that
    // could not be opened counts as found too.
    found = findResultsFiles(folders);
    found.insert(found.end(), given.begin(), given.end());
    // The message lists only the folders left after named files were removed.
    if (found.empty())
        return { RunEnd::NothingToRead,
            QStringLiteral("В %1 %3«%2» нет ни одного файла результатов (*.14c). Укажите папку, в которую анкета "
                           "сохраняет результаты (первая строка Save.txt).")
                .arg(folders.size() == 1 ? QStringLiteral("папке") : QStringLiteral("папках"),
                    folders.join(QStringLiteral("», «")), whose) };
    return {};
}

RunResult ReportRun::findFiles()
{
    // Returns at once on failure. With no earlier folders requested, it returns the successful
    // result, and the overlap check below is skipped.
    if (RunResult r = gather(m_request.folders, QString(), m_now); !r.ok() || m_request.earlier.isEmpty())
        return r;
    if (RunResult r = gather(m_request.earlier, QStringLiteral("прошлого опроса "), m_earlier); !r.ok())
        return r;
    // The same files twice compare a survey with itself; files in both, with others beside
    // them, would count one survey's pupils in the other.
    // A file is known by its device and file number, whatever path led to it.
    using Identity = std::pair<quint64, quint64>;
    // Files whose info cannot be read, or that are missing, are left out. A file reached by two
    // paths is kept once, under the first path, because emplace does not overwrite.
    auto identities = [](const std::vector<FoundFile> &found) {
        std::map<Identity, QString> known;
        for (const FoundFile &f : found) {
            if (const Os::Result<Os::Info> i = Os::info(f.native); i.ok() && i.value.kind != Os::Kind::Missing)
                known.emplace(Identity { i.value.device, i.value.file }, f.path);
        }
        return known;
    };
    const std::map<Identity, QString> now = identities(m_now), then = identities(m_earlier);
    // The maps are ordered, so equal key sequences mean the same set of files in any order: now
    // {A,B} and then {B,A} both iterate A,B, which sets m_sameFiles.
    m_sameFiles = !now.empty() && now.size() == then.size()
        && std::equal(
            now.begin(), now.end(), then.begin(), [](const auto &a, const auto &b) { return a.first == b.first; });
    const auto shared = std::find_if(then.begin(), then.end(), [&](const auto &f) { return now.count(f.first); });
    // Identical sets are allowed and only flagged through m_dynamics.sameFiles. A partial overlap
    // is refused.
    if (!m_sameFiles && shared != then.end())
        return { RunEnd::BadRequest,
            QStringLiteral("Файл «%1» попал и в этот опрос, и в прошлый: папки опросов пересекаются. Укажите папкой "
                           "прошлого опроса (--earlier) ту, что не лежит в папке этого опроса и не содержит её.")
                .arg(QDir::toNativeSeparators(shared->second)) };
    return {};
}

RunResult ReportRun::read()
{
    if (RunResult r = findFiles(); !r.ok())
        return r;
    // Builds a callback for one stage. It forwards progress when a listener is set and returns
    // false once a stop was asked, so the reader can end early.
    auto tell = [this](Stage stage) {
        return [this, stage](int done, int total) {
            if (progress)
                progress(stage, done, total);
            return !m_stop;
        };
    };
    m_school = readSchool(m_now, tell(Stage::Reading), m_request.lists, m_request.withHasty);
    // The school just read may be partial, so a stop discards it as a Stopped result.
    if (m_stop)
        return stoppedResult();
    m_teachers = readTeachers(m_school, m_request.lists, m_school.problems);
    // Without an earlier survey there is nothing to compare, and m_withEarlier stays false.
    if (m_earlier.empty())
        return {};
    m_earlierSchool = readSchool(m_earlier, tell(Stage::ReadingEarlier), m_request.lists, m_request.withHasty, true);
    if (m_stop)
        return stoppedResult();
    m_dynamics = compareSurveys(m_school, m_earlierSchool);
    m_dynamics.sameFiles = m_sameFiles;
    // Set only after both schools are read, so write() uses m_dynamics only when it is complete.
    m_withEarlier = true;
    return {};
}

RunResult ReportRun::write()
{
    // A report of some classes only: the school cut down to them, before anything is written.
    if (!m_request.classes.isEmpty()) {
        // m_dynamics is passed only when an earlier survey was read, so it can be cut to the same
        // classes.
        const ClassChoice chosen = keepClasses(m_school, m_request.classes, m_withEarlier ? &m_dynamics : nullptr);
        if (!chosen.error.isEmpty())
            return { RunEnd::BadRequest, chosen.error };
        // From here on, the school no longer holds the whole survey. A different class choice
        // needs a fresh read().
        m_cut = true;
    }
    OutputFolder folder;
    folder.setHowToChoose(m_request.howToChoose);
    // The callback is invoked when another report holds the same folder and this one waits.
    QString error = folder.open(m_request.out, [this] {
        if (waiting)
            waiting();
    });
    if (!error.isEmpty())
        return { RunEnd::NotWritten, error };
    WriteOptions options;
    options.noNames = m_request.noNames;
    options.noTeacherNames = m_request.noTeacherNames;
    options.teachers = &m_teachers;
    // Taken after the cut, so it names the classes that were kept.
    if (!m_request.classes.isEmpty())
        options.classes = classNames(m_school);
    if (m_withEarlier)
        options.dynamics = &m_dynamics;
    options.progress = [this](int done, int total) {
        if (progress)
            progress(Stage::Drawing, done, total);
    };
    options.stopped = [this] { return m_stop.load(); };
    error = writeOutputs(folder, m_school, options);
    if (error.isEmpty())
        return {};
    // While stopping, the writer's error is reported as Stopped rather than as a write failure.
    return m_stop ? stoppedResult() : RunResult { RunEnd::NotWritten, error };
}

} // namespace Report
