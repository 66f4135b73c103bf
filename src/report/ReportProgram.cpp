// The report program: reads every results file under the folders it is given
// and writes the school's report, index.html, results.xlsx and results.csv: its
// command line (ReportCommandLine) made a run (ReportRun), with a progress line.
#include "ReportProgram.h"

#include "os/FileSystem.h"
#include "report/OutputFolder.h"
#include "report/ReportCommandLine.h"
#include "report/ReportRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

namespace
{

enum ExitCode { Written = 0, BadCommandLine = 2 };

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

// Folders this large get a progress line, and pages of this many sociograms.
constexpr int ManyFiles = 200;
constexpr int ManySociograms = 40;

void showProgress(Progress &progress, Report::ReportRun::Stage stage, int done, int total)
{
    using Stage = Report::ReportRun::Stage;
    switch (stage) {
    case Stage::Reading:
        if (total >= ManyFiles)
            progress.show(QStringLiteral("Прочитано файлов"), done, total);
        break;
    case Stage::ReadingEarlier:
        if (total >= ManyFiles)
            progress.show(QStringLiteral("Прочитано файлов прошлого опроса"), done, total);
        break;
    case Stage::Drawing:
        if (total >= ManySociograms)
            progress.show(QStringLiteral("Нарисовано социограмм"), done, total);
        break;
    }
}

// What was written, and the classes whose sociometry wants their lists.
void tellWritten(const Report::ReportRequest &line, const Report::School &school)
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
    Report::ReportRun run(line);
    Progress progress;
    run.progress
        = [&](Report::ReportRun::Stage stage, int done, int total) { showProgress(progress, stage, done, total); };
    run.waiting = [&] {
        say(QStringLiteral("В папку отчёта «%1» сейчас пишет другой отчёт; этот подождёт, пока тот закончит (не дольше "
                           "%2 минут).")
                .arg(QDir::toNativeSeparators(line.out))
                .arg(Report::OutputFolder::LockWaitMs / 60000));
    };
    Report::RunResult result = run.read();
    progress.end();
    if (result.ok())
        result = run.write();
    progress.end();
    if (!result.ok()) {
        say(result.message);
        return int(result.end);
    }
    tellWritten(line, run.school());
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
