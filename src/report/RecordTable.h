#pragma once

#include "report/School.h"

#include <QStringList>

// The records as a table of texts, one row per record: what results.csv and
// the sheet "Записи" hold.
namespace Report
{

QStringList recordColumns();

// Kinds of column, so that a spreadsheet can keep numbers as numbers.
enum class ColumnKind { Text, Number };
ColumnKind columnKind(int column, bool noNames);

// The record's field texts without their padding; sex as М/Ж, teachers as
// subject names, a missing seconds field empty, names as numbers when withheld.
QStringList recordRow(const ClassSummary &summary, const RecordRef &ref, bool noNames);

// Every row of the school: files in name order, records in file order.
template <typename Fn> void forEachRecordRow(const School &school, bool noNames, Fn &&fn)
{
    std::map<ClassId, const ClassSummary *> byId;
    for (const ClassSummary &c : school.classes)
        byId[c.id] = &c;
    for (const ResultsFileData &f : school.files) {
        const ClassSummary &c = *byId.at(f.classId);
        for (const Record &r : f.records)
            fn(recordRow(c, RecordRef { &f, &r }, noNames));
    }
}

} // namespace Report
