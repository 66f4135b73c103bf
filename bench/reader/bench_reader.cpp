// Loads the 40-row class list workbook many times with our reader, then has
// Debian's python3-xlrd load the same file in the same run, and prints both.
//   bench_reader [loads] [workbook]
#include "classlist/ClassListReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <cstdio>

static const char xlrdTimer[] = R"(
import sys, time, xlrd
path, loads = sys.argv[1], int(sys.argv[2])
def load():
    book = xlrd.open_workbook(path)
    sheet = next((s for s in book.sheets() if s.sheet_selected), book.sheet_by_index(0))
    return [sheet.cell_value(r, 0) for r in range(sheet.nrows)]
assert len(load()) == 40
best = None
for _ in range(5):
    start = time.perf_counter()
    for _ in range(loads):
        load()
    t = (time.perf_counter() - start) / loads * 1e6
    best = t if best is None else min(best, t)
print(best)
)";

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int loads = argc > 1 ? qMax(1, atoi(argv[1])) : 1000;
    QString path
        = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(ANKETA_TEST_DATA "/classlist/long40.xls");

    ClassListReader::Result first = ClassListReader::read(path); // warm-up
    if (!first.ok || first.list.rowCount() != 40) {
        std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(path), qPrintable(first.error));
        return 1;
    }
    // Best of five rounds on each side: the machine is shared.
    double ours = 0;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        int rows = 0;
        for (int i = 0; i < loads; ++i)
            rows += ClassListReader::read(path).list.rowCount();
        double perLoad = double(timer.nsecsElapsed()) / 1000.0 / loads;
        if (rows != 40 * loads)
            return 1;
        ours = round == 0 ? perLoad : qMin(ours, perLoad);
    }

    QString python = QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
    QProcess xlrd;
    xlrd.start(python, { "-c", QString::fromLatin1(xlrdTimer), path, QString::number(qMax(1, loads / 5)) });
    double theirs = 0;
    if (!xlrd.waitForFinished(600000) || xlrd.exitCode() != 0
        || (theirs = xlrd.readAllStandardOutput().trimmed().toDouble()) <= 0) {
        std::fprintf(stderr, "python3-xlrd did not run: %s\n", xlrd.readAllStandardError().constData());
        return 1;
    }
    std::printf("%-28s %12s   (best of 5 rounds)\n", "40-row workbook, per load", "microseconds");
    std::printf("%-28s %12.1f\n", "ClassListReader::read", ours);
    std::printf("%-28s %12.1f\n", "python3-xlrd", theirs);
    std::printf("%-28s %12.1f  (target: at least 10)\n", "xlrd / ClassListReader", theirs / ours);
    return 0;
}
