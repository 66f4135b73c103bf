#pragma once

#include "ProgramRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

// A school's files for the report tests, and its workbook read back sheet by sheet.

// A results file of these records: the counter line, then the records, CR LF after each.
inline QByteArray resultsFile(const QList<QByteArray> &records)
{
    QByteArray bytes = QByteArray::number(records.size()) + "\r\n";
    for (const QByteArray &r : records)
        bytes += r + "\r\n";
    return bytes;
}

// A class list as a school exports it: UTF-8 text, one name a line.
inline QByteArray listFile(const QStringList &names)
{
    return names.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

// Every sheet of a workbook as rows of cell values, numbers rounded to two places; empty when
// python3-openpyxl is missing.
inline QJsonObject workbookSheets(const QString &path)
{
    static const char reader[] = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
out = {}
for sheet in book.worksheets:
    out[sheet.title] = [[round(v, 2) if isinstance(v, float) else v for v in row]
                        for row in sheet.iter_rows(values_only=True)]
print(json.dumps(out, ensure_ascii=False))
)";
    if (pythonWithOpenpyxl().isEmpty())
        return {};
    return QJsonDocument::fromJson(runPython(reader, { path })).object();
}

// Each sheet's column widths as the book sets them, range by range: "1-2:7 3:28", the first
// column 1, widths in characters as given to the book (it stores them with its padding).
inline QJsonObject workbookWidths(const QString &path)
{
    static const char reader[] = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
out = {}
for sheet in book.worksheets:
    out[sheet.title] = " ".join((f"{d.min}" if d.min == d.max else f"{d.min}-{d.max}") + f":{int(d.width)}"
                                for d in sorted(sheet.column_dimensions.values(), key=lambda d: d.min)
                                if d.customWidth)
print(json.dumps(out, ensure_ascii=False))
)";
    if (pythonWithOpenpyxl().isEmpty())
        return {};
    return QJsonDocument::fromJson(runPython(reader, { path })).object();
}

// Each sheet's frozen corner and filtered range: "D2 A1:R34", "B2" without a filter, "" with neither.
inline QJsonObject workbookFrames(const QString &path)
{
    static const char reader[] = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
out = {}
for sheet in book.worksheets:
    out[sheet.title] = " ".join(x for x in (sheet.freeze_panes, sheet.auto_filter.ref) if x)
print(json.dumps(out, ensure_ascii=False))
)";
    if (pythonWithOpenpyxl().isEmpty())
        return {};
    return QJsonDocument::fromJson(runPython(reader, { path })).object();
}

// A cell's text run by run as the sheet's XML holds it, each run with whether it is bold: [["1", true],
// [", 2", false]]; one run for a cell of plain text, whose format (bold or not) the run takes.
inline QJsonArray cellRuns(const QString &path, const QString &sheet, const QString &cell)
{
    static const char reader[] = R"(
import json, re, sys, zipfile, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
index = book.sheetnames.index(sys.argv[2]) + 1
with zipfile.ZipFile(sys.argv[1]) as z:
    xml = z.read(f"xl/worksheets/sheet{index}.xml").decode("utf-8")
c = re.search(r'<c r="' + sys.argv[3] + r'"[^>]*>(.*?)</c>', xml, re.S)
runs = []
if c:
    for r in re.finditer(r"<r>(.*?)</r>", c.group(1), re.S):
        text = "".join(re.findall(r"<t[^>]*>(.*?)</t>", r.group(1), re.S))
        runs.append([text, "<b/>" in r.group(1)])
    if not runs:
        cell = book[sys.argv[2]][sys.argv[3]]
        runs.append([cell.value, bool(cell.font.b)])
print(json.dumps(runs, ensure_ascii=False))
)";
    if (pythonWithOpenpyxl().isEmpty())
        return {};
    return QJsonDocument::fromJson(runPython(reader, { path, sheet, cell })).array();
}

inline QJsonArray row(std::initializer_list<QJsonValue> cells)
{
    return QJsonArray(cells);
}

inline QString show(const QJsonArray &a)
{
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

inline const QJsonValue None;
