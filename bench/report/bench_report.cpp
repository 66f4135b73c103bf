// Reading and summarising 100,000 records in 4,000 results files, beside
// pandas (read_fwf and the same per-class means) on the same files and beside
// one raw pass over them (open, read, find the line ends); then a
// whole report of a school of 30 classes of 30 pupils, beside Graphviz alone
// laying out its 150 sociograms (four questions and all four together).
//   bench_report [files] [records per file] [folder to keep the school's report in]
#include "GraphvizSociogram.h"
#include "RandomSchool.h"
#include "codec/Cp1251.h"
#include "report/Dynamics.h"
#include "report/OutputFolder.h"
#include "report/School.h"
#include "report/Writers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <array>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

Report::School readSchool(const QString &folder)
{
    return Report::readSchool(Report::findResultsFiles(QStringList { folder }));
}

double seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// The least any reader of the files must do: open each, read it whole and
// find its line ends. Gives the lines found.
qint64 rawPass(const QString &folder, const QStringList &names)
{
    qint64 lines = 0;
    QByteArray buffer;
    for (const QString &name : names) {
        const int fd = ::open(QFile::encodeName(QDir(folder).filePath(name)).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {
        };
        if (::fstat(fd, &st) == 0) {
            buffer.resize(qsizetype(st.st_size));
            const ssize_t got = ::read(fd, buffer.data(), size_t(buffer.size()));
            const char *p = buffer.constData(), *end = p + std::max<ssize_t>(got, 0);
            while ((p = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p))))) {
                ++lines;
                ++p;
            }
        }
        ::close(fd);
    }
    return lines;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int files = argc > 1 ? qMax(1, atoi(argv[1])) : 4000;
    const int perFile = argc > 2 ? qMax(1, atoi(argv[2])) : 25;
    QRandomGenerator rng(11);
    QTemporaryDir dir;

    // 1. Many files, no class lists.
    const QString big = dir.filePath(QStringLiteral("big"));
    QDir().mkpath(big);
    if (const QString failed = writeManyFiles(big, files, perFile, rng); !failed.isEmpty()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(failed));
        return 1;
    }
    QElapsedTimer t;
    t.start();
    Report::School school;
    // Found as the program finds them.
    const std::vector<Report::FoundFile> found = Report::findResultsFiles(QStringList { big });
    const double finding = seconds(t);
    QStringList names;
    for (const Report::FoundFile &f : found)
        names << f.shownName;
    // The raw pass, best of three: the machine is shared.
    double raw = 1e9;
    qint64 rawLines = 0;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer r;
        r.start();
        rawLines = rawPass(big, names);
        raw = std::min(raw, seconds(r));
    }
    // The first round is what a report run does; the best of three rounds is
    // measured as the raw pass is.
    double reading = 0, readAndSummarised = 0, bestReading = 1e9, best = 1e9;
    for (int round = 0; round < 3; ++round) {
        Report::School again;
        Report::School &s = round == 0 ? school : again;
        t.restart();
        for (const Report::FoundFile &file : found) {
            if (auto data = Report::readResultsFile(file, s.problems))
                s.files.push_back(std::move(*data));
        }
        const double read = seconds(t);
        Report::summariseSchool(s);
        const double all = seconds(t);
        if (round == 0) {
            reading = read;
            readAndSummarised = all;
        }
        if (all < best) {
            best = all;
            bestReading = read;
        }
    }
    const double ours = finding + readAndSummarised;
    std::printf("finding %.3f s, reading %.3f s, summarising %.3f s (best of three: reading %.3f s, summarising "
                "%.3f s)\n",
        finding, reading, readAndSummarised - reading, bestReading, best - bestReading);
    std::printf("read and summarised %d records in %zu files, %zu classes, %zu problems: %.3f s\n", school.pupils(),
        school.files.size(), school.classes.size(), school.problems.size(), ours);

    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), { QStringLiteral("/usr/bin") });
    if (python.isEmpty())
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    QProcess pandas;
    t.restart();
    pandas.start(python, { QStringLiteral(PANDAS_SCRIPT), big });
    pandas.waitForFinished(-1);
    const double theirs = seconds(t);
    if (pandas.exitCode() != 0) {
        std::printf("pandas: failed (apt-get install python3-pandas): %s\n", pandas.readAllStandardError().constData());
    } else {
        std::printf("pandas read_fwf and the same means (%s): %.3f s\n",
            pandas.readAllStandardOutput().trimmed().replace('\n', ' ').constData(), theirs);
        std::printf("ratio pandas / report reader: %.1fx (target at least 10x)\n", theirs / ours);
    }
    std::printf("one raw pass (open, read, find the line ends of %lld lines), best of three: %.3f s; ratio reading and "
                "summarising / raw pass: %.1fx best of three, %.1fx first round (target at most 3x)\n",
        static_cast<long long>(rawLines), raw, best / raw, readAndSummarised / raw);

    // 2. A school of 30 classes of 30 pupils with class lists.
    const QString school30 = dir.filePath(QStringLiteral("school"));
    QDir().mkpath(school30);
    if (!writeSchool30(school30, rng))
        return 1;
    const QString out = argc > 3 ? QString::fromLocal8Bit(argv[3]) : dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    // Graphviz alone: the school's 120 graphs, built beforehand, laid out. A
    // first drawing loads the plugins and fonts, for both sides alike. Best of
    // three rounds on each side: the machine is shared.
    const Report::School s = readSchool(school30);
    Report::SociogramDrawer drawer;
    {
        void *warm = drawer.graph(s.classes.front().sociometry, 0);
        drawer.layout(warm);
        drawer.render(warm);
        drawer.release(warm);
    }
    double layout = 1e9, render = 1e9, whole = 1e9;
    size_t graphCount = 0;
    for (int round = 0; round < 3; ++round) {
        std::vector<void *> graphs;
        for (const Report::ClassSummary &c : s.classes) {
            for (int q = -1; q < Report::QuestionCount; ++q)
                graphs.push_back(drawer.graph(c.sociometry, q));
        }
        graphCount = graphs.size();
        t.restart();
        for (void *g : graphs)
            drawer.layout(g);
        layout = std::min(layout, seconds(t));
        t.restart();
        for (void *g : graphs)
            drawer.render(g);
        render = std::min(render, seconds(t));
        for (void *g : graphs)
            drawer.release(g);
    }
    std::printf(
        "Graphviz alone, layout of %zu graphs: %.3f s (and their SVG rendering: %.3f s)\n", graphCount, layout, render);

    // The whole report, from reading the files to the last output.
    std::array<double, 4> parts { 1e9, 1e9, 1e9, 1e9 }; // reading, CSV, workbook, page
    for (int round = 0; round < 3; ++round) {
        t.restart();
        const Report::School again = readSchool(school30);
        const double read = seconds(t);
        Report::WriteOptions options;
        Report::OutputFolder folder;
        QString error = folder.open(out);
        double csv = 0, xlsx = 0;
        if (error.isEmpty())
            error = Report::writeOutputs(folder, again, options, [&](const Report::Output &written) {
                if (&written == &Report::Csv)
                    csv = seconds(t);
                else if (&written == &Report::Xlsx)
                    xlsx = seconds(t);
            });
        const double all = seconds(t);
        if (all < whole) {
            whole = all;
            parts = { read, csv - read, xlsx - csv, all - xlsx };
        }
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    std::printf(
        "whole report of %zu classes, %d pupils (150 target sociograms, 30 summaries, groups, cards, workbook, CSV): "
        "%.3f s (reading %.3f, CSV "
        "%.3f, workbook %.3f, page %.3f)\n",
        s.classes.size(), s.pupils(), whole, parts[0], parts[1], parts[2], parts[3]);
    std::printf("ratio whole report / Graphviz layout: %.2fx (target at most 2x); / layout and rendering: %.2fx\n",
        whole / layout, whole / (layout + render));

    // The same school beside itself as an earlier survey: both read, compared, and every output.
    double both = 1e9;
    for (int round = 0; round < 3; ++round) {
        t.restart();
        const Report::School now = readSchool(school30), then = readSchool(school30);
        const Report::Dynamics dynamics = Report::compareSurveys(now, then);
        Report::WriteOptions options;
        options.dynamics = &dynamics;
        Report::OutputFolder folder;
        QString error = folder.open(out);
        if (error.isEmpty())
            error = Report::writeOutputs(folder, now, options);
        both = std::min(both, seconds(t));
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    std::printf("whole report of two surveys (%zu classes matched): %.3f s; ratio two surveys / one: %.2fx (target at "
                "most 2x)\n",
        s.classes.size(), both, both / whole);
    return 0;
}
