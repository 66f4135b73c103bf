#pragma once

#include "report/School.h"

#include <QStringList>

// The records as a table of texts, one row per record: what results.csv and
// the sheet "Записи" hold.
namespace Report
{

// results.csv keeps the columns it always had; the sheet "Записи" names the
// class as the school writes it ("9Б") in a column of its own, leaves empty
// the cells of a subject the class does not study and names the classmate
// columns by their question ("Парта 1").
enum class Table { Csv, Workbook };

QStringList recordColumns(Table table);

// Kinds of column, so that a spreadsheet can keep numbers as numbers.
enum class ColumnKind { Text, Number };
ColumnKind columnKind(Table table, int column, bool noNames);

// The record's field texts without their padding; sex as М/Ж, teachers as
// subject names, a missing seconds field empty, names as numbers when withheld.
QStringList recordRow(Table table, const ClassSummary &summary, const RecordRef &ref, bool noNames);

// Every row of the school in class order (class number, stream), each class's
// records in reading order: folders as given, files by path, records by line.
template <typename Fn> void forEachRecordRow(const School &school, Table table, bool noNames, Fn &&fn)
{
    for (const ClassSummary &c : school.classes) {
        for (const RecordRef &ref : c.records)
            fn(recordRow(table, c, ref, noNames));
    }
}

} // namespace Report
