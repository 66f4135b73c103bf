// The report program with the school's table of teachers, «Учителя.csv» in Windows-1251 beside
// the results files: each teacher's classes read back cell for cell from the sheet «Учителя», the
// table's wrong rows among the problems, and the teachers' names kept or withheld.
#include "ProgramRun.h"
#include "ReportRecord.h"
#include "ReportSheets.h"
#include "WorkingFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{

// A record whose answers about one subject (its number, 1 to 10) are given: the grade, the
// interest, and whether its teacher is named as favourite and as demanding. The other teachers
// named are of «Химия» (3) and, as every record has them, favourite 10 and 7, demanding 8 and 6.
QByteArray answer(const char *surname, int subject, const char *grade, int interest, bool favourite, bool demanding)
{
    QStringList grades = tenOf("4");
    grades[subject - 1] = QString::fromUtf8(grade);
    QByteArray r = recordWith(grades, pad("95") + pad("610"), cp(QString::fromUtf8(surname)).left(12));
    const int interestAt = 24 + 3 * 10 * 12, favouriteAt = interestAt + 10 * 12, demandingAt = favouriteAt + 3 * 12;
    r.replace(interestAt + 12 * (subject - 1), 12, pad(QByteArray::number(interest)));
    r.replace(favouriteAt, 12, pad(QByteArray::number(favourite ? subject : 3)));
    r.replace(demandingAt, 12, pad(QByteArray::number(demanding ? subject : 3)));
    return r;
}

// 7А on algebra (1): 3 of 4 name its teacher favourite, 1 demanding; interest 9, 7, 5, 3: 6;
// grades 5, 4, 4, 3: 4.
QList<QByteArray> class7()
{
    return { answer("Андреев", 1, "5", 9, true, false), answer("Белов", 1, "4", 7, true, true),
        answer("Волков", 1, "4", 5, true, false), answer("Громова", 1, "3", 3, false, false) };
}

// 9Б on physics (2): 1 of 5 favourite, 4 demanding; interest 2, 4, 6, 8, 0: 4; grades 5, 5, 5, 3,
// 3: 4.2. Informatics (10): every record names its teacher favourite, none demanding; interest 0,
// grades 4. Algebra: no record names its teacher.
QList<QByteArray> class9()
{
    return { answer("Аксенов", 2, "5", 2, true, true), answer("Быков", 2, "5", 4, false, true),
        answer("Гусев", 2, "5", 6, false, true), answer("Дронова", 2, "3", 8, false, true),
        answer("Ершова", 2, "3", 0, false, false) };
}

// The school's table: a header in an order of its own; Лебедева teaches algebra in 7А and physics
// in 9Б, the classes and subjects written as people write them; line 5 names a subject the
// questionnaire has not, line 6 a class that did not answer.
const char TeachersTable[] = "Учитель;Класс;Предмет\r\n"
                             "Лебедева Анна Ивановна;7а;алгебра\r\n"
                             "Сидоров Олег Петрович;9Б;Информатика\r\n"
                             "Лебедева Анна Ивановна;9 Б;ФИЗИКА\r\n"
                             "Лебедева Анна Ивановна;7А;Астрономия\r\n"
                             "Сидоров Олег Петрович;11В;Физика\r\n";

} // namespace

class TestReportTeachers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void teachersSheet_data();
    void teachersSheet();
    void problems();
    void page();
    void namesWithheld();
    void unreadableTable();
    void workbookTable();

private:
    QTemporaryDir m_dir;
    QString m_school;
    QJsonObject m_book; // named
    QJsonObject m_anonymousBook; // --no-names
    QJsonObject m_noTeachersBook; // --no-teacher-names
};

void TestReportTeachers::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(!pythonWithOpenpyxl().isEmpty(), "python3-openpyxl is not installed: run scripts/install-deps.sh");
    m_school = m_dir.filePath(QStringLiteral("школа"));
    writeFile(m_school + QStringLiteral("/710.14c"), resultsFile(class7()));
    writeFile(m_school + QStringLiteral("/comp/920.14c"), resultsFile(class9()));
    // Found in any letter case, in the Windows code page.
    writeFile(m_school + QStringLiteral("/УЧИТЕЛЯ.csv"), cp(QString::fromUtf8(TeachersTable)));
    const struct {
        const char *out;
        const char *option;
        QJsonObject *book;
    } runs[] = { { "отчёт", nullptr, &m_book }, { "без имён", "--no-names", &m_anonymousBook },
        { "без учителей", "--no-teacher-names", &m_noTeachersBook } };
    for (const auto &run : runs) {
        QStringList args { m_school, QStringLiteral("-o"), m_dir.filePath(QString::fromUtf8(run.out)) };
        if (run.option)
            args << QString::fromUtf8(run.option);
        const Run r = runReport(args, m_dir.path());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        *run.book = workbookSheets(m_dir.filePath(QString::fromUtf8(run.out) + QStringLiteral("/results.xlsx")));
        QVERIFY(run.book->contains(QStringLiteral("Учителя")));
    }
}

void TestReportTeachers::teachersSheet_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QJsonArray>("cells");

    QTest::newRow("header") << 0
                            << row({ "Учитель", "Класс", "Предмет", "Анкет", "Любимый учитель, %",
                                   "Требовательный учитель, %", "Интерес", "Средняя оценка", "Качество знаний, %" });
    QTest::newRow("Лебедева, 7А") << 1 << row({ "Лебедева Анна Ивановна", "7А", "Алгебра", 4, 75, 25, 6, 4, 75 });
    QTest::newRow("Лебедева, 9Б") << 2 << row({ "Лебедева Анна Ивановна", "9Б", "Физика", 5, 20, 80, 4, 4.2, 60 });
    // Weighted by the 4 and 5 respondents: (3 + 1) / 9 favourite, (1 + 4) / 9 demanding,
    // (4 · 6 + 5 · 4) / 9 interest, (4 · 4 + 5 · 4.2) / 9 grade, (4 · 75 + 5 · 60) / 9 качество
    // знаний (fours and fives: 3 of 4 in 7А, 3 of 5 in 9Б).
    QTest::newRow("Лебедева, total") << 3
                                     << row({ "Лебедева Анна Ивановна", "Итого", "Алгебра, Физика", 9, 44.44, 55.56,
                                            4.89, 4.11, 66.67 });
    QTest::newRow("Сидоров, 9Б") << 4 << row({ "Сидоров Олег Петрович", "9Б", "Информатика", 5, 100, 0, 0, 4, 100 });
    QTest::newRow("Сидоров, total") << 5
                                    << row({ "Сидоров Олег Петрович", "Итого", "Информатика", 5, 100, 0, 0, 4, 100 });
}

void TestReportTeachers::teachersSheet()
{
    QFETCH(int, row);
    QFETCH(QJsonArray, cells);
    const QJsonArray sheet = m_book.value(QStringLiteral("Учителя")).toArray();
    QCOMPARE(sheet.size(), 6);
    QCOMPARE(sheet.at(row).toArray(), cells);
    // Pupils' names withheld, the teachers' rows are the same.
    QCOMPARE(m_anonymousBook.value(QStringLiteral("Учителя")).toArray().at(row).toArray(), cells);
}

void TestReportTeachers::problems()
{
    QStringList lines;
    for (const QJsonValue &r : m_book.value(QStringLiteral("Проблемы")).toArray()) {
        const QJsonArray cells = r.toArray();
        lines << cells.at(0).toString() + QLatin1Char('|') + QString::number(cells.at(1).toInt()) + QLatin1Char('|')
                + cells.at(2).toString().section(QLatin1Char(','), 0, 0);
    }
    const QStringList expected { QStringLiteral("Файл|0|Причина"),
        QStringLiteral("школа/УЧИТЕЛЯ.csv|5|предмет «Астрономия» в таблице учителей не известен"),
        QStringLiteral("школа/УЧИТЕЛЯ.csv|6|класса «11В» из таблицы учителей нет среди классов опроса") };
    QCOMPARE(lines, expected);
    // How to write the subject next time.
    const QString cause = m_book.value(QStringLiteral("Проблемы")).toArray().at(1).toArray().at(2).toString();
    QVERIFY2(cause.contains(QStringLiteral("Алгебра (или Математика), Физика, Химия")), qPrintable(cause));
    // Said to be the teachers' table's, not a class list's, in the book and under a heading of their own.
    QCOMPARE(m_book.value(QStringLiteral("Проблемы")).toArray().at(1).toArray().at(3).toString(),
        QStringLiteral("таблица учителей"));
    const QString html = QString::fromUtf8(readAll(m_dir.filePath(QStringLiteral("отчёт/index.html"))));
    QVERIFY(html.indexOf(QStringLiteral("<h3>Таблица учителей</h3>")) < html.indexOf(QStringLiteral("«Астрономия»")));
    QVERIFY(!html.contains(QStringLiteral("<h3>Списки классов</h3>")));
}

void TestReportTeachers::page()
{
    const QString html = QString::fromUtf8(readAll(m_dir.filePath(QStringLiteral("отчёт/index.html"))));
    const qsizetype subjects = html.indexOf(QStringLiteral("<h3>Предметы по классам</h3>"));
    const qsizetype teachers = html.indexOf(QStringLiteral("<h3>Учителя</h3>"));
    QVERIFY(subjects >= 0);
    QVERIFY(teachers > subjects);
    // The section lies within the school's part, before the first class's chapter.
    QVERIFY(teachers < html.indexOf(QStringLiteral("<section class=\"class\"")));
    QVERIFY(html.contains(QStringLiteral("<tr><td>Лебедева Анна Ивановна</td><td>9Б</td><td>Физика</td>"
                                         "<td class=\"n\">5</td><td class=\"n\">20 %</td><td class=\"n\">80 %</td>")));
}

void TestReportTeachers::namesWithheld()
{
    const QString named = QString::fromUtf8(readAll(m_dir.filePath(QStringLiteral("без имён/index.html"))));
    QVERIFY(named.contains(QStringLiteral("<td>Лебедева Анна Ивановна</td>")));
    const QString page = QString::fromUtf8(readAll(m_dir.filePath(QStringLiteral("без учителей/index.html"))));
    const QString book = QString::fromUtf8(QJsonDocument(m_noTeachersBook).toJson());
    for (const QString &text : { page, book }) {
        QVERIFY(!text.contains(QStringLiteral("Лебедева")));
        QVERIFY(!text.contains(QStringLiteral("Сидоров")));
    }
    // In the table's order.
    const QJsonArray sheet = m_noTeachersBook.value(QStringLiteral("Учителя")).toArray();
    QStringList teachers;
    for (const QJsonValue &r : sheet)
        teachers << r.toArray().at(0).toString() + QLatin1Char(' ') + r.toArray().at(1).toString();
    QCOMPARE(teachers,
        QStringList(
            { "Учитель Класс", "Учитель 1 7А", "Учитель 1 9Б", "Учитель 1 Итого", "Учитель 2 9Б", "Учитель 2 Итого" }));
    QCOMPARE(
        sheet.at(3).toArray(), row({ "Учитель 1", "Итого", "Алгебра, Физика", 9, 44.44, 55.56, 4.89, 4.11, 66.67 }));
    QVERIFY(page.contains(QStringLiteral("<td>Учитель 2</td><td>9Б</td><td>Информатика</td>")));
}

// A table the program cannot read is a problem, and the report goes on without teachers.
void TestReportTeachers::unreadableTable()
{
    const QString school = m_dir.filePath(QStringLiteral("другая школа"));
    writeFile(school + QStringLiteral("/710.14c"), resultsFile(class7()));
    writeFile(m_dir.filePath(QStringLiteral("списки/учителя.CSV")), "\"7\"\"А;Алгебра\r\n");
    const QString out = m_dir.filePath(QStringLiteral("без таблицы"));
    const Run r = runReport(
        { school, QStringLiteral("--lists"), m_dir.filePath(QStringLiteral("списки")), QStringLiteral("-o"), out },
        m_dir.path());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QJsonObject book = workbookSheets(out + QStringLiteral("/results.xlsx"));
    QVERIFY(!book.contains(QStringLiteral("Учителя")));
    const QJsonArray problems = book.value(QStringLiteral("Проблемы")).toArray();
    QCOMPARE(problems.size(), 2);
    QCOMPARE(problems.at(1).toArray().at(0).toString(), QStringLiteral("списки/учителя.CSV"));
    QVERIFY2(problems.at(1).toArray().at(2).toString().startsWith(
                 QStringLiteral("таблица учителей не прочитана, поэтому учителей по именам в отчёте нет: Текстовый "
                                "файл «учителя.CSV» (CSV) повреждён")),
        qPrintable(problems.at(1).toArray().at(2).toString()));
    QVERIFY(!QString::fromUtf8(readAll(out + QStringLiteral("/index.html"))).contains(QStringLiteral("<h3>Учителя")));
}

// The table kept as an Excel workbook, in a folder of lists, its header over columns B to D.
void TestReportTeachers::workbookTable()
{
    static const char writer[] = R"(
import sys, openpyxl
book = openpyxl.Workbook()
sheet = book.active
sheet.append([None, "ПРЕДМЕТ", "учитель", "Класс"])
sheet.append([None, "Математика", "Лебедева Анна Ивановна", "7А"])
book.save(sys.argv[1])
)";
    const QString school = m_dir.filePath(QStringLiteral("школа с книгой"));
    writeFile(school + QStringLiteral("/710.14c"), resultsFile(class7()));
    QDir().mkpath(m_dir.filePath(QStringLiteral("книга")));
    runPython(writer, { m_dir.filePath(QStringLiteral("книга/Учителя.xlsx")) });
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("книга/Учителя.xlsx"))));
    const QString out = m_dir.filePath(QStringLiteral("отчёт по книге"));
    const Run r = runReport(
        { school, QStringLiteral("--lists"), m_dir.filePath(QStringLiteral("книга")), QStringLiteral("-o"), out },
        m_dir.path());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QJsonObject book = workbookSheets(out + QStringLiteral("/results.xlsx"));
    QCOMPARE(book.value(QStringLiteral("Учителя")).toArray().at(1).toArray(),
        row({ "Лебедева Анна Ивановна", "7А", "Алгебра", 4, 75, 25, 6, 4, 75 }));
    QVERIFY(!book.contains(QStringLiteral("Проблемы")));
}

QTEST_GUILESS_MAIN(TestReportTeachers)
#include "tst_reportteachers.moc"
