#pragma once

#include "report/Dynamics.h"
#include "report/OutputFolder.h"
#include "report/School.h"
#include "report/TeacherTable.h"

#include <functional>

// The three outputs of the report.
namespace Report
{

struct WriteOptions {
    bool noNames = false; // names replaced by their numbers within the class
    bool noTeacherNames = false; // teachers as «Учитель 1», «Учитель 2» …
    // The teachers by name, when the school keeps a table of them.
    const Teachers *teachers = nullptr;
    // Rows of records a sheet holds before they go on in "Записи 2": a sheet's limit less its header.
    int rowsPerSheet = 1048575;
    // Told how many sociograms of how many are drawn, for a progress line.
    std::function<void(int done, int total)> progress;
    // Asked before each output and each class's part of the page: true stops the writing,
    // and nothing is put in place.
    std::function<bool()> stopped;
    // This survey beside an earlier one, when one was given.
    const Dynamics *dynamics = nullptr;
    // The classes the report is for, as it names them, when it is for some classes only (the
    // school is cut down to them, see ClassFilter.h); empty for the whole school.
    QStringList classes;
};

// Each returns an empty string on success, otherwise the cause of the failure
// in Russian, for the output's message.

// results.csv: UTF-8 with a byte order mark, ';' separated, CR LF, a header row;
// a row for each record of the school's classes (of the classes chosen alone).
QString writeCsv(const School &school, QIODevice &out, const WriteOptions &options);
// results.xlsx: the sheets "Записи" (going on in "Записи 2" and on beyond
// rowsPerSheet), "Предметы", "Классы", "Социометрия", "Группы", with an
// earlier survey "Динамика" and "Динамика классов", with a table of the
// teachers "Учителя" (see TeacherTable.h), then a sheet per class,
// each followed by its sociomatrix "Матрица <class>" when its pupils chose
// classmates, and "Проблемы" when there are any. The library makes the file at
// path itself, and its temporary files in the same folder; on a failure a part
// of the book may be left at path. For some classes only, every sheet holds the
// rows of those classes alone: the tables across classes ("Предметы", "Классы",
// "Социометрия", "Группы", "Динамика", "Динамика классов") compare only them,
// and the other classes' sheets are not there.
QString writeXlsx(const School &school, const QString &path, const WriteOptions &options);
// index.html: one self-contained printable page with the summaries and sociograms.
// For some classes only, the page is named after them and leaves out the school
// as a whole (its figures, the tables across classes, the matching of the
// earlier survey's classes): only the chapters of those classes and the problems.
QString writeHtml(const School &school, QIODevice &out, const WriteOptions &options);

// The outputs, in the order they are written.
inline constexpr Output Csv { "results.csv",
    "Не удалось записать таблицу «%1»: %2. Проверьте, что папка доступна для записи и на диске есть место, или "
    "укажите другую папку %3." };
inline constexpr Output Xlsx { "results.xlsx",
    "Не удалось записать книгу Excel «%1»: %2. Проверьте, что папка доступна для записи, файл не открыт в другой "
    "программе и на диске есть место, или укажите другую папку %3." };
inline constexpr Output Html { "index.html",
    "Не удалось записать страницу отчёта «%1»: %2. Проверьте, что папка доступна для записи и на диске есть место, "
    "или укажите другую папку %3." };

// Writes the three outputs into the open folder in their order and commits
// them; written is told after each output is written, the last after the commit.
// Stopped by options.stopped, it commits nothing and returns a message saying so.
QString writeOutputs(OutputFolder &folder, const School &school, const WriteOptions &options,
    const std::function<void(const Output &)> &written = {});

} // namespace Report
