#pragma once

#include "report/Dynamics.h"
#include "report/School.h"

#include <functional>

// The three outputs of the report.
namespace Report
{

struct WriteOptions {
    bool noNames = false; // names replaced by their numbers within the class
    // Rows of records a sheet holds before they go on in "Записи 2": a sheet's limit less its header.
    int rowsPerSheet = 1048575;
    // Told how many sociograms of how many are drawn, for a progress line.
    std::function<void(int done, int total)> progress;
    // This survey beside an earlier one, when one was given.
    const Dynamics *dynamics = nullptr;
};

// Each returns an empty string on success, otherwise a Russian message that
// names the file, the cause and what to do.

// results.csv: UTF-8 with a byte order mark, ';' separated, CR LF, a header row.
QString writeCsv(const School &school, const QString &path, const WriteOptions &options);
// results.xlsx: the sheets "Записи" (going on in "Записи 2" and on beyond
// rowsPerSheet), "Предметы", "Классы", "Социометрия", "Группы", with an
// earlier survey "Динамика" and "Динамика классов", then a sheet per class,
// each followed by its sociomatrix "Матрица <class>" when its pupils chose
// classmates, and "Проблемы" when there are any.
QString writeXlsx(const School &school, const QString &path, const WriteOptions &options);
// index.html: one self-contained printable page with the summaries and sociograms.
QString writeHtml(const School &school, const QString &path, const WriteOptions &options);

} // namespace Report
