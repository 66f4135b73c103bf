#include "RecordTable.h"
#include "Writers.h"

#include <QIODevice>

namespace Report
{

namespace
{

// A text a spreadsheet would take for a formula (a file or surname typed as "=HYPERLINK(...)") is
// written with a leading apostrophe, which shows it as the text it is; numbers stay as they are.
bool looksLikeFormula(const QString &cell)
{
    if (cell.isEmpty() || !QStringLiteral("=+-@\t\r").contains(cell.front()))
        return false;
    bool number = false;
    cell.toLongLong(&number);
    return !number;
}

void appendCell(QByteArray &out, const QString &cell)
{
    QByteArray bytes = looksLikeFormula(cell) ? QByteArray("'") + cell.toUtf8() : cell.toUtf8();
    if (bytes.contains(';') || bytes.contains('"') || bytes.contains('\r') || bytes.contains('\n')) {
        bytes.replace('"', "\"\"");
        bytes = '"' + bytes + '"';
    }
    out += bytes;
}

void appendRow(QByteArray &out, const QStringList &row)
{
    for (qsizetype i = 0; i < row.size(); ++i) {
        if (i)
            out += ';';
        appendCell(out, row[i]);
    }
    out += "\r\n";
}

} // namespace

QString writeCsv(const School &school, QIODevice &out, const WriteOptions &options)
{
    QByteArray bytes("\xEF\xBB\xBF");
    appendRow(bytes, recordColumns(Table::Csv));
    bool ok = true;
    forEachRecordRow(school, Table::Csv, options.noNames, [&](const QStringList &row) {
        appendRow(bytes, row);
        if (bytes.size() > (1 << 20)) {
            ok = ok && out.write(bytes) == bytes.size();
            bytes.clear();
        }
    });
    ok = ok && out.write(bytes) == bytes.size();
    return ok ? QString() : out.errorString();
}

} // namespace Report
