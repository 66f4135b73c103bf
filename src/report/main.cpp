// anketa-report FOLDER... [-o OUT] [--lists FOLDER]... [--no-names]
// Reads every results file under the folders and writes the school's report:
// index.html, results.xlsx and results.csv.
#include "os/FileSystem.h"
#include "report/OutputFolder.h"
#include "report/School.h"
#include "report/Writers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <map>

namespace
{

enum ExitCode { Written = 0, NothingToRead = 1, BadCommandLine = 2, NotWritten = 3 };

const char Usage[] = "Использование: anketa-report ПАПКА... [-o ПАПКА_ОТЧЁТА] [--lists ПАПКА]... [--no-names] "
                     "[--with-hasty] [--earlier ПАПКА]...\n"
                     "Читает все файлы результатов анкеты (*.14c) в папках и их подпапках (или файлы, указанные\n"
                     "вместо папок) и пишет в папку отчёта\n"
                     "(по умолчанию ./отчёт) index.html, results.xlsx и results.csv. Список класса (9Б.xls, .xlsx,\n"
                     ".ods или .csv) ищется в папке файла результатов и в папках выше неё до указанной.\n"
                     "  -o ПАПКА        куда записать отчёт\n"
                     "  --lists ПАПКА   где ещё искать списки классов (ключ можно повторить)\n"
                     "  --no-names      заменить учеников их номерами по списку класса\n"
                     "  --with-hasty    учитывать в средних и торопливые записи (тест быстрее 2 минут)\n"
                     "  --earlier ПАПКА файлы прошлого опроса: отчёт покажет изменения (ключ можно повторить)\n";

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
        const QFileInfo info(f);
        if (info.isDir()) {
            ++i;
            continue;
        }
        if (info.exists() && Report::isResultsFileName(Os::nativePath(info.fileName()))) {
            given.push_back(Report::givenResultsFile(f));
            folders.removeAt(i);
            continue;
        }
        if (info.exists())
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

} // namespace

int main(int argc, char **argv)
{
    Os::useUtf8Console();
    QCoreApplication app(argc, argv);
    QStringList folders;
    QStringList lists;
    QStringList earlier; // an earlier survey's folders
    QString out = QStringLiteral("отчёт");
    bool noNames = false;
    bool withHasty = false;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(Usage, stdout);
            return Written;
        } else if (a == QLatin1String("--no-names")) {
            noNames = true;
        } else if (a == QLatin1String("--with-hasty")) {
            withHasty = true;
        } else if (a == QLatin1String("--earlier")) {
            if (i + 1 >= args.size()) {
                say(QStringLiteral("После --earlier укажите папку с файлами результатов прошлого опроса."));
                std::fputs(Usage, stderr);
                return BadCommandLine;
            }
            earlier << args[++i];
        } else if (a == QLatin1String("-o")) {
            if (i + 1 >= args.size()) {
                say(QStringLiteral("После -o укажите папку, куда записать отчёт."));
                std::fputs(Usage, stderr);
                return BadCommandLine;
            }
            out = args[++i];
        } else if (a == QLatin1String("--lists")) {
            if (i + 1 >= args.size()) {
                say(QStringLiteral("После --lists укажите папку со списками классов."));
                std::fputs(Usage, stderr);
                return BadCommandLine;
            }
            lists << args[++i];
            if (!QFileInfo(lists.back()).isDir()) {
                say(QStringLiteral("Папка списков классов «%1» не найдена. Укажите папку, в которой лежат списки "
                                   "(9Б.xls и другие).")
                        .arg(lists.back()));
                return BadCommandLine;
            }
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            say(QStringLiteral("Неизвестный ключ «%1».").arg(a));
            std::fputs(Usage, stderr);
            return BadCommandLine;
        } else {
            folders << a;
        }
    }
    if (folders.isEmpty()) {
        say(QStringLiteral("Не указана папка с файлами результатов."));
        std::fputs(Usage, stderr);
        return BadCommandLine;
    }
    int failed = Written;
    std::vector<Report::FoundFile> found = gather(folders, QString(), failed);
    if (failed != Written)
        return failed;
    std::vector<Report::FoundFile> foundEarlier;
    bool sameSurvey = false;
    if (!earlier.isEmpty()) {
        foundEarlier = gather(earlier, QStringLiteral("прошлого опроса "), failed);
        if (failed != Written)
            return failed;
        // The same files twice compare a survey with itself; files in both, with others beside
        // them, would count one survey's pupils in the other.
        // A file is known by its device and file number, whatever path led to it.
        using Identity = std::pair<quint64, quint64>;
        auto identities = [](const std::vector<Report::FoundFile> &files) {
            std::map<Identity, QString> known;
            for (const Report::FoundFile &f : files) {
                if (const Os::Result<Os::Info> i = Os::info(f.native); i.ok() && i.value.kind != Os::Kind::Missing)
                    known.emplace(Identity { i.value.device, i.value.file }, f.path);
            }
            return known;
        };
        const std::map<Identity, QString> now = identities(found), then = identities(foundEarlier);
        sameSurvey = !now.empty() && now.size() == then.size()
            && std::equal(
                now.begin(), now.end(), then.begin(), [](const auto &a, const auto &b) { return a.first == b.first; });
        const auto shared = std::find_if(then.begin(), then.end(), [&](const auto &f) { return now.count(f.first); });
        if (!sameSurvey && shared != then.end()) {
            say(QStringLiteral("Файл «%1» попал и в этот опрос, и в прошлый: папки опросов пересекаются. Укажите после "
                               "--earlier папку, которая не лежит в папке этого опроса и не содержит её.")
                    .arg(QDir::toNativeSeparators(shared->second)));
            return BadCommandLine;
        }
    }

    Progress progress;
    const bool many = found.size() >= ManyFiles;
    const Report::School school = Report::readSchool(
        found,
        [&](int done, int total) {
            if (many)
                progress.show(QStringLiteral("Прочитано файлов"), done, total);
        },
        lists, withHasty);
    progress.end();
    Report::School earlierSchool;
    Report::Dynamics dynamics;
    if (!foundEarlier.empty()) {
        earlierSchool = Report::readSchool(
            foundEarlier,
            [&](int done, int total) {
                if (foundEarlier.size() >= ManyFiles)
                    progress.show(QStringLiteral("Прочитано файлов прошлого опроса"), done, total);
            },
            lists, withHasty, true);
        progress.end();
        dynamics = Report::compareSurveys(school, earlierSchool);
        dynamics.sameFiles = sameSurvey;
    }

    // Written in a private folder inside the report folder and put in place together at the end.
    Report::OutputFolder folder;
    QString error = folder.open(out, [&] {
        say(QStringLiteral("В папку отчёта «%1» сейчас пишет другой отчёт; этот подождёт, пока тот закончит (не дольше "
                           "%2 минут).")
                .arg(QDir::toNativeSeparators(out))
                .arg(Report::OutputFolder::LockWaitMs / 60000));
    });
    if (!error.isEmpty()) {
        say(error);
        return NotWritten;
    }
    Report::WriteOptions options;
    options.noNames = noNames;
    if (!foundEarlier.empty())
        options.dynamics = &dynamics;
    options.progress = [&](int done, int total) {
        if (total >= 40)
            progress.show(QStringLiteral("Нарисовано социограмм"), done, total);
    };
    error = folder.write(Report::Csv, [&](QIODevice &out) { return Report::writeCsv(school, out, options); });
    if (error.isEmpty())
        error = folder.writeFile(
            Report::Xlsx, [&](const QString &path) { return Report::writeXlsx(school, path, options); });
    if (error.isEmpty())
        error = folder.write(Report::Html, [&](QIODevice &out) { return Report::writeHtml(school, out, options); });
    if (error.isEmpty())
        error = folder.commit();
    progress.end();
    if (!error.isEmpty()) {
        say(error);
        return NotWritten;
    }
    std::printf("%s\n",
        QStringLiteral("Отчёт записан в «%1»: файлов %2, классов %3, записей %4, проблем %5.")
            .arg(QDir::toNativeSeparators(out))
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
    return Written;
}
