// The report built through its window beside the console program on the same
// files: a folder of 4,000 results files of 25 records, and a school of 30
// classes of 30 pupils with lists; the window from the moment it is made with
// the folder until the report is written (the classes found, «Построить
// отчёт» pressed), the console program from its start to its end. Best of
// three each, printed with their ratio (target: at most 1).
//   bench_report_window [files] [records per file]
#include "RandomSchool.h"
#include "report/pages/ReportWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

namespace
{

double seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

double console(const QString &folder, const QString &out)
{
    QElapsedTimer t;
    t.start();
    QProcess report;
    report.start(QStringLiteral(ANKETA_REPORT), { folder, QStringLiteral("-o"), out });
    if (!report.waitForFinished(-1) || report.exitCode() != 0)
        std::fprintf(stderr, "anketa-report failed: %s\n", report.readAllStandardError().constData());
    return seconds(t);
}

// Runs the event loop until the button is enabled and shown.
void waitFor(QPushButton *button)
{
    while (!(button->isEnabled() && button->isVisible()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

double window(const QString &folder, const QString &documents)
{
    QElapsedTimer t;
    t.start();
    Report::ReportWindow::Setup setup;
    setup.surveyFolder = folder;
    setup.documents = documents;
    Report::ReportWindow w(setup);
    w.show();
    auto *build = w.findChild<QPushButton *>(QStringLiteral("buildReport"));
    waitFor(build);
    build->click();
    waitFor(w.findChild<QPushButton *>(QStringLiteral("openReport")));
    return seconds(t);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int files = argc > 1 ? qMax(1, atoi(argv[1])) : 4000;
    const int perFile = argc > 2 ? qMax(1, atoi(argv[2])) : 25;
    QRandomGenerator rng(11);
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big")), school30 = dir.filePath(QStringLiteral("school"));
    QDir().mkpath(big);
    QDir().mkpath(school30);
    if (!writeManyFiles(big, files, perFile, rng).isEmpty() || !writeSchool30(school30, rng)) {
        std::fprintf(stderr, "cannot write the files in %s\n", qPrintable(dir.path()));
        return 1;
    }
    for (const auto &[name, folder] : { std::pair { "many files", big }, std::pair { "30 classes", school30 } }) {
        double ours = 1e9, theirs = 1e9;
        for (int round = 0; round < 3; ++round) {
            theirs = std::min(theirs, console(folder, dir.filePath(QStringLiteral("console"))));
            ours = std::min(ours, window(folder, dir.filePath(QStringLiteral("documents"))));
        }
        std::printf("%s: console anketa-report %.3f s, the window %.3f s; ratio window / console %.2f (target at most "
                    "1)\n",
            name, theirs, ours, ours / theirs);
    }
    return 0;
}
