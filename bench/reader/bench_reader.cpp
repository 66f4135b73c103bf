// Per load of a 40-row class list: our reader beside the tools a user would
// pick instead (Debian's python3-xlrd for .xls, python3-openpyxl for .xlsx:
// load, active sheet, first column) and beside the library floor for .xls
// (FreeXL reading the original workbook directly; libgsf opening the
// compound file and walking the workbook stream to the window record that
// names the active sheet).
//   bench_reader [loads]
#include "classlist/ClassListReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <freexl.h>
#include <functional>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>

namespace
{

const QString Xls = QStringLiteral(ANKETA_TEST_DATA "/classlist/long40.xls");
const QString Xlsx = QStringLiteral(ANKETA_TEST_DATA "/classlist/long40.xlsx");

const char pythonTimer[] = R"(
import sys, time
kind, path, loads = sys.argv[1], sys.argv[2], int(sys.argv[3])
if kind == "xlrd":
    import xlrd
    def load():
        book = xlrd.open_workbook(path)
        sheet = next((s for s in book.sheets() if s.sheet_selected), book.sheet_by_index(0))
        return [sheet.cell_value(r, 0) for r in range(sheet.nrows)]
else:
    import openpyxl
    def load():
        # read_only is openpyxl's fast mode; the sheet is parsed as the column is read.
        book = openpyxl.load_workbook(path, read_only=True, data_only=True)
        return [row[0] for row in book.active.iter_rows(max_col=1, values_only=True)]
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

// Best of five rounds, microseconds per call: the machine is shared.
double timeIt(int loads, const std::function<bool()> &load)
{
    double best = 0;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < loads; ++i)
            if (!load())
                return -1;
        double perLoad = double(timer.nsecsElapsed()) / 1000.0 / loads;
        best = round == 0 ? perLoad : qMin(best, perLoad);
    }
    return best;
}

double python(const char *kind, const QString &path, int loads)
{
    QString exe = QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
    QProcess p;
    p.start(exe, { "-c", QString::fromLatin1(pythonTimer), QString::fromLatin1(kind), path, QString::number(loads) });
    double t = 0;
    if (!p.waitForFinished(600000) || p.exitCode() != 0 || (t = p.readAllStandardOutput().trimmed().toDouble()) <= 0) {
        std::fprintf(stderr, "python3 (%s) did not run: %s\n", kind, p.readAllStandardError().constData());
        return -1;
    }
    return t;
}

bool ours(const QString &path)
{
    return ClassListReader::read(path).list.rowCount() == 40;
}

// FreeXL on the original file: open, first sheet, every cell of column A.
bool freexl(const QByteArray &path)
{
    const void *h = nullptr;
    bool ok = freexl_open(path.constData(), &h) == FREEXL_OK && freexl_select_active_worksheet(h, 0) == FREEXL_OK;
    unsigned int rows = 0;
    unsigned short cols = 0;
    ok = ok && freexl_worksheet_dimensions(h, &rows, &cols) == FREEXL_OK && rows == 40;
    FreeXL_CellValue cell;
    for (unsigned int r = 0; ok && r < rows; ++r)
        ok = freexl_get_cell_value(h, r, 0, &cell) == FREEXL_OK;
    if (h)
        freexl_close(h);
    return ok;
}

// libgsf: read the file, open the compound file, read the workbook stream and
// walk its records to WINDOW1.
bool gsfWindow(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = f.readAll();
    GsfInput *in = gsf_input_memory_new(reinterpret_cast<const guint8 *>(bytes.constData()), bytes.size(), FALSE);
    GsfInfile *ole = gsf_infile_msole_new(in, nullptr);
    g_object_unref(in);
    if (!ole)
        return false;
    bool found = false;
    if (GsfInput *book = gsf_infile_child_by_name(ole, "Workbook")) {
        QByteArray s(qsizetype(gsf_input_size(book)), Qt::Uninitialized);
        if (gsf_input_read(book, s.size(), reinterpret_cast<guint8 *>(s.data()))) {
            const auto *d = reinterpret_cast<const uchar *>(s.constData());
            for (qsizetype at = 0; at + 4 <= s.size() && !found; at += 4 + (d[at + 2] | d[at + 3] << 8))
                found = (d[at] | d[at + 1] << 8) == 0x003D;
        }
        g_object_unref(book);
    }
    g_object_unref(ole);
    return found;
}

void row(const char *what, double us, double ourUs, const char *note = "")
{
    if (us < 0)
        std::printf("  %-36s %10s\n", what, "failed");
    else if (ourUs <= 0)
        std::printf("  %-36s %10.1f\n", what, us);
    else
        std::printf("  %-36s %10.1f %9.1fx %s\n", what, us, us / ourUs, note);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int loads = argc > 1 ? qMax(1, atoi(argv[1])) : 2000;
    if (!ours(Xls) || !ours(Xlsx)) {
        std::fprintf(stderr, "cannot read the 40-row lists under %s\n", ANKETA_TEST_DATA);
        return 1;
    }
    QByteArray xlsPath = QFile::encodeName(Xls);
    double xls = timeIt(loads, [] { return ours(Xls); });
    double xlrd = python("xlrd", Xls, qMax(1, loads / 10));
    double fx = timeIt(loads, [&] { return freexl(xlsPath); });
    double gsf = timeIt(loads, [] { return gsfWindow(Xls); });
    double xlsx = timeIt(loads, [] { return ours(Xlsx); });
    double openpyxl = python("openpyxl", Xlsx, qMax(1, loads / 20));

    std::printf("40-row class list, per load      microseconds  (best of 5)  tool / ours\n");
    std::printf(".xls (BIFF8)\n");
    row("ClassListReader::read", xls, 0);
    row("python3-xlrd", xlrd, xls, "(target: at least 15x)");
    row("FreeXL on the workbook (floor)", fx, xls);
    row("libgsf to WINDOW1 (floor)", gsf, xls);
    std::printf(".xlsx\n");
    row("ClassListReader::read", xlsx, 0);
    row("python3-openpyxl (read-only mode)", openpyxl, xlsx, "(target: at least 15x)");
    return 0;
}
