#include "RecordTable.h"
#include "Writers.h"

#include "subjects/SubjectCatalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <xlsxwriter.h>

namespace Report
{

namespace
{

class Sheet
{
public:
    Sheet(lxw_worksheet *sheet, lxw_format *bold)
        : m_sheet(sheet)
        , m_bold(bold)
    {
    }

    void text(int row, int col, const QString &value, bool bold = false)
    {
        if (value.isEmpty())
            return;
        const QByteArray utf8 = value.toUtf8();
        worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(col), utf8.constData(), bold ? m_bold : nullptr);
    }
    void number(int row, int col, double value)
    {
        if (!std::isnan(value))
            worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(col), value, nullptr);
    }
    void cell(int row, int col, const QString &value, ColumnKind kind)
    {
        bool isNumber = false;
        const int n = kind == ColumnKind::Number ? value.toInt(&isNumber) : 0;
        if (isNumber)
            number(row, col, n);
        else
            text(row, col, value);
    }
    void header(int row, const QStringList &titles)
    {
        for (qsizetype i = 0; i < titles.size(); ++i)
            text(row, int(i), titles[i], true);
    }
    lxw_worksheet *raw() const { return m_sheet; }

private:
    lxw_worksheet *m_sheet;
    lxw_format *m_bold;
};

// A sheet name may not hold []:*?/\ and has at most 31 characters.
QByteArray sheetName(const QString &name)
{
    QString n = name;
    for (QChar &ch : n) {
        if (QStringLiteral("[]:*?/\\").contains(ch))
            ch = QLatin1Char('_');
    }
    return n.left(31).toUtf8();
}

void writeClassSheet(Sheet &s, const ClassSummary &c)
{
    int row = 0;
    s.text(row, 0, QStringLiteral("Класс %1").arg(c.name), true);
    s.text(++row, 0, QStringLiteral("Учеников"));
    s.number(row, 1, double(c.records.size()));
    s.text(++row, 0, QStringLiteral("Медиана времени теста, с"));
    if (c.medianTotal.known) {
        if (c.medianTotal.atLeast)
            s.text(row, 1, QStringLiteral("не меньше %1").arg(c.medianTotal.seconds));
        else
            s.number(row, 1, c.medianTotal.seconds);
    }
    s.text(++row, 0, QStringLiteral("Торопливых записей (меньше %1 с)").arg(HastySeconds));
    s.number(row, 1, double(c.hasty.size()));

    row += 2;
    s.header(row,
        { QStringLiteral("Предмет"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
            QStringLiteral("нет"), QStringLiteral("Не изучают"), QStringLiteral("Средняя оценка"),
            QStringLiteral("Домашняя работа, мин"), QStringLiteral("Отвлечение, мин"), QStringLiteral("Интерес"),
            QStringLiteral("Любимый учитель"), QStringLiteral("Требовательный учитель") });
    for (int i = 0; i < SubjectCount; ++i) {
        const SubjectSummary &subject = c.subjects[size_t(i)];
        ++row;
        s.text(row, 0, QString::fromUtf8(SubjectCatalogue::Subjects[size_t(i)].name));
        for (int g = 0; g < 5; ++g)
            s.number(row, 1 + g, subject.grades[size_t(g)]);
        s.number(row, 6, subject.notStudied);
        s.number(row, 7, subject.meanGrade);
        s.number(row, 8, subject.meanHomework);
        s.number(row, 9, subject.meanDistraction);
        s.number(row, 10, subject.meanInterest);
        s.number(row, 11, c.favourite[size_t(i)]);
        s.number(row, 12, c.demanding[size_t(i)]);
    }
    row += 2;
    s.header(row, { QStringLiteral("Дополнительное занятие"), QStringLiteral("Средний интерес") });
    for (int i = 0; i < ExtraCount; ++i) {
        s.text(++row, 0, QString::fromUtf8(ExtraNames[size_t(i)]));
        s.number(row, 1, c.extraInterest[size_t(i)]);
    }
    worksheet_set_column(s.raw(), 0, 0, 30, nullptr);
    worksheet_set_column(s.raw(), 1, 12, 12, nullptr);
}

QString causeOf(lxw_error err)
{
    switch (err) {
    case LXW_ERROR_CREATING_XLSX_FILE:
        return QStringLiteral("файл не создаётся: нет прав на запись в папку или её нет");
    case LXW_ERROR_CREATING_TMPFILE:
        return QStringLiteral("не удалось создать временный файл в папке временных файлов (TMPDIR)");
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("не хватило памяти");
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return QStringLiteral("ошибка записи на диск (возможно, диск переполнен)");
    default:
        return QStringLiteral("ошибка библиотеки libxlsxwriter (%1)").arg(QString::fromUtf8(lxw_strerror(err)));
    }
}

QString failure(const QString &path, const QString &cause)
{
    return QStringLiteral("Не удалось записать книгу Excel «%1»: %2. Проверьте, что папка доступна для записи, файл "
                          "не открыт в другой программе и на диске есть место, или укажите другую папку ключом -o.")
        .arg(path, cause);
}

} // namespace

QString writeXlsx(const School &school, const QString &path, const WriteOptions &options)
{
    // The book is written beside its place and put there only once it is whole.
    const QString temp = path + QStringLiteral(".tmp");
    const QByteArray tempName = QFile::encodeName(temp);
    // Row by row, so that a school of any size needs little memory.
    lxw_workbook_options bookOptions {};
    bookOptions.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(tempName.constData(), &bookOptions);
    if (!book)
        return failure(path, QStringLiteral("не удалось начать книгу"));
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);

    const QByteArray recordsName = QByteArrayLiteral("Записи");
    Sheet records(workbook_add_worksheet(book, recordsName.constData()), bold);
    const QStringList columns = recordColumns();
    records.header(0, columns);
    worksheet_freeze_panes(records.raw(), 1, 0);
    worksheet_set_column(records.raw(), 0, 0, 16, nullptr);
    int row = 0;
    forEachRecordRow(school, options.noNames, [&](const QStringList &cells) {
        ++row;
        for (qsizetype i = 0; i < cells.size(); ++i)
            records.cell(row, int(i), cells[i], columnKind(int(i), options.noNames));
    });

    for (const ClassSummary &c : school.classes) {
        Sheet sheet(workbook_add_worksheet(book, sheetName(c.name).constData()), bold);
        writeClassSheet(sheet, c);
    }
    if (!school.problems.empty()) {
        const QByteArray problemsName = QByteArrayLiteral("Проблемы");
        Sheet problems(workbook_add_worksheet(book, problemsName.constData()), bold);
        problems.header(0, { QStringLiteral("Файл"), QStringLiteral("Строка"), QStringLiteral("Причина") });
        int r = 0;
        for (const Problem &p : school.problems) {
            problems.text(++r, 0, p.file);
            if (p.line > 0)
                problems.number(r, 1, p.line);
            problems.text(r, 2, options.noNames ? causeWithoutExcerpts(p.cause) : p.cause);
        }
        worksheet_set_column(problems.raw(), 0, 0, 24, nullptr);
        worksheet_set_column(problems.raw(), 2, 2, 100, nullptr);
    }

    const lxw_error err = workbook_close(book);
    if (err != LXW_NO_ERROR) {
        QFile::remove(temp);
        return failure(path, causeOf(err));
    }
    QFile::remove(path);
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        return failure(path, QStringLiteral("готовую книгу не удалось поставить на место"));
    }
    return {};
}

} // namespace Report
