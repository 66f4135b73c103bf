#include "Columns.h"
#include "RecordTable.h"
#include "SociometryTexts.h"
#include "Writers.h"

#include "SubjectNames.h"
#include "os/LibraryError.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>
#include <xlsxwriter.h>

namespace Report
{

namespace
{

class Sheet
{
public:
    Sheet(lxw_worksheet *sheet, lxw_format *bold, lxw_format *decimals, lxw_format *whole, lxw_format *mutual,
        lxw_error *error)
        : m_sheet(sheet)
        , m_bold(bold)
        , m_decimals(decimals)
        , m_whole(whole)
        , m_mutual(mutual)
        , m_error(error)
    {
    }

    void text(int row, int col, const QString &value, bool bold = false)
    {
        if (value.isEmpty() || !m_sheet)
            return;
        const QByteArray utf8 = value.toUtf8();
        check(
            worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(col), utf8.constData(), bold ? m_bold : nullptr));
    }
    // A sociomatrix cell: the numbers of the questions in which the choice is mutual bold and
    // coloured, the others plain; its text is that of the cell.
    void matrixCell(int row, int col, const MatrixCell &cell)
    {
        if (!cell.mutual || !m_sheet) {
            text(row, col, cell.questions);
            return;
        }
        std::vector<QByteArray> texts;
        std::vector<lxw_format *> formats;
        for (const auto &[question, isMutual] : cell.parts()) {
            lxw_format *format = isMutual ? m_mutual : nullptr;
            const QByteArray number = QByteArray::number(question);
            if (!texts.empty() && formats.back() == format) {
                texts.back() += ", " + number;
                continue;
            }
            // The comma between a mutual question and another goes with the plain one.
            QByteArray comma = texts.empty() ? QByteArray() : QByteArrayLiteral(", ");
            if (!texts.empty() && !formats.back())
                texts.back() += std::exchange(comma, QByteArray());
            texts.push_back(comma + number);
            formats.push_back(format);
        }
        if (texts.size() == 1) { // all of them mutual: no rich string holds one part
            check(worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(col), texts[0].constData(), m_mutual));
            return;
        }
        std::vector<lxw_rich_string_tuple> parts(texts.size());
        std::vector<lxw_rich_string_tuple *> list;
        for (size_t i = 0; i < texts.size(); ++i) {
            parts[i].format = formats[i];
            parts[i].string = texts[i].data();
            list.push_back(&parts[i]);
        }
        list.push_back(nullptr);
        check(worksheet_write_rich_string(m_sheet, lxw_row_t(row), lxw_col_t(col), list.data(), nullptr));
    }
    void number(int row, int col, double value)
    {
        if (!std::isnan(value) && m_sheet)
            check(worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(col), value, nullptr));
    }
    // A mean or an index, shown with two decimals.
    void fraction(int row, int col, double value)
    {
        if (!std::isnan(value) && m_sheet)
            check(worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(col), value, m_decimals));
    }
    // Minutes or a percentage, kept as they are and shown whole.
    void whole(int row, int col, double value)
    {
        if (!std::isnan(value) && m_sheet)
            check(worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(col), value, m_whole));
    }
    // Keeps the first error of any call, so that a book that could not be written whole is not taken for one.
    void check(lxw_error err)
    {
        if (err != LXW_NO_ERROR && *m_error == LXW_NO_ERROR)
            *m_error = err;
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
    void freeze(int row, int col)
    {
        if (m_sheet)
            worksheet_freeze_panes(m_sheet, lxw_row_t(row), lxw_col_t(col));
    }
    void widths(int first, int last, double width)
    {
        if (m_sheet)
            check(worksheet_set_column(m_sheet, lxw_col_t(first), lxw_col_t(last), width, nullptr));
    }
    void filter(int lastRow, int lastCol)
    {
        if (m_sheet && lastRow > 0)
            check(worksheet_autofilter(m_sheet, 0, 0, lxw_row_t(lastRow), lxw_col_t(lastCol)));
    }
    bool made() const { return m_sheet != nullptr; }

private:
    lxw_worksheet *m_sheet;
    lxw_format *m_bold;
    lxw_format *m_decimals;
    lxw_format *m_whole;
    lxw_format *m_mutual;
    lxw_error *m_error;
};

// The titles of a table's columns that the book shows.
template <typename Row> QStringList bookTitles(const Columns<Row> &columns)
{
    QStringList titles;
    for (const Column<Row> &column : columns) {
        if (shownIn(column, Shown::Book))
            titles << column.title;
    }
    return titles;
}

// A row's cells in the columns the book shows, from the first column on.
template <typename Row> void bookCells(Sheet &s, int row, const Columns<Row> &columns, const Row &r)
{
    int col = 0;
    for (const Column<Row> &column : columns) {
        if (!shownIn(column, Shown::Book))
            continue;
        const CellValue value = column.value(r);
        if (const double *number = std::get_if<double>(&value)) {
            if (column.kind == CellKind::Percent)
                s.whole(row, col, 100 * *number);
            else if (column.kind == CellKind::Minutes)
                s.whole(row, col, *number);
            else if (column.kind == CellKind::Fraction)
                s.fraction(row, col, *number);
            else
                s.number(row, col, *number);
        } else if (const QString *text = std::get_if<QString>(&value)) {
            s.text(row, col, *text);
        }
        ++col;
    }
}

// The columns' widths: each width given, with the columns after it that keep it, set at once.
template <typename Row> void bookWidths(Sheet &s, const Columns<Row> &columns)
{
    int col = 0, first = 0;
    double width = SameWidth;
    for (const Column<Row> &column : columns) {
        if (!shownIn(column, Shown::Book))
            continue;
        if (column.width != SameWidth) {
            if (width != SameWidth)
                s.widths(first, col - 1, width);
            first = col;
            width = column.width;
        }
        ++col;
    }
    if (width != SameWidth)
        s.widths(first, col - 1, width);
}

// Whether a sheet of a table filters its rows.
enum class Filter { None, Rows };

// A sheet of one table: the titles, a row for each that forEach gives to the function it is
// passed, the title row and frozenColumns frozen, the widths, and the filter.
template <typename Row, typename ForEach>
void writeTableSheet(Sheet &s, const Columns<Row> &columns, int frozenColumns, Filter filter, ForEach forEach)
{
    const QStringList titles = bookTitles(columns);
    s.header(0, titles);
    int row = 0;
    forEach([&](const Row &r) { bookCells(s, ++row, columns, r); });
    s.freeze(1, frozenColumns);
    bookWidths(s, columns);
    if (filter == Filter::Rows)
        s.filter(row, int(titles.size()) - 1);
}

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

void writeClassSheet(Sheet &s, const ClassSummary &c, const School &school)
{
    int row = 0;
    s.text(row, 0, QStringLiteral("Класс %1").arg(c.name), true);
    s.text(++row, 0, QStringLiteral("Учеников"));
    s.number(row, 1, double(c.pupils()));
    s.text(++row, 0, QStringLiteral("Медиана времени теста, с"));
    if (c.medianTotal.known) {
        if (c.medianTotal.atLeast)
            s.text(row, 1, QStringLiteral("не меньше %1").arg(c.medianTotal.seconds));
        else
            s.number(row, 1, c.medianTotal.seconds);
    }
    s.text(++row, 0, QStringLiteral("Торопливых записей (меньше %1 с)").arg(HastySeconds));
    s.number(row, 1, double(c.hasty.size()));
    s.text(++row, 0, QStringLiteral("Из них не учтено в средних и оценках"));
    s.number(row, 1, c.hastyLeftOut);

    row += 2;
    const Columns<SubjectRow> subjects = classSubjectColumns();
    s.header(row, bookTitles(subjects));
    for (int i = 0; i < SubjectCount; ++i)
        bookCells(s, ++row, subjects, SubjectRow { c, i });
    row += 2;
    s.header(row, { QStringLiteral("Дополнительное занятие"), QStringLiteral("Средний интерес") });
    for (int i = 0; i < ExtraCount; ++i) {
        s.text(++row, 0, extraName(i));
        s.fraction(row, 1, c.extraInterest[size_t(i)]);
    }
    // Each pupil's homework minutes summed over the subjects the class studies (each answer is of one
    // subject's homework, not of a day; a lower bound where «90 и больше» stands): the class, and
    // every class of its number together.
    row += 2;
    s.header(row,
        { QStringLiteral("Домашняя нагрузка: сумма минут по изучаемым предметам"), QStringLiteral("Анкет"),
            QStringLiteral("Медиана, мин"), QStringLiteral("Нижний квартиль, мин"),
            QStringLiteral("Верхний квартиль, мин"), QStringLiteral("Меньше всего, мин"),
            QStringLiteral("Больше всего, мин"),
            QStringLiteral("«90 и больше» по %1 предметам и больше").arg(TopAnswersOfMany) });
    const std::pair<QString, HomeworkLoad> loads[] = { { c.name, homeworkLoad(c.loads) },
        { QStringLiteral("Все %1-е классы").arg(c.id.number), classNumberLoad(school, c.id.number) } };
    for (const auto &[name, load] : loads) {
        s.text(++row, 0, name);
        s.number(row, 1, load.pupils);
        for (int col = 2;
             const double minutes : { load.median, load.lowerQuartile, load.upperQuartile, load.least, load.most })
            s.whole(row, col++, minutes);
        s.number(row, 7, load.manyTop);
    }
    bookWidths(s, subjects);
}

// For the deputy head: every subject in every class that studies it, a row each, and the whole
// school's after the classes'.
void writeSubjectsSheet(Sheet &s, const School &school)
{
    writeTableSheet(s, subjectByClassColumns(), 2, Filter::Rows, [&](auto write) {
        for (int i = 0; i < SubjectCount; ++i) {
            for (const ClassSummary &c : school.classes) {
                if (c.subjects[size_t(i)].notStudied != c.pupils())
                    write(SubjectRow { c, i });
            }
            write(SubjectRow { school.whole, i });
        }
    });
}

// Each teacher's classes, and his total.
void writeTeachersSheet(Sheet &s, const School &school, const Teachers &teachers, bool noTeacherNames)
{
    writeTableSheet(s, teacherColumns(), 3, Filter::Rows, [&](auto write) {
        for (const TeacherRow &row : teacherRows(school, teachers, noTeacherNames))
            write(row);
    });
}

void writeClassesSheet(Sheet &s, const School &school)
{
    writeTableSheet(s, classSociometryColumns(), 1, Filter::None, [&](auto write) {
        for (const ClassSummary &c : school.classes)
            write(c);
    });
}

void writePupilsSheet(Sheet &s, const School &school, bool noNames)
{
    writeTableSheet(s, pupilColumns(noNames), 3, Filter::Rows, [&](auto write) {
        for (const ClassSummary &c : school.classes) {
            const ClassSociometry &so = c.sociometry;
            if (!so.hasChoices())
                continue;
            for (size_t i = 0; i < so.pupils.size(); ++i)
                write(PupilRow { c, so.pupils[i], pupilTexts(so, i) });
        }
    });
}

// The sociomatrix: who chose (rows) whom (columns) in which questions.
void writeMatrixSheet(Sheet &s, const ClassSummary &c, bool noNames)
{
    const ClassSociometry &so = c.sociometry;
    const MatrixLegend legend = matrixLegend();
    s.text(0, 0,
        QStringLiteral("Класс %1: %2, %3 (%4); жирным — вопрос, в котором выбор взаимный")
            .arg(c.name, legend.axes, legend.cells, legend.questions),
        true);
    s.text(1, 0, QStringLiteral("№"), true);
    if (!noNames)
        s.text(1, 1, QStringLiteral("Ученик"), true);
    const int first = noNames ? 1 : 2;
    for (size_t j = 0; j < so.order.size(); ++j)
        s.number(1, first + int(j), so.pupils[so.order[j]].number);
    for (size_t i = 0; i < so.order.size(); ++i) {
        const int row = 2 + int(i);
        const size_t from = so.order[i];
        s.number(row, 0, so.pupils[from].number);
        if (!noNames)
            s.text(row, 1, so.pupils[from].fullName);
        for (size_t j = 0; j < so.order.size(); ++j)
            s.matrixCell(row, first + int(j), matrixCell(so, from, so.order[j]));
    }
    const int total = 2 + int(so.order.size());
    s.text(total, noNames ? 0 : 1, legend.received, true);
    for (size_t j = 0; j < so.order.size(); ++j) {
        if (pupilTexts(so, so.order[j]).figures)
            s.number(total, first + int(j), so.pupils[so.order[j]].receivedTotal);
    }
    s.freeze(2, lxw_col_t(first));
    s.widths(0, 0, 5);
    if (!noNames)
        s.widths(1, 1, 26);
    s.widths(lxw_col_t(first), lxw_col_t(first + int(so.pupils.size())), 6);
}

// The groups of friends, the microgroups of all four questions and their pairs of each class, a row
// each: filterable by class, kind and size.
void writeGroupsSheet(Sheet &s, const School &school, bool noNames)
{
    const QStringList titles { QStringLiteral("Класс"), QStringLiteral("Связь"), QStringLiteral("Группа"),
        QStringLiteral("Размер"), QStringLiteral("Участники"), QStringLiteral("Имена") };
    s.header(0, titles);
    int row = 0;
    for (const ClassSummary &c : school.classes) {
        for (const Links links : { Links::Friendship, Links::AnyQuestion }) {
            int number = 0;
            for (const std::vector<size_t> &members : groupsAndPairs(c.sociometry, links)) {
                s.text(++row, 0, c.name);
                s.text(row, 1,
                    links == Links::Friendship ? QStringLiteral("дружба (сосед по парте)")
                                               : QStringLiteral("любой из вопросов"));
                if (members.size() > 2)
                    s.number(row, 2, ++number);
                else
                    s.text(row, 2, QStringLiteral("пара"));
                s.number(row, 3, double(members.size()));
                s.text(row, 4, memberNumbers(c.sociometry, members));
                if (!noNames)
                    s.text(row, 5, memberNames(c.sociometry, members));
            }
        }
    }
    s.freeze(1, 1);
    s.widths(0, 0, 8);
    s.widths(1, 1, 24);
    s.widths(2, 3, 8);
    s.widths(4, 4, 16);
    s.widths(5, 5, noNames ? 8 : 80);
    if (row > 0)
        s.filter(lxw_row_t(row), lxw_col_t(titles.size() - 1));
}

// One row per pupil of each matched class: then and now.
void writeChangesSheet(Sheet &s, const Dynamics &d, bool noNames)
{
    writeTableSheet(s, pupilChangeColumns(noNames), 4, Filter::Rows, [&](auto write) {
        for (const ClassChange &c : d.classes) {
            for (const PupilChange &p : c.pupils)
                write(PupilChangeRow { c, p });
        }
    });
}

// One row per matched class and figure: then, now and the difference.
void writeClassChangesSheet(Sheet &s, const Dynamics &d)
{
    const QStringList titles { QStringLiteral("Класс"), QStringLiteral("Класс раньше"), QStringLiteral("Показатель"),
        QStringLiteral("Раньше"), QStringLiteral("Сейчас"), QStringLiteral("Разница") };
    s.header(0, titles);
    int row = 0;
    for (const ClassChange &c : d.classes) {
        for (const FigureChange &f : c.figures) {
            s.text(++row, 0, c.now->name);
            s.text(row, 1, c.then->name);
            s.text(row, 2, f.name);
            s.fraction(row, 3, f.then);
            s.fraction(row, 4, f.now);
            s.fraction(row, 5, f.difference());
        }
    }
    s.freeze(1, 3);
    s.widths(0, 1, 10);
    s.widths(2, 2, 40);
    s.widths(3, 5, 10);
    if (row > 0)
        s.filter(lxw_row_t(row), lxw_col_t(titles.size() - 1));
}

// One row per matched class and subject either survey's class studies: each measure then, now and
// the difference.
void writeSubjectChangesSheet(Sheet &s, const Dynamics &d)
{
    QStringList titles { QStringLiteral("Класс"), QStringLiteral("Класс раньше"), QStringLiteral("Предмет") };
    for (const SubjectMeasure &m : subjectMeasures())
        titles << m.name + QStringLiteral(": раньше") << m.name + QStringLiteral(": сейчас")
               << m.name + QStringLiteral(": разница");
    s.header(0, titles);
    int row = 0;
    for (const ClassChange &c : d.classes) {
        const int low = std::min(c.then->id.number, c.now->id.number);
        const int high = std::max(c.then->id.number, c.now->id.number);
        for (int i = 0; i < SubjectCount; ++i) {
            if (!studiedThenOrNow(c, i))
                continue;
            s.text(++row, 0, c.now->name);
            s.text(row, 1, c.then->name);
            s.text(row, 2, subjectName(i, low, high));
            int col = 3;
            for (const SubjectMeasure &m : subjectMeasures()) {
                const MeasureChange change = measureChange(c, i, m);
                s.fraction(row, col++, change.then);
                s.fraction(row, col++, change.now);
                s.fraction(row, col++, change.difference(2));
            }
        }
    }
    s.freeze(1, 3);
    s.widths(0, 1, 10);
    s.widths(2, 2, 22);
    s.widths(3, int(titles.size()) - 1, 12);
    if (row > 0)
        s.filter(lxw_row_t(row), lxw_col_t(titles.size() - 1));
}

// The book is put together in temporary files in its own folder: a sheet's rows as they come, then
// each part of the book.
QString temporaryFileCause(const QString &folder, int error)
{
    const QString cause = QStringLiteral("не создаётся временный файл в папке «%1», где собирается книга").arg(folder);
    return error ? cause + QStringLiteral(" (%1)").arg(Os::libraryErrorText(error)) : cause;
}

// error: errno when the library failed, or 0.
QString causeOf(lxw_error err, const QString &folder, int error)
{
    switch (err) {
    case LXW_ERROR_CREATING_XLSX_FILE:
        return error ? QStringLiteral("файл не создаётся (%1)").arg(Os::libraryErrorText(error))
                     : QStringLiteral("файл не создаётся: нет прав на запись в папку или её нет");
    case LXW_ERROR_CREATING_TMPFILE:
        return temporaryFileCause(folder, error);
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

// The book being written, row by row, so that a school of any size needs little memory: the rows
// wait in temporary files beside the book, on the disk the book goes to, not in the system's
// temporary folder. It keeps the first failure.
class Book
{
public:
    explicit Book(const QString &path)
        : m_folder(QFileInfo(path).absolutePath())
        , m_tmpdir(QFile::encodeName(m_folder))
    {
        // libxlsxwriter opens its files with the C library, which takes names in the system's
        // 8-bit code page (on Windows, the ANSI code page: any Russian name on a Russian Windows).
        const QByteArray fileName = QFile::encodeName(path);
        lxw_workbook_options options {};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = m_tmpdir.data();
        m_book = workbook_new_opt(fileName.constData(), &options);
        if (!m_book) {
            m_failure = QStringLiteral("не удалось начать книгу");
            return;
        }
        m_bold = workbook_add_format(m_book);
        m_decimals = workbook_add_format(m_book);
        m_whole = workbook_add_format(m_book);
        m_mutual = workbook_add_format(m_book);
        if (!m_bold || !m_decimals || !m_whole || !m_mutual) {
            workbook_close(m_book);
            m_book = nullptr;
            m_failure = causeOf(LXW_ERROR_MEMORY_MALLOC_FAILED, m_folder, 0);
            return;
        }
        format_set_bold(m_bold);
        format_set_num_format(m_decimals, "0.00");
        format_set_num_format(m_whole, "0");
        format_set_bold(m_mutual);
        format_set_font_color(m_mutual, 0xC2410C);
    }
    Book(const Book &) = delete;
    Book &operator=(const Book &) = delete;
    ~Book()
    {
        if (m_book)
            workbook_close(m_book);
    }

    // Why the book could not even be started; empty when it was.
    QString startFailure() const { return m_book ? QString() : m_failure; }

    // A sheet keeps its rows in a temporary file from the start: when that cannot be made, the
    // library gives no sheet, and what is written to it goes nowhere.
    Sheet sheet(const QString &name)
    {
        Os::clearLibraryError();
        lxw_worksheet *ws = workbook_add_worksheet(m_book, sheetName(name).constData());
        const int error = Os::libraryError();
        if (!ws && m_failure.isEmpty())
            m_failure = Os::isOutOfMemory(error) ? causeOf(LXW_ERROR_MEMORY_MALLOC_FAILED, m_folder, 0)
                                                 : temporaryFileCause(m_folder, error);
        return Sheet(ws, m_bold, m_decimals, m_whole, m_mutual, &m_error);
    }
    // A sheet not started yet: what is written to it goes nowhere.
    Sheet noSheet() { return Sheet(nullptr, m_bold, m_decimals, m_whole, m_mutual, &m_error); }

    // Puts the book together; the cause of the first failure, or empty. The first failure tells it:
    // a missing sheet's rows were never written.
    QString close()
    {
        Os::clearLibraryError();
        const lxw_error closed = workbook_close(m_book);
        const int closeError = Os::libraryError();
        m_book = nullptr;
        if (m_failure.isEmpty() && m_error != LXW_NO_ERROR)
            m_failure = causeOf(m_error, m_folder, 0);
        if (m_failure.isEmpty() && closed != LXW_NO_ERROR)
            m_failure = causeOf(closed, m_folder, closeError);
        return m_failure;
    }

private:
    const QString m_folder;
    QByteArray m_tmpdir;
    lxw_workbook *m_book = nullptr;
    lxw_format *m_bold = nullptr;
    lxw_format *m_decimals = nullptr;
    lxw_format *m_whole = nullptr; // minutes and percentages
    lxw_format *m_mutual = nullptr; // a mutual choice's question in the sociomatrix
    lxw_error m_error = LXW_NO_ERROR; // the first of the sheets' writes
    QString m_failure;
};

// The records, continued on "Записи 2" and so on beyond a sheet's last row.
void writeRecordSheets(Book &book, const School &school, const WriteOptions &options)
{
    const QStringList columns = recordColumns(Table::Workbook);
    const int lastColumn = int(columns.size()) - 1;
    int part = 0;
    int row = 0;
    Sheet records = book.noSheet();
    auto startRecords = [&] {
        records.filter(row, lastColumn);
        ++part;
        records = book.sheet(part == 1 ? QStringLiteral("Записи") : QStringLiteral("Записи %1").arg(part));
        row = 0;
        records.header(0, columns);
        records.freeze(1, 0);
        records.widths(0, 0, 7);
        records.widths(1, 1, 16);
        records.widths(2, lastColumn, 12);
    };
    startRecords();
    forEachRecordRow(school, Table::Workbook, options.noNames, [&](const QStringList &cells) {
        if (row >= options.rowsPerSheet)
            startRecords();
        ++row;
        for (qsizetype i = 0; i < cells.size(); ++i)
            records.cell(row, int(i), cells[i], columnKind(Table::Workbook, int(i), options.noNames));
    });
    records.filter(row, lastColumn);
}

void writeProblemsSheet(Sheet &s, const School &school, bool noNames)
{
    s.header(
        0, { QStringLiteral("Файл"), QStringLiteral("Строка"), QStringLiteral("Причина"), QStringLiteral("Итог") });
    int row = 0;
    for (const Problem &p : school.problems) {
        s.text(++row, 0, p.file);
        if (p.line > 0)
            s.number(row, 1, p.line);
        s.text(row, 2, noNames ? causeWithoutExcerpts(p.cause) : p.cause);
        s.text(row, 3, problemKindWord(p.kind));
    }
    s.widths(0, 0, 24);
    s.widths(2, 2, 100);
    s.widths(3, 3, 16);
}

} // namespace

QString writeXlsx(const School &school, const QString &path, const WriteOptions &options)
{
    Book book(path);
    if (const QString failed = book.startFailure(); !failed.isEmpty())
        return failed;
    writeRecordSheets(book, school, options);
    Sheet subjects = book.sheet(QStringLiteral("Предметы"));
    writeSubjectsSheet(subjects, school);
    Sheet classes = book.sheet(QStringLiteral("Классы"));
    writeClassesSheet(classes, school);
    Sheet pupils = book.sheet(QStringLiteral("Социометрия"));
    writePupilsSheet(pupils, school, options.noNames);
    Sheet groups = book.sheet(QStringLiteral("Группы"));
    writeGroupsSheet(groups, school, options.noNames);
    if (options.dynamics) {
        Sheet changes = book.sheet(QStringLiteral("Динамика"));
        writeChangesSheet(changes, *options.dynamics, options.noNames);
        Sheet classChanges = book.sheet(QStringLiteral("Динамика классов"));
        writeClassChangesSheet(classChanges, *options.dynamics);
        Sheet subjectChanges = book.sheet(QStringLiteral("Динамика по предметам"));
        writeSubjectChangesSheet(subjectChanges, *options.dynamics);
    }
    if (options.teachers && !options.teachers->teachers.empty()) {
        Sheet teachers = book.sheet(QStringLiteral("Учителя"));
        writeTeachersSheet(teachers, school, *options.teachers, options.noTeacherNames);
    }
    for (const ClassSummary &c : school.classes) {
        Sheet summary = book.sheet(c.name);
        writeClassSheet(summary, c, school);
        if (c.sociometry.hasChoices()) {
            Sheet matrix = book.sheet(QStringLiteral("Матрица ") + c.name);
            writeMatrixSheet(matrix, c, options.noNames);
        }
    }
    if (!school.problems.empty()) {
        Sheet problems = book.sheet(QStringLiteral("Проблемы"));
        writeProblemsSheet(problems, school, options.noNames);
    }
    return book.close();
}

} // namespace Report
