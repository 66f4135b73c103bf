#include "RecordTable.h"
#include "Writers.h"

#include <QSaveFile>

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

QString failure(const QString &path, const QString &cause)
{
    return QStringLiteral("Не удалось записать таблицу «%1»: %2. Проверьте, что папка доступна для записи и на диске "
                          "есть место, или укажите другую папку ключом -o.")
        .arg(path, cause);
}

} // namespace

QString writeCsv(const School &school, const QString &path, const WriteOptions &options)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(path, file.errorString());
    QByteArray out("\xEF\xBB\xBF");
    appendRow(out, recordColumns(Table::Csv));
    bool ok = true;
    forEachRecordRow(school, Table::Csv, options.noNames, [&](const QStringList &row) {
        appendRow(out, row);
        if (out.size() > (1 << 20)) {
            ok = ok && file.write(out) == out.size();
            out.clear();
        }
    });
    ok = ok && file.write(out) == out.size();
    if (!ok || !file.commit())
        return failure(path, file.errorString());
    return {};
}

} // namespace Report
