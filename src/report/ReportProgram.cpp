// The report program: reads every results file under the folders it is given
// and writes the school's report, index.html, results.xlsx and results.csv, in
// four stages: the command line (ReportCommandLine), the files of this survey
// and of an earlier one, their summary, and the outputs.
#include "ReportProgram.h"

#include "os/FileSystem.h"
#include "report/OutputFolder.h"
#include "report/ReportCommandLine.h"
#include "report/School.h"
#include "report/Writers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <map>

namespace
{

enum ExitCode { Written = 0, NothingToRead = 1, BadCommandLine = 2, NotWritten = 3 };

void say(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}

// A progress line that rewrites itself, on a terminal only and at most five times a second.
class Progress
{
public:
    Progress()
        : m_enabled(Os::standardErrorIsTerminal())
    {
        m_timer.start();
    }
    void show(const QString &what, int done, int total)
    {
        if (!m_enabled || (done < total && m_timer.elapsed() < 200))
            return;
        m_timer.restart();
        std::fprintf(stderr, "\r%s: %d из %d\033[K", what.toUtf8().constData(), done, total);
        m_open = true;
    }
    void end()
    {
        if (m_open)
            std::fputs("\r\033[K", stderr);
        m_open = false;
    }

private:
    bool m_enabled;
    bool m_open = false;
    QElapsedTimer m_timer;
};

// Folders this large get a progress line.
constexpr int ManyFiles = 200;

// The results files under the folders, and the files named themselves in their place; on a
// folder or file that is not there, or no results file at all, says so and sets failed.
std::vector<Report::FoundFile> gather(QStringList folders, const QString &whose, int &failed)
{
    // A results file may be named itself, as well as the folders that hold them.
    std::vector<Report::FoundFile> given;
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
        if (kind != Os::Kind::Missing && Report::isResultsFileName(Os::fileNameOf(native))) {
            given.push_back(Report::givenResultsFile(f));
            folders.removeAt(i);
            continue;
        }
        if (kind != Os::Kind::Missing)
            say(QStringLiteral("«%1» — файл, а не папка и не файл результатов (*.14c). Укажите папку %2с файлами "
                               "результатов (первая строка Save.txt), или сам файл результатов.")
                    .arg(f, whose));
        else
            say(QStringLiteral("Папка %2«%1» не найдена. Укажите папку, в которую анкета сохраняет файлы результатов "
                               "(первая строка Save.txt).")
                    .arg(f, whose));
        failed = BadCommandLine;
        return {};
    }
    std::vector<Report::FoundFile> found = Report::findResultsFiles(folders);
    found.insert(found.end(), given.begin(), given.end());
    if (found.empty()) {
        say(QStringLiteral("В %1 %3«%2» нет ни одного файла результатов (*.14c). Укажите папку, в которую анкета "
                           "сохраняет результаты (первая строка Save.txt).")
                .arg(folders.size() == 1 ? QStringLiteral("папке") : QStringLiteral("папках"),
                    folders.join(QStringLiteral("», «")), whose));
        failed = NothingToRead;
    }
    return found;
}

// The results files of this survey and of the earlier one, if one was given.
struct Surveys {
    std::vector<Report::FoundFile> now;
    std::vector<Report::FoundFile> earlier;
    bool sameFiles = false; // the earlier survey's files are this survey's
};

// Finds the files of both surveys; on failure says so and returns the exit code.
int findFiles(const Report::ReportCommandLine &line, Surveys &files)
{
    int failed = Written;
    files.now = gather(line.folders, QString(), failed);
    if (failed != Written || line.earlier.isEmpty())
        return failed;
    files.earlier = gather(line.earlier, QStringLiteral("прошлого опроса "), failed);
    if (failed != Written)
        return failed;
    // The same files twice compare a survey with itself; files in both, with others beside
    // them, would count one survey's pupils in the other.
    // A file is known by its device and file number, whatever path led to it.
    using Identity = std::pair<quint64, quint64>;
    auto identities = [](const std::vector<Report::FoundFile> &found) {
        std::map<Identity, QString> known;
        for (const Report::FoundFile &f : found) {
            if (const Os::Result<Os::Info> i = Os::info(f.native); i.ok() && i.value.kind != Os::Kind::Missing)
                known.emplace(Identity { i.value.device, i.value.file }, f.path);
        }
        return known;
    };
    const std::map<Identity, QString> now = identities(files.now), then = identities(files.earlier);
    files.sameFiles = !now.empty() && now.size() == then.size()
        && std::equal(
            now.begin(), now.end(), then.begin(), [](const auto &a, const auto &b) { return a.first == b.first; });
    const auto shared = std::find_if(then.begin(), then.end(), [&](const auto &f) { return now.count(f.first); });
    if (!files.sameFiles && shared != then.end()) {
        say(QStringLiteral("Файл «%1» попал и в этот опрос, и в прошлый: папки опросов пересекаются. Укажите после "
                           "--earlier папку, которая не лежит в папке этого опроса и не содержит её.")
                .arg(QDir::toNativeSeparators(shared->second)));
        return BadCommandLine;
    }
    return Written;
}

// The school of this survey and, beside the earlier one, what changed.
struct Summary {
    Report::School school;
    Report::School earlierSchool;
    Report::Dynamics dynamics; // points into both schools
    bool withEarlier = false;
};

void summarise(const Report::ReportCommandLine &line, const Surveys &files, Progress &progress, Summary &summary)
{
    const bool many = files.now.size() >= ManyFiles;
    summary.school = Report::readSchool(
        files.now,
        [&](int done, int total) {
            if (many)
                progress.show(QStringLiteral("Прочитано файлов"), done, total);
        },
        line.lists, line.withHasty);
    progress.end();
    if (files.earlier.empty())
        return;
    summary.earlierSchool = Report::readSchool(
        files.earlier,
        [&](int done, int total) {
            if (files.earlier.size() >= ManyFiles)
                progress.show(QStringLiteral("Прочитано файлов прошлого опроса"), done, total);
        },
        line.lists, line.withHasty, true);
    progress.end();
    summary.dynamics = Report::compareSurveys(summary.school, summary.earlierSchool);
    summary.dynamics.sameFiles = files.sameFiles;
    summary.withEarlier = true;
}

// Writes the three outputs in a private folder inside the report folder and puts them in place
// together at the end; on failure says so and returns the exit code.
int writeOutputs(const Report::ReportCommandLine &line, const Summary &summary, Progress &progress)
{
    Report::OutputFolder folder;
    QString error = folder.open(line.out, [&] {
        say(QStringLiteral("В папку отчёта «%1» сейчас пишет другой отчёт; этот подождёт, пока тот закончит (не дольше "
                           "%2 минут).")
                .arg(QDir::toNativeSeparators(line.out))
                .arg(Report::OutputFolder::LockWaitMs / 60000));
    });
    if (!error.isEmpty()) {
        say(error);
        return NotWritten;
    }
    Report::WriteOptions options;
    options.noNames = line.noNames;
    if (summary.withEarlier)
        options.dynamics = &summary.dynamics;
    options.progress = [&](int done, int total) {
        if (total >= 40)
            progress.show(QStringLiteral("Нарисовано социограмм"), done, total);
    };
    const Report::School &school = summary.school;
    error = Report::writeOutputs(folder, school, options);
    progress.end();
    if (!error.isEmpty()) {
        say(error);
        return NotWritten;
    }
    return Written;
}

// What was written, and the classes whose sociometry wants their lists.
void tellWritten(const Report::ReportCommandLine &line, const Report::School &school)
{
    std::printf("%s\n",
        QStringLiteral("Отчёт записан в «%1»: файлов %2, классов %3, записей %4, проблем %5.")
            .arg(QDir::toNativeSeparators(line.out))
            .arg(school.files.size())
            .arg(school.classes.size())
            .arg(school.pupils())
            .arg(school.problems.size())
            .toUtf8()
            .constData());
    QStringList unlisted;
    for (const Report::ClassSummary &c : school.classes) {
        using State = Report::ClassSociometry::State;
        if ((c.sociometry.state == State::NoList || c.sociometry.state == State::FromRecords) && c.hasClassmates)
            unlisted << c.name;
    }
    if (!unlisted.isEmpty())
        std::printf("%s\n",
            QStringLiteral("Без списка класса: %1 (%2). Их социометрия неполна или её нет: положите списки рядом с "
                           "файлами результатов или укажите их папку ключом --lists и постройте отчёт заново.")
                .arg(unlisted.size())
                .arg(unlisted.join(QStringLiteral(", ")))
                .toUtf8()
                .constData());
}

} // namespace

namespace Report
{

int runProgram(int argc, char **argv)
{
    Os::useUtf8Console();
    QCoreApplication app(argc, argv);
    const Report::ReportCommandLine line = Report::ReportCommandLine::parse(Os::arguments(argc, argv));
    switch (line.action) {
    case Report::ReportCommandLine::Action::Help:
        std::fputs(Report::ReportCommandLine::usage().toUtf8().constData(), stdout);
        return Written;
    case Report::ReportCommandLine::Action::Fail:
        say(line.error);
        if (line.withUsage)
            std::fputs(Report::ReportCommandLine::usage().toUtf8().constData(), stderr);
        return BadCommandLine;
    case Report::ReportCommandLine::Action::Run:
        break;
    }
    Surveys files;
    if (const int failed = findFiles(line, files); failed != Written)
        return failed;
    Progress progress;
    Summary summary;
    summarise(line, files, progress, summary);
    if (const int failed = writeOutputs(line, summary, progress); failed != Written)
        return failed;
    tellWritten(line, summary.school);
    // The report tells of minors: a folder other logins may read is named last, with what to do.
    if (const Os::Result<bool> others = Os::othersMayRead(Os::nativePath(line.out)); others.ok() && others.value)
        std::printf("%s\n",
            QStringLiteral(
                "Внимание: папку отчёта «%1» могут читать другие пользователи этого компьютера, а в отчёте — "
                "данные учеников. Перенесите отчёт в свою папку (например, в «Документы») и удалите его "
                "отсюда.")
                .arg(QDir::toNativeSeparators(line.out))
                .toUtf8()
                .constData());
    return Written;
}

} // namespace Report
