// The report program on a small school with class lists, as a school
// psychologist runs it: the figures read back cell for cell from results.xlsx,
// the anonymous workbook read part by part, and the page printed to PDF by
// chromium with each sociogram's heading on the page of its picture.
#include "ProgramRun.h"
#include "ReportRecord.h"
#include "ReportSheets.h"
#include "WorkingFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

namespace
{

// 8Б answered on two computers, into comp1/ and comp2/, its list beside both.
// Жуков and Зайцева were absent. Константинова Анна and Константинова Ольга
// share their first 12 letters: the records know one "Константинов". Борисова
// chose herself; Григорьева answered twice (the later answer counts);
// Дмитриев chose Новиков, who is not on the list.
const QStringList List8 { "Алексеев Артём", "Борисова Вера", "Васильев Глеб", "Григорьева Дарья", "Константинова Анна",
    "Константинова Ольга", "Дмитриев Егор", "Егорова Жанна", "Жуков Илья", "Зайцева Ирина" };

QList<QByteArray> comp1()
{
    return {
        pupilRecord("Алексеев Артём", true,
            { "Борисова Вера", "Васильев Глеб", "", "Григорьева Дарья", "", "", "Васильев Глеб", "Дмитриев Егор",
                "Жуков Илья", "Константинова Анна" }),
        pupilRecord("Борисова Вера", false,
            { "Алексеев Артём", "Григорьева Дарья", "", "Алексеев Артём", "", "", "Алексеев Артём", "", "",
                "Борисова Вера", "Алексеев Артём" }),
        pupilRecord("Васильев Глеб", true,
            { "Алексеев Артём", "", "", "Алексеев Артём", "Дмитриев Егор", "", "Алексеев Артём", "Дмитриев Егор", "",
                "Егорова Жанна" }),
        pupilRecord("Григорьева Дарья", false, { "Борисова Вера" }),
    };
}

QList<QByteArray> comp2()
{
    return {
        pupilRecord("Григорьева Дарья", false,
            { "Борисова Вера", "Егорова Жанна", "", "Алексеев Артём", "", "", "Алексеев Артём", "", "",
                "Борисова Вера" }),
        pupilRecord("Константинова Анна", false,
            { "Григорьева Дарья", "", "", "Алексеев Артём", "", "", "Зайцева Ирина", "", "", "Алексеев Артём" }),
        pupilRecord("Дмитриев Егор", true,
            { "Васильев Глеб", "", "", "Васильев Глеб", "", "", "Алексеев Артём", "Васильев Глеб", "",
                "Новиков Пётр" }),
        pupilRecord("Егорова Жанна", false,
            { "Григорьева Дарья", "", "", "Алексеев Артём", "", "", "Алексеев Артём", "", "", "Васильев Глеб" }),
    };
}

// 7А, planted: the boys 1, 3, 5 chose one another as desk mates and the girls 2, 4, 6 as class
// monitor: two groups of friends; Волков (5) and Громова (2) chose each other in the competition: a
// pair across the sexes. Both Константиновы answered, and the records cannot tell them apart.
// Лебедев was absent. Of the 15 choices between pupils whose sex is known, 3 go to the other sex.
const QStringList List7 { "Андреев Борис", "Громова Дина", "Белов Виктор", "Дёмина Елена", "Волков Геннадий",
    "Ефимова Жанна", "Константинова Анна", "Константинова Ольга", "Лебедев Марк" };

QList<QByteArray> class7()
{
    return {
        pupilRecord("Андреев Борис", true, { "Белов Виктор", "Волков Геннадий" }),
        pupilRecord(
            "Белов Виктор", true, { "Андреев Борис", "Волков Геннадий", "", "", "", "", "", "", "", "Громова Дина" }),
        pupilRecord("Волков Геннадий", true, { "Андреев Борис", "Белов Виктор", "", "", "", "", "Громова Дина" }),
        pupilRecord("Громова Дина", false, { "", "", "", "Дёмина Елена", "Ефимова Жанна", "", "Волков Геннадий" }),
        pupilRecord("Дёмина Елена", false,
            { "", "", "", "Громова Дина", "Ефимова Жанна", "", "", "", "", "Константинова Ольга" }),
        pupilRecord("Ефимова Жанна", false, { "Лебедев Марк", "", "", "Громова Дина", "Дёмина Елена" }),
        pupilRecord("Константинова Анна", false, { "", "", "", "", "", "", "", "", "", "Андреев Борис" }),
        pupilRecord("Константинова Ольга", false, { "", "", "", "", "", "", "", "", "", "Белов Виктор" }),
    };
}

// 6В has no list, but its records hold picks: Соколов and Титова chose each other as desk mates,
// Титова chose Уткин, who did not answer, as class monitor.
QList<QByteArray> class6()
{
    return {
        pupilRecord("Соколов Иван", true, { "Титова Анна" }),
        pupilRecord("Титова Анна", false, { "Соколов Иван", "", "", "Уткин Павел" }),
    };
}

// 9В, answered on two computers, with the truth of what imperfect data must not do. Рябов answered on
// both: on comp1 he chose Ковалёв as desk mate, on comp2 Аксенова and Белкина, whom nobody else chose.
// comp2's record is read last and counts, but with comp1's both girls would be isolated: their
// statuses rest on which is taken. Дьячков's line on comp1 is cut: he answered, and what is lost.
// Зотов was absent. 7 of 9 answered.
const QStringList List9 { "Аксенова Анна", "Белкина Белла", "Ковалёв Кирилл", "Рябов Роман", "Дьячков Денис",
    "Ершов Егор", "Жукова Жанна", "Зотов Захар", "Иванова Ира" };

QList<QByteArray> class9comp1()
{
    return {
        pupilRecord("Аксенова Анна", false, { "Ковалёв Кирилл" }),
        pupilRecord("Рябов Роман", true, { "Ковалёв Кирилл" }),
        pupilRecord("Дьячков Денис", true, { "Ковалёв Кирилл" }).left(150),
        pupilRecord("Белкина Белла", false, { "Ковалёв Кирилл" }),
    };
}

QList<QByteArray> class9comp2()
{
    return {
        pupilRecord("Ковалёв Кирилл", true, { "Рябов Роман" }),
        pupilRecord("Рябов Роман", true, { "Аксенова Анна", "Белкина Белла" }),
        pupilRecord("Ершов Егор", true, { "Ковалёв Кирилл", "Рябов Роман" }),
        pupilRecord("Жукова Жанна", false, { "Ковалёв Кирилл" }),
        pupilRecord("Иванова Ира", false, { "Рябов Роман" }),
    };
}

// 10А: two of nine answered; its list is kept apart, in lists/.
const QStringList List10 { "Орлов Пётр", "Ершова Зоя", "Лаптева Ирина", "Новикова Ульяна", "Петров Савва",
    "Руденко Тарас", "Семёнова Фаина", "Титов Харитон", "Уткина Целина" };

} // namespace

class TestReportSociometry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void classesSheet_data();
    void classesSheet();
    void pupilsSheet();
    void columnWidths_data();
    void columnWidths();
    void sheetFrames_data();
    void sheetFrames();
    void groupsSheet();
    void sociomatrixSheet();
    void sociomatrixOnPage();
    void sociogramsReadBack();
    void problems();
    void page();
    void anonymousReport();
    void printedPage();
    void chosenClasses_data();
    void chosenClasses();
    void unknownClass();
    void parentCards();
    void imperfectAnswers();

private:
    QTemporaryDir m_dir;
    QString m_school;
    QJsonObject m_book;
    QJsonObject m_anonymousBook;
};

void TestReportSociometry::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_school = m_dir.filePath(QStringLiteral("школа"));
    writeFile(m_school + QStringLiteral("/comp1/820.14c"), resultsFile(comp1()));
    writeFile(m_school + QStringLiteral("/comp2/820.14c"), resultsFile(comp2()));
    writeFile(m_school + QStringLiteral("/8Б.csv"), listFile(List8));
    writeFile(m_school + QStringLiteral("/1010.14c"),
        resultsFile({ pupilRecord("Орлов Пётр", true, { "Ершова Зоя" }),
            pupilRecord("Ершова Зоя", false, { "Орлов Пётр", "", "", "Уткина Целина" }) }));
    writeFile(m_dir.filePath(QStringLiteral("lists/10А.csv")), listFile(List10));
    writeFile(m_school + QStringLiteral("/510.14c"), resultsFile({ pupilRecord("Кот Матвей", true, {}) }));
    writeFile(m_school + QStringLiteral("/710.14c"), resultsFile(class7()));
    writeFile(m_school + QStringLiteral("/7А.csv"), listFile(List7));
    writeFile(m_school + QStringLiteral("/630.14c"), resultsFile(class6()));

    for (const bool noNames : { false, true }) {
        QStringList args { m_school, QStringLiteral("--lists"), m_dir.filePath(QStringLiteral("lists")),
            QStringLiteral("-o"), m_dir.filePath(noNames ? QStringLiteral("без имён") : QStringLiteral("отчёт")) };
        if (noNames)
            args << QStringLiteral("--no-names");
        const Run r = runReport(args, m_dir.path());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // The classes without a list that hold picks (5А holds none), and how to give their lists.
        QVERIFY2(r.out.contains(QStringLiteral("Без списка класса: 1 (6В).")), qPrintable(r.out));
        QVERIFY(r.out.contains(QStringLiteral("--lists")));
        QVERIFY2(!pythonWithOpenpyxl().isEmpty(), "python3-openpyxl is not installed: run scripts/install-deps.sh");
        (noNames ? m_anonymousBook : m_book) = workbookSheets(
            m_dir.filePath(noNames ? QStringLiteral("без имён/results.xlsx") : QStringLiteral("отчёт/results.xlsx")));
        QVERIFY(!(noNames ? m_anonymousBook : m_book).isEmpty());
    }
    QCOMPARE(m_book.keys().size(), 15);
}

void TestReportSociometry::classesSheet_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QJsonArray>("cells");

    // Класс, В списке, Ответили, Доля; mutual pairs, reciprocity, cohesion by question (Парта,
    // Староста, Соревнования, Олимпиада); КБВ, isolation; stars, preferred, accepted, isolated;
    // groups of friends, choices of the other sex in per cent; note.
    QTest::newRow("header") << 0
                            << row({ "Класс", "В списке", "Ответили", "Доля ответивших", "Взаимных пар: Парта",
                                   "Взаимных пар: Староста", "Взаимных пар: Соревнования", "Взаимных пар: Олимпиада",
                                   "Взаимность Кв: Парта", "Взаимность Кв: Староста", "Взаимность Кв: Соревнования",
                                   "Взаимность Кв: Олимпиада", "Сплочённость Cg: Парта", "Сплочённость Cg: Староста",
                                   "Сплочённость Cg: Соревнования", "Сплочённость Cg: Олимпиада", "КБВ",
                                   "Индекс изолированности", "Звёзды", "Предпочитаемые", "Принятые", "Изолированные",
                                   "Групп друзей", "Выборы другого пола, %", "Примечание" });
    QTest::newRow("5А, no list") << 1
                                 << row({ "5А", None, None, None, None, None, None, None, None, None, None, None, None,
                                        None, None, None, None, None, None, None, None, None, None, None,
                                        "список класса не найден: социометрии нет" });
    // No list: its size and so the cohesion and every status are unknown. One desk mate pair of
    // two choices; one class monitor choice.
    QTest::newRow("6В, no list, picks") << 2
                                        << row({ "6В", None, 2, None, 1, 0, 0, 0, 1, 0, None, None, None, None, None,
                                               None, None, None, None, None, None, None, 0, 100,
                                               "список класса не найден: социометрия построена по фамилиям в записях: "
                                               "число учеников, отсутствовавшие и полные имена неизвестны, статусы не "
                                               "определены" });
    // 8 of 9: both Константиновы count. Pairs 3, 3, 1, 0 of 7, 6, 2, 4 choices, of 36 possible
    // pairs. Neither twin has a status: 7 accepted. One group of friends (the boys, desk mates); 3
    // of 15 choices to the other sex.
    QTest::newRow("7А, planted groups") << 3
                                        << row({ "7А", 9, 8, 0.89, 3, 3, 1, 0, 0.86, 1, 1, 0, 0.08, 0.08, 0.03, 0, 0, 0,
                                               0, 0, 7, 0, 1, 20, None });
    // 7 of 10 answered. Pairs 4, 2, 3, 2 of 10, 8, 11, 7 choices, of 45 possible pairs.
    // Алексеев is preferred, the twins have no status, the rest are accepted. 12 of 29 choices
    // between pupils of known sex go to the other sex. No group of friends: desk mates in pairs only.
    QTest::newRow("8Б") << 4
                        << row({ "8Б", 10, 7, 0.7, 4, 2, 3, 2, 0.8, 0.5, 0.55, 0.57, 0.09, 0.04, 0.07, 0.04, 0.1, 0, 0,
                               1, 7, 0, 0, 41.38, None });
    // Under two thirds: no figure that depends on who answered — no status, КБВ or isolation index,
    // and no mutual pairs, Кв, Cg, groups or share of choices to the other sex either.
    QTest::newRow("10А, two of nine")
        << 5
        << row({ "10А", 9, 2, 0.22, None, None, None, None, None, None, None, None, None, None, None, None, None, None,
               None, None, None, None, None, None,
               "ответили меньше двух третей класса: данные неполны, статусы не определены" });
}

void TestReportSociometry::classesSheet()
{
    QFETCH(int, row);
    QFETCH(QJsonArray, cells);
    const QJsonArray got = m_book.value(QStringLiteral("Классы")).toArray().at(row).toArray();
    QVERIFY2(got == cells, qPrintable(show(got)));
}

void TestReportSociometry::pupilsSheet()
{
    // Класс, №, Ученик, Пол, Ответил; received by question; received, made, mutual; status index, group.
    const QJsonValue twin[] = { None, None, None, None, None, None, None, None };
    auto twinRow = [&](const char *cls, int number, const char *name, const char *answered) {
        QJsonArray r = row({ cls, number, name, None, answered });
        for (const QJsonValue &v : twin)
            r << v;
        r << QStringLiteral("не различить");
        return r;
    };
    const QJsonArray expected[] = {
        row({ "Класс", "№", "Ученик", "Пол", "Ответил(а)", "Получено: Парта", "Получено: Староста",
            "Получено: Соревнования", "Получено: Олимпиада", "Получено всего", "Сделано выборов",
            "Взаимных выборов (сумма по вопросам)", "Индекс статуса", "Статус" }),
        // No list: numbered in order of appearance, names as the records hold them, no status.
        row({ "6В", 1, "Соколов Иван", "М", "да", 1, 0, 0, 0, 1, 1, 1, None, "нет данных" }),
        row({ "6В", 2, "Титова Анна", "Ж", "да", 1, 0, 0, 0, 1, 2, 1, None, "нет данных" }),
        row({ "6В", 3, "Уткин Павел", None, "нет", 0, 1, 0, 0, 1, 0, 0, None, "нет данных" }),
        row({ "7А", 1, "Андреев Борис", "М", "да", 2, 0, 0, 1, 3, 2, 2, 0.09, "принятый" }),
        row({ "7А", 2, "Громова Дина", "Ж", "да", 0, 2, 1, 1, 4, 3, 3, 0.12, "принятая" }),
        row({ "7А", 3, "Белов Виктор", "М", "да", 2, 0, 0, 1, 3, 3, 2, 0.09, "принятый" }),
        row({ "7А", 4, "Дёмина Елена", "Ж", "да", 0, 2, 0, 0, 2, 3, 2, 0.06, "принятая" }),
        row({ "7А", 5, "Волков Геннадий", "М", "да", 2, 0, 1, 0, 3, 3, 3, 0.09, "принятый" }),
        row({ "7А", 6, "Ефимова Жанна", "Ж", "да", 0, 2, 0, 0, 2, 3, 2, 0.06, "принятая" }),
        // Both answered, but whose answer is whose, and who received what, is not known.
        twinRow("7А", 7, "Константинова Анна", "да"),
        twinRow("7А", 8, "Константинова Ольга", "да"),
        row({ "7А", 9, "Лебедев Марк", None, "нет", 1, 0, 0, 0, 1, 0, 0, 0.03, "принятый(ая)" }),
        row({ "8Б", 1, "Алексеев Артём", "М", "да", 2, 5, 5, 2, 14, 7, 6, 0.39, "предпочитаемый" }),
        // Her choice of herself is neither made nor received.
        row({ "8Б", 2, "Борисова Вера", "Ж", "да", 2, 0, 0, 1, 3, 5, 2, 0.08, "принятая" }),
        row({ "8Б", 3, "Васильев Глеб", "М", "да", 2, 1, 2, 1, 6, 6, 5, 0.17, "принятый" }),
        // Counted once, from comp2.
        row({ "8Б", 4, "Григорьева Дарья", "Ж", "да", 3, 1, 0, 0, 4, 5, 3, 0.11, "принятая" }),
        // One record for the two: which of them answered is not known.
        twinRow("8Б", 5, "Константинова Анна", "не различить"),
        twinRow("8Б", 6, "Константинова Ольга", "не различить"),
        row({ "8Б", 7, "Дмитриев Егор", "М", "да", 0, 1, 2, 0, 3, 5, 3, 0.08, "принятый" }),
        row({ "8Б", 8, "Егорова Жанна", "Ж", "да", 1, 0, 0, 1, 2, 4, 2, 0.06, "принятая" }),
        // Absent, yet chosen.
        row({ "8Б", 9, "Жуков Илья", None, "нет", 0, 0, 1, 0, 1, 0, 0, 0.03, "принятый(ая)" }),
        row({ "8Б", 10, "Зайцева Ирина", None, "нет", 0, 0, 1, 0, 1, 0, 0, 0.03, "принятый(ая)" }),
        // Not on the list: no list number.
        row({ "8Б", None, "Новиков Пётр", None, "нет", 0, 0, 0, 1, 1, 0, 0, 0.03, "принятый(ая)" }),
        // Fewer than two thirds answered: no status.
        row({ "10А", 1, "Орлов Пётр", "М", "да", 1, 0, 0, 0, 1, 1, 1, None, "нет данных" }),
        row({ "10А", 2, "Ершова Зоя", "Ж", "да", 1, 0, 0, 0, 1, 2, 1, None, "нет данных" }),
        row({ "10А", 3, "Лаптева Ирина", None, "нет", 0, 0, 0, 0, 0, 0, 0, None, "нет данных" }),
    };
    const QJsonArray got = m_book.value(QStringLiteral("Социометрия")).toArray();
    QCOMPARE(got.size(), qsizetype(1 + 3 + 9 + 11 + 9));
    for (size_t i = 0; i < std::size(expected); ++i)
        QVERIFY2(got.at(qsizetype(i)).toArray() == expected[i], qPrintable(show(got.at(qsizetype(i)).toArray())));
    // Уткина, whom Ершова chose in the class monitor question.
    QCOMPARE(got.at(32).toArray().at(2).toString(), QStringLiteral("Уткина Целина"));
    QCOMPARE(got.at(32).toArray().at(6).toInt(), 1);
}

void TestReportSociometry::columnWidths_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("widths");
    // Класс and № narrow, the name wide (a number when names are withheld), Пол and Ответил(а), the figures.
    QTest::newRow("pupils") << "отчёт"
                            << "Социометрия"
                            << "1-2:7 3:28 4-5:8 6-14:14";
    QTest::newRow("pupils, no names") << "без имён"
                                      << "Социометрия"
                                      << "1-2:7 3:8 4-5:8 6-14:14";
    // The subject, then its grades and figures.
    QTest::newRow("class") << "отчёт"
                           << "8Б"
                           << "1:30 2-19:12";
}

void TestReportSociometry::columnWidths()
{
    QFETCH(QString, report);
    QFETCH(QString, sheet);
    QFETCH(QString, widths);
    const QJsonObject got = workbookWidths(m_dir.filePath(report + QStringLiteral("/results.xlsx")));
    QCOMPARE(got.value(sheet).toString(), widths);
}

void TestReportSociometry::sheetFrames_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("frames");
    // The title row frozen with the columns that name a row; the rows filtered, but the classes'.
    QTest::newRow("pupils") << "Социометрия"
                            << "D2 A1:N33";
    QTest::newRow("subjects") << "Предметы"
                              << "C2 A1:O61";
    QTest::newRow("classes") << "Классы"
                             << "B2";
    QTest::newRow("groups") << "Группы"
                            << "B2 A1:F17";
}

void TestReportSociometry::sheetFrames()
{
    QFETCH(QString, sheet);
    QFETCH(QString, frames);
    const QJsonObject got = workbookFrames(m_dir.filePath(QStringLiteral("отчёт/results.xlsx")));
    QCOMPARE(got.value(sheet).toString(), frames);
}

void TestReportSociometry::groupsSheet()
{
    // Friends first: 7А's boys chose one another as desk mates, 8Б's desk mates are pairs only;
    // then the microgroups of all four questions: the planted groups of 7А and its pair, 8Б's links
    // (its twins are in none: whom a choice of "Константинов" names is not known). The pairs of 10А
    // and 6В are desk mates.
    const QString friends = QStringLiteral("дружба (сосед по парте)");
    const QString any = QStringLiteral("любой из вопросов");
    const QJsonArray expected[] = {
        row({ "Класс", "Связь", "Группа", "Размер", "Участники", "Имена" }),
        row({ "6В", friends, "пара", 2, "1, 2", "Соколов Иван, Титова Анна" }),
        row({ "6В", any, "пара", 2, "1, 2", "Соколов Иван, Титова Анна" }),
        row({ "7А", friends, 1, 3, "1, 3, 5", "Андреев Борис, Белов Виктор, Волков Геннадий" }),
        row({ "7А", any, 1, 3, "1, 3, 5", "Андреев Борис, Белов Виктор, Волков Геннадий" }),
        row({ "7А", any, 2, 3, "2, 4, 6", "Громова Дина, Дёмина Елена, Ефимова Жанна" }),
        row({ "7А", any, "пара", 2, "2, 5", "Громова Дина, Волков Геннадий" }),
        row({ "8Б", friends, "пара", 2, "1, 2", "Алексеев Артём, Борисова Вера" }),
        row({ "8Б", friends, "пара", 2, "1, 3", "Алексеев Артём, Васильев Глеб" }),
        row({ "8Б", friends, "пара", 2, "2, 4", "Борисова Вера, Григорьева Дарья" }),
        row({ "8Б", friends, "пара", 2, "4, 8", "Григорьева Дарья, Егорова Жанна" }),
        row({ "8Б", any, 1, 3, "1, 2, 4", "Алексеев Артём, Борисова Вера, Григорьева Дарья" }),
        row({ "8Б", any, 2, 3, "1, 3, 7", "Алексеев Артём, Васильев Глеб, Дмитриев Егор" }),
        row({ "8Б", any, "пара", 2, "3, 8", "Васильев Глеб, Егорова Жанна" }),
        row({ "8Б", any, "пара", 2, "4, 8", "Григорьева Дарья, Егорова Жанна" }),
        row({ "10А", friends, "пара", 2, "1, 2", "Орлов Пётр, Ершова Зоя" }),
        row({ "10А", any, "пара", 2, "1, 2", "Орлов Пётр, Ершова Зоя" }),
    };
    const QJsonArray got = m_book.value(QStringLiteral("Группы")).toArray();
    QCOMPARE(got.size(), qsizetype(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i)
        QVERIFY2(got.at(qsizetype(i)).toArray() == expected[i], qPrintable(show(got.at(qsizetype(i)).toArray())));
    // Without names, the numbers alone.
    const QJsonArray anonymous = m_anonymousBook.value(QStringLiteral("Группы")).toArray();
    QVERIFY2(anonymous.at(3).toArray() == row({ "7А", friends, 1, 3, "1, 3, 5", None }),
        qPrintable(show(anonymous.at(3).toArray())));
}

void TestReportSociometry::sociomatrixSheet()
{
    const QJsonArray sheet = m_book.value(QStringLiteral("Матрица 8Б")).toArray();
    QCOMPARE(sheet.size(), qsizetype(2 + 11 + 1));
    // The groups' members stand together (1, 2, 4 and 1, 3, 7), then the pairs' (8), then the rest.
    const QJsonArray header = sheet.at(1).toArray();
    QVERIFY2(header == row({ "№", "Ученик", 1, 2, 4, 3, 7, 8, 5, 6, 9, 10, 11 }), qPrintable(show(header)));
    // Rows choose, columns are chosen; a cell lists the questions.
    const QJsonArray alekseev = sheet.at(2).toArray();
    QVERIFY2(alekseev == row({ 1, "Алексеев Артём", None, "1", "2", "1, 3", "3", None, "4", None, "3", None, None }),
        qPrintable(show(alekseev)));
    const QJsonArray borisova = sheet.at(3).toArray();
    QVERIFY2(borisova
            == row({ 2, "Борисова Вера", "1, 2, 3, 4", None, "1", None, None, None, None, None, None, None, None }),
        qPrintable(show(borisova)));
    // The twins' received choices are not theirs to show.
    const QJsonArray received = sheet.at(13).toArray();
    QVERIFY2(received == row({ None, "Получено", 14, 3, 4, 6, 3, 2, None, None, 1, 1, 1 }), qPrintable(show(received)));
    // Only the questions in which the choice is mutual are bold. Борисова chose Алексеев in all four
    // questions, he chose her as desk mate only; Дмитриев chose Васильев as desk mate, class
    // monitor and in the competition, Васильев chose him back in the last two.
    const QString book = m_dir.filePath(QStringLiteral("отчёт/results.xlsx"));
    QCOMPARE(sheet.at(6).toArray().at(1).toString(), QStringLiteral("Дмитриев Егор"));
    QCOMPARE(sheet.at(1).toArray().at(5).toInt(), 3);
    const std::pair<const char *, QJsonArray> runs[] = {
        { "C4", QJsonArray { row({ "1", true }), row({ ", 2, 3, 4", false }) } }, // Борисова, Алексеев
        { "F7", QJsonArray { row({ "1, ", false }), row({ "2, 3", true }) } }, // Дмитриев, Васильев
        { "D3", QJsonArray { row({ "1", true }) } }, // Алексеев, Борисова: mutual as a whole
        { "K3", QJsonArray { row({ "3", false }) } }, // Алексеев, Жуков, who was absent: one-way
    };
    for (const auto &[cell, expected] : runs) {
        const QJsonArray got = cellRuns(book, QStringLiteral("Матрица 8Б"), QString::fromLatin1(cell));
        QVERIFY2(got == expected, qPrintable(QString::fromLatin1(cell) + QLatin1Char(' ') + show(got)));
    }
    QVERIFY(m_book.value(QStringLiteral("Матрица 8Б"))
                .toArray()
                .at(0)
                .toArray()
                .at(0)
                .toString()
                .endsWith(QStringLiteral("; жирным — вопрос, в котором выбор взаимный")));
    // 7А: the boys' group, then the girls'.
    const QJsonArray header7 = m_book.value(QStringLiteral("Матрица 7А")).toArray().at(1).toArray();
    QVERIFY2(header7 == row({ "№", "Ученик", 1, 3, 5, 2, 4, 6, 7, 8, 9 }), qPrintable(show(header7)));
}

void TestReportSociometry::sociomatrixOnPage()
{
    // The page's sociomatrix holds the workbook's cells; of a cell's questions those in which the
    // column's pupil chose the row's too are bold, a pupil and himself shaded.
    const QString html = QString::fromUtf8(readAll(m_dir.filePath(QStringLiteral("отчёт/index.html"))));
    const qsizetype from
        = html.indexOf(QStringLiteral("<table class=\"matrix\">"), html.indexOf(QStringLiteral("<h2>Класс 8Б</h2>")));
    QVERIFY(from > 0);
    const QStringList rows = html.mid(from, html.indexOf(QStringLiteral("</table>"), from) - from)
                                 .split(QStringLiteral("</tr>\n"), Qt::SkipEmptyParts);
    const QJsonArray sheet = m_book.value(QStringLiteral("Матрица 8Б")).toArray();
    const qsizetype pupils = sheet.size() - 3; // its title, header and received rows aside
    QCOMPARE(rows.size(), 1 + pupils + 1);
    static const QRegularExpression cell(QStringLiteral("<td(?: class=\"(\\w+)\")?>((?:[^<]|</?b>)*)</td>"));
    auto cells = [&](qsizetype row) {
        QList<QRegularExpressionMatch> found;
        for (const QRegularExpressionMatch &m : cell.globalMatch(rows[row]))
            found << m;
        return found;
    };
    auto questions = [&](qsizetype i, qsizetype j) {
        return sheet.at(2 + i).toArray().at(2 + j).toString().split(QStringLiteral(", "), Qt::SkipEmptyParts);
    };
    for (qsizetype i = 0; i < pupils; ++i) {
        const QList<QRegularExpressionMatch> got = cells(1 + i);
        QCOMPARE(got.size(), pupils);
        for (qsizetype j = 0; j < pupils; ++j) {
            QStringList marked;
            for (const QString &q : questions(i, j))
                marked << (questions(j, i).contains(q) ? QStringLiteral("<b>%1</b>").arg(q) : q);
            const QString kind = i == j ? QStringLiteral("self") : QString();
            QVERIFY2(got[j].captured(2) == marked.join(QStringLiteral(", ")) && got[j].captured(1) == kind,
                qPrintable(QStringLiteral("%1 chose %2: %3").arg(i + 1).arg(j + 1).arg(got[j].captured(0))));
        }
    }
    // As written: Борисова (the second row) chose Алексеев (the first column) in all four, he chose
    // her as desk mate; Дмитриев (the fifth row) chose Васильев (the fourth column) in the first
    // three, he chose him back in the second and third.
    QCOMPARE(cells(2)[0].captured(0), QStringLiteral("<td><b>1</b>, 2, 3, 4</td>"));
    QCOMPARE(cells(5)[3].captured(0), QStringLiteral("<td>1, <b>2</b>, <b>3</b></td>"));
    QVERIFY(html.contains(QStringLiteral("Жирным выделен номер вопроса, в котором выбор взаимный")));
    QVERIFY(!html.contains(QStringLiteral("<td class=\"mutual\">")));
    const QList<QRegularExpressionMatch> received = cells(1 + pupils);
    QCOMPARE(received.size(), pupils);
    for (qsizetype j = 0; j < pupils; ++j)
        QCOMPARE(received[j].captured(2).toInt(), sheet.at(2 + pupils).toArray().at(2 + j).toInt());
}

// A class's five pictures (all four questions, then each), as their SVG text.
QStringList sociograms(const QString &html, const QString &className)
{
    const qsizetype from = html.indexOf(QStringLiteral("<h2>Класс %1</h2>").arg(className));
    const qsizetype to = html.indexOf(QStringLiteral("</section>"), from);
    QStringList svgs;
    static const QRegularExpression svg(
        QStringLiteral("<svg class=\"target\".*?</svg>"), QRegularExpression::DotMatchesEverythingOption);
    for (const QRegularExpressionMatch &m : svg.globalMatch(html.mid(from, to - from)))
        svgs << m.captured(0);
    return svgs;
}

void TestReportSociometry::sociogramsReadBack()
{
    const QString html = QString::fromUtf8(readAll(m_dir.filePath(QStringLiteral("отчёт/index.html"))));
    // 7А's mutual arrows are its planted pairs, question by question; the picture of all four
    // draws a pair once however many questions it chose in.
    const QStringList seventh = sociograms(html, QStringLiteral("7А"));
    QCOMPARE(seventh.size(), 5);
    const int mutualPairs[] = { 7, 3, 3, 1, 0 };
    static const QRegularExpression mutualGroup(
        QStringLiteral("<g class=\"mutual\"[^>]*>\n(.*?)</g>"), QRegularExpression::DotMatchesEverythingOption);
    for (int k = 0; k < 5; ++k) {
        const QString lines = mutualGroup.match(seventh[k]).captured(1);
        QVERIFY2(lines.count(QStringLiteral("<line")) == mutualPairs[k], qPrintable(QString::number(k)));
    }
    // The picture of all four marks 7А's group of friends, the boys who chose one another as desk
    // mates; the girls' group is of class monitors.
    QCOMPARE(seventh[0].count(QStringLiteral("<polygon class=\"group\"")), 1);
    QCOMPARE(seventh[1].count(QStringLiteral("<polygon")), 0);
    QVERIFY(seventh[0].contains(QStringLiteral(">Г1</text>")));
    QVERIFY(seventh[0].contains(QStringLiteral("группа друзей — выбрали друг друга")));

    // 8Б: each pupil stands in the band of the choices received in the picture's own question, as
    // the pupils' sheet counts them (the twins aside: their received choices are not theirs).
    const QJsonArray pupils = m_book.value(QStringLiteral("Социометрия")).toArray();
    const QStringList eighth = sociograms(html, QStringLiteral("8Б"));
    QCOMPARE(eighth.size(), 5);
    static const QRegularExpression band(QStringLiteral(
        "<circle cx=\"([0-9.]+)\" cy=\"([0-9.]+)\" r=\"([0-9.]+)\" fill=\"#(?:fdf0c4|e3f5e1|e8f0fb|f4f4f5)\""));
    static const QRegularExpression node(
        QStringLiteral("<g><title>[^<]*</title><[^>]*><text x=\"([0-9.]+)\" y=\"([0-9.]+)\"[^>]*>(\\d+)</text></g>"));
    for (int k = 0; k < 5; ++k) {
        QList<double> edges; // the bands' outer edges, from the outside in
        double cx = 0, cy = 0;
        for (const QRegularExpressionMatch &m : band.globalMatch(eighth[k])) {
            cx = m.captured(1).toDouble();
            cy = m.captured(2).toDouble();
            edges.prepend(m.captured(3).toDouble());
        }
        QCOMPARE(edges.size(), 4);
        int checked = 0;
        for (const QRegularExpressionMatch &m : node.globalMatch(eighth[k])) {
            const int number = m.captured(3).toInt();
            const double d = std::hypot(m.captured(1).toDouble() - cx, m.captured(2).toDouble() - 4 - cy);
            const QJsonArray row = pupils.at(13 + number - 1).toArray();
            const int received = row.at(k == 0 ? 9 : 4 + k).toInt();
            const int mean = 3 * (k == 0 ? 4 : 1);
            const int group = received >= 2 * mean ? 0 : received >= mean ? 1 : received > 0 ? 2 : 3;
            QVERIFY2(d <= edges[group] && (group == 0 || d > edges[group - 1]),
                qPrintable(QStringLiteral("picture %1, pupil %2 at %3, band %4").arg(k).arg(number).arg(d).arg(group)));
            ++checked;
        }
        QCOMPARE(checked, 11 - 2); // the twins are one node, "5, 6"
    }
}

void TestReportSociometry::problems()
{
    QStringList causes;
    for (const QJsonValue &r : m_book.value(QStringLiteral("Проблемы")).toArray())
        causes << r.toArray().at(2).toString();
    const QString expected[] = {
        "в списке класса 8Б имена № 5 «Константинова Анна» и № 6 «Константинова Ольга» совпадают в первых 12 буквах",
        "в списке класса 7А имена № 7 «Константинова Анна» и № 8 «Константинова Ольга» совпадают в первых 12 буквах",
        "повторная анкета: у ученицы № 4 «Григорьева Дарья» класса 8Б 2 записи (comp1/820.14c, строка 5; "
        "comp2/820.14c, строка 2). Одноклассников в них она выбрала по-разному. Учтена последняя прочитанная — в "
        "социометрии и в оценках",
        "ученица № 2 «Борисова Вера» выбрала себя в вопросе 4 (научная олимпиада): этот выбор не засчитан",
        "выбран одноклассник «Новиков Пётр», которого нет в списке класса 8Б (8Б.csv): он учтён в социометрии под № 11",
    };
    for (const QString &e : expected) {
        const bool found = std::any_of(causes.begin(), causes.end(), [&](const QString &c) { return c.startsWith(e); });
        QVERIFY2(found, qPrintable(e + QStringLiteral("\n in \n") + causes.join(QLatin1Char('\n'))));
    }
    QCOMPARE(causes.size(), 1 + int(std::size(expected))); // and the header
    // The list is named from the folder the report was run in, as the results files are.
    for (const QJsonValue &r : m_book.value(QStringLiteral("Проблемы")).toArray()) {
        if (r.toArray().at(2).toString().startsWith(QStringLiteral("в списке класса 8Б")))
            QCOMPARE(r.toArray().at(0).toString(), QStringLiteral("школа/8Б.csv"));
    }
    // How to write the list next time.
    QVERIFY(causes.filter(QStringLiteral("например имя перед фамилией: «Ольга Константинова»")).size() == 2);
}

void TestReportSociometry::page()
{
    const QString html = QString::fromUtf8(readAll(m_dir.filePath(QStringLiteral("отчёт/index.html"))));
    QVERIFY(html.contains(QStringLiteral("Ответили <strong>7 из 10</strong> (70 %)")));
    QVERIFY(html.contains(QStringLiteral("Ответили <strong>2 из 9</strong> (22 %)")));
    // The warning once, in 10А's section, and its pictures without statuses.
    const QString few = QStringLiteral("<strong>Ответили меньше двух третей класса: данные неполны");
    QCOMPARE(html.count(few), 1);
    QVERIFY(html.indexOf(few) > html.indexOf(QStringLiteral("<h2>Класс 10А</h2>")));
    QVERIFY(html.contains(QStringLiteral("Социограмма класса 10А: все четыре вопроса (данные неполны, без статусов)")));
    QVERIFY(html.contains(QStringLiteral("Социометрии нет: список класса 5А не найден")));
    QVERIFY(html.contains(QStringLiteral("Список класса 6В не найден, и социометрия построена по фамилиям в записях")));
    // Only the classes with statuses have status rings: 7А and 8Б, five pictures each and the
    // class teacher's summary.
    QCOMPARE(html.count(QStringLiteral("Кольца — сколько выборов получено")), 12);
    QCOMPARE(html.count(QStringLiteral("Статусы не определены:</text>")), 12);
    // The twins are one node with both numbers.
    QVERIFY(html.contains(QStringLiteral(">7, 8</text>")));
    QVERIFY(html.contains(QStringLiteral(">5, 6</text>")));
    // Boys and girls of 7А.
    QVERIFY(html.contains(QStringLiteral("Ответили мальчиков: <strong>3</strong>, девочек: <strong>5</strong>. Выборы "
                                         "другого пола: <strong>20 %</strong>")));
    QVERIFY(html.contains(QStringLiteral("Взаимных пар мальчик — девочка: <strong>1</strong>")));
    // Who needs attention in 8Б, most concerning first, in words that agree with the pupil's sex
    // where it is known: nobody chose Дмитриев, Жуков or Зайцева as a desk mate, the question of
    // closeness; Жуков and Зайцева were absent, which is said, and not that they are isolated.
    const qsizetype at
        = html.indexOf(QStringLiteral("<h3>Требуют внимания</h3>"), html.indexOf(QStringLiteral("<h2>Класс 8Б</h2>")));
    const QString attention = html.mid(at, html.indexOf(QStringLiteral("</ul>"), at) - at);
    const char *const inOrder[] = {
        "<strong>7. Дмитриев Егор</strong>: никто не выбрал соседом по парте; не выбран в 2 вопросах из 4</li>",
        "<strong>9. Жуков Илья</strong>: никто не выбрал соседом по парте; не выбран(а) в 3 вопросах из 4; не "
        "отвечал(а)</li>",
        "<strong>10. Зайцева Ирина</strong>: никто не выбрал соседом по парте; не выбран(а) в 3 вопросах из 4; не "
        "отвечал(а)</li>",
        "<strong>2. Борисова Вера</strong>: не выбрана в 2 вопросах из 4</li>",
        "<strong>4. Григорьева Дарья</strong>: не выбрана в 2 вопросах из 4</li>",
        "<strong>8. Егорова Жанна</strong>: не выбрана в 2 вопросах из 4</li>",
    };
    qsizetype after = 0;
    for (const char *line : inOrder) {
        const qsizetype found = attention.indexOf(QString::fromUtf8(line));
        QVERIFY2(found > after, line);
        after = found;
    }
    QCOMPARE(attention.count(QStringLiteral("<li>")), 6);
    // 10А gives no list: its data are incomplete.
    QVERIFY(html.contains(QStringLiteral("<p>Список не составлен: ответили меньше двух третей класса")));
    // A card: whom Громова chose and who chose her, mutual choices marked.
    QVERIFY(html.contains(QStringLiteral("<tr><td>Староста класса</td><td>4. Дёмина Е. ↔, 6. Ефимова Ж. ↔</td>"
                                         "<td>4. Дёмина Е. ↔, 6. Ефимова Ж. ↔</td><td>принятая</td></tr>")));
    // The boys' cards name their group of friends; the girls chose one another as class monitor,
    // which is not friendship.
    QCOMPARE(html.count(QStringLiteral("Группа друзей: группа 1 (1, 3, 5).")), 3);
    QVERIFY(!html.contains(QStringLiteral("(2, 4, 6), ")));
    // A twin's card: whose answer is whose is not known.
    QVERIFY(html.contains(QStringLiteral("<h4>8Б, 5. Константинова Анна</h4>\n<p>Ответила: не различить. Статус не "
                                         "определён: записи не различить.</p>")));
    // 8Б's readings: 7 of 10 answered; Кв over the four, 22 of 36, above 0.6; the isolation index 0.
    for (const char *reading :
        { "Ответили 7 из 10 (70 %) — не меньше двух третей: данных достаточно для выводов о классе.",
            "Взаимность Кв по всем вопросам = 0,61 — большинство выборов взаимны",
            "(много — больше 0,15, то есть ни разу не выбраны больше 15 % класса)." })
        QVERIFY2(html.contains(QString::fromUtf8(reading)), reading);
    // The legend of a picture: a pupil who did not answer, whose sex is not known.
    QVERIFY(html.contains(QStringLiteral(">не отвечал(а)</text>")));
    // Every formula beside its figure.
    for (const char *formula : { "Кв = 2П / выборов", "Cg = П / (N(N−1)/2)", "КБВ = (звёзды + предпочитаемые) / N" })
        QVERIFY2(html.contains(QString::fromUtf8(formula)), formula);
    // The pupils' tables: the columns, a pupil not on 8Б's list with his number in brackets, a twin.
    for (const char *part :
        { "<thead><tr><th>№</th><th>Ученик</th><th>Пол</th><th>Ответил(а)</th><th>Получено: Парта</th><th>Получено: "
          "Староста</th><th>Получено: Соревнования</th><th>Получено: Олимпиада</th><th>Получено всего</th><th>Сделано "
          "выборов</th><th title=\"пара, выбравшая друг друга в нескольких вопросах, считается в каждом\">Взаимных "
          "выборов (сумма по вопросам)</th><th>Индекс статуса</th><th>Статус</th></tr></thead>\n",
            "<tr class=\"g2\"><td class=\"n\">(11)</td><td>Новиков Пётр</td><td></td><td>нет</td><td class=\"n\">0</td>"
            "<td class=\"n\">0</td><td class=\"n\">0</td><td class=\"n\">1</td><td class=\"n\">1</td><td "
            "class=\"n\">0</td><td class=\"n\">0</td><td class=\"n\">0,03</td><td>принятый(ая)</td></tr>\n",
            "<tr><td class=\"n\">5</td><td>Константинова Анна</td><td></td><td>не различить</td><td></td><td></td>"
            "<td></td><td></td><td></td><td></td><td></td><td></td><td>не различить</td></tr>\n" })
        QVERIFY2(html.contains(QString::fromUtf8(part)), part);
    // The pictures: the four questions together and each question, for 8Б and 10А.
    QCOMPARE(html.count(QStringLiteral("<svg class=\"target\"")), 20);
    QVERIFY(!html.contains(QStringLiteral("отвергнут")));
}

void TestReportSociometry::anonymousReport()
{
    QStringList names = List8 + List10 + List7
        + QStringList { "Новиков", "Кот Матвей", "Соколов Иван", "Титова Анна", "Уткин Павел" };
    for (const QString &n : QStringList(names)) {
        names << n.left(12);
        if (n.section(QLatin1Char(' '), 0, 0).size() >= 5)
            names << n.section(QLatin1Char(' '), 0, 0); // the surname alone, where no common word holds it
    }
    const QString book = workbookText(m_dir.filePath(QStringLiteral("без имён/results.xlsx")));
    const QString page = QString::fromUtf8(readAll(m_dir.filePath(QStringLiteral("без имён/index.html"))));
    const QString csv = QString::fromUtf8(readAll(m_dir.filePath(QStringLiteral("без имён/results.csv"))));
    QVERIFY(book.contains(QStringLiteral("Социометрия")) && page.contains(QStringLiteral("Социограмма")));
    // The page's pupils' tables leave the names' column out.
    QCOMPARE(page.count(QStringLiteral("<thead><tr><th>№</th><th>Пол</th><th>Ответил(а)</th>")), 4);
    for (const QString &n : names) {
        QVERIFY2(!book.contains(n), qPrintable(n));
        QVERIFY2(!page.contains(n), qPrintable(n));
        QVERIFY2(!csv.contains(n), qPrintable(n));
    }
    // Pupils are their list numbers; Новиков comes after the list's last.
    const QJsonArray pupils = m_anonymousBook.value(QStringLiteral("Социометрия")).toArray();
    QCOMPARE(pupils.at(13).toArray().at(0).toString(), QStringLiteral("8Б"));
    QCOMPARE(pupils.at(13).toArray().at(2).toInt(), 1);
    QCOMPARE(pupils.at(23).toArray().at(2).toInt(), 11);
    // In «Записи», Дмитриев (7) chose Васильев (3) and, in the olympiad, Новиков (11).
    const QJsonArray records = m_anonymousBook.value(QStringLiteral("Записи")).toArray();
    const QJsonArray header = records.at(0).toArray();
    QJsonArray dmitriev;
    for (const QJsonValue &r : records) {
        if (r.toArray().at(0) == QJsonValue(QStringLiteral("8Б")) && r.toArray().at(5) == QJsonValue(7))
            dmitriev = r.toArray();
    }
    QVERIFY(!dmitriev.isEmpty());
    const qsizetype desk = header.toVariantList().indexOf(QStringLiteral("Парта 1"));
    const qsizetype olympiad = header.toVariantList().indexOf(QStringLiteral("Олимпиада 1"));
    QCOMPARE(dmitriev.at(desk).toInt(), 3);
    QCOMPARE(dmitriev.at(olympiad).toInt(), 11);
}

void TestReportSociometry::printedPage()
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (chromium.isEmpty() || pdftotext.isEmpty())
        QFAIL("chromium or pdftotext (poppler-utils) is not installed: run scripts/install-deps.sh");
    QTemporaryDir profile;
    const QString pdf = m_dir.filePath(QStringLiteral("отчёт.pdf"));
    QProcess p;
    p.start(chromium,
        headlessChromium(profile.path())
            + QStringList { QStringLiteral("--no-pdf-header-footer"), QStringLiteral("--print-to-pdf=") + pdf,
                QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("отчёт/index.html"))).toString() });
    QVERIFY(p.waitForFinished(120000));
    QVERIFY2(QFileInfo(pdf).size() > 0, p.readAllStandardError().constData());

    // The text of each page, pages split by form feeds.
    QProcess text;
    text.start(pdftotext, { pdf, QStringLiteral("-") });
    QVERIFY(text.waitForFinished(60000));
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'));
    for (QString &page : pages)
        page = page.simplified();
    // The heading above each picture, and the picture's own title inside it.
    int figures = 0;
    for (const QString &cls : { QStringLiteral("8Б"), QStringLiteral("10А") }) {
        for (const char *question : { "все четыре вопроса", "сосед по парте", "староста класса",
                 "спортивные соревнования", "научная олимпиада" }) {
            const QString heading = QStringLiteral("Социограмма класса %1: %2").arg(cls, QString::fromUtf8(question));
            const QString picture = QStringLiteral("Класс %1: %2").arg(cls, QString::fromUtf8(question));
            qsizetype at = -1;
            for (qsizetype i = 0; i < pages.size() && at < 0; ++i) {
                if (pages[i].contains(heading))
                    at = i;
            }
            QVERIFY2(at >= 0, qPrintable(heading));
            QVERIFY2(pages[at].contains(heading + QLatin1Char(' ') + picture) || pages[at].contains(picture),
                qPrintable(QStringLiteral("%1: its picture is not on page %2").arg(heading).arg(at + 1)));
            ++figures;
        }
    }
    QCOMPARE(figures, 10);
    // No card is split across pages: each page ends every card it begins (a twin's tells no status).
    int cards = 0;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const qsizetype begun = pages[i].count(QStringLiteral("Статус по всем вопросам:"))
            + pages[i].count(QStringLiteral("Статус не определён: записи не различить"));
        QVERIFY2(begun == pages[i].count(QStringLiteral("Группа друзей:")),
            qPrintable(QStringLiteral("page %1 splits a card").arg(i + 1)));
        cards += int(begun);
    }
    QCOMPARE(cards, 3 + 9 + 11 + 9);
    // Nor is a parent's card: one for each pupil of a list, or of 6В's records.
    int parentCards = 0;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const qsizetype begun = pages[i].count(QStringLiteral("Для родителей:"));
        QVERIFY2(begun == pages[i].count(QStringLiteral("Что это значит:")),
            qPrintable(QStringLiteral("page %1 splits a parent's card").arg(i + 1)));
        parentCards += int(begun);
    }
    QCOMPARE(parentCards, 3 + 9 + 10 + 9);
    // Each class teacher's summary is one page: its figures, groups, list and picture together.
    for (const QString &cls :
        { QStringLiteral("6В"), QStringLiteral("7А"), QStringLiteral("8Б"), QStringLiteral("10А") }) {
        const QString heading = QStringLiteral("Класс %1: сводка для классного руководителя").arg(cls);
        const auto page
            = std::find_if(pages.begin(), pages.end(), [&](const QString &p) { return p.contains(heading); });
        QVERIFY2(page != pages.end(), qPrintable(heading));
        for (const QString &part : { QStringLiteral("Группы друзей:"), QStringLiteral("Требуют внимания:"),
                 QStringLiteral("Класс %1: все четыре вопроса").arg(cls) })
            QVERIFY2(page->contains(part), qPrintable(heading + QStringLiteral(": ") + part));
    }
    // No page holds a heading alone: every page's text goes on past its last heading.
    static const QRegularExpression heading(
        QStringLiteral("(Социограмма класса \\S+: [^0-9]+|Социоматрица|Класс \\S+)$"));
    for (qsizetype i = 0; i < pages.size(); ++i)
        QVERIFY2(
            !heading.match(pages[i]).hasMatch(), qPrintable(QStringLiteral("page %1 ends with a heading").arg(i + 1)));
}

namespace
{

// The chapter of a class on the page: its heading, its sections and its pupils' cards.
QString chapter(const QString &html, const QString &name)
{
    const qsizetype from = html.indexOf(QStringLiteral("<h2>Класс %1</h2>").arg(name));
    if (from < 0)
        return {};
    qsizetype to = html.indexOf(QStringLiteral("<section class=\"class\""), from);
    if (to < 0)
        to = html.indexOf(QStringLiteral("<section id=\"problems\">"), from);
    return html.mid(from, to - from);
}

// A pupil of each class of the school, on no other class's list.
const std::pair<const char *, const char *> ClassesAndPupils[] = { { "5А", "Кот Матвей" }, { "6В", "Соколов Иван" },
    { "7А", "Громова Дина" }, { "8Б", "Алексеев Артём" }, { "10А", "Орлов Пётр" } };

} // namespace

void TestReportSociometry::chosenClasses_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("classes"); // as the report names them
    QTest::addColumn<QString>("named"); // the page's title and heading
    QTest::addColumn<int>("problems");
    QTest::addColumn<int>("cards");

    // All of 8Б's problems (its list's twins, Григорьева twice, Борисова choosing herself, Новиков)
    // but 7А's twins.
    QTest::newRow("one class") << QStringList { "8Б" } << QStringList { "8Б" } << "— 8Б|класса 8Б" << 4 << 11;
    QTest::newRow("two, in any order and letter case")
        << QStringList { "10а", "7А" } << QStringList { "7А", "10А" } << "— 7А, 10А|классов 7А, 10А" << 1 << 9 + 9;
}

void TestReportSociometry::chosenClasses()
{
    QFETCH(QStringList, given);
    QFETCH(QStringList, classes);
    QFETCH(QString, named);
    QFETCH(int, problems);
    QFETCH(int, cards);
    const QString out = m_dir.filePath(QStringLiteral("классы ") + classes.join(QLatin1Char(' ')));
    QStringList args { m_school, QStringLiteral("--lists"), m_dir.filePath(QStringLiteral("lists")),
        QStringLiteral("-o"), out };
    for (const QString &c : given)
        args << QStringLiteral("--class") << c;
    const Run r = runReport(args, m_dir.path());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));

    // The workbook: the rows of these classes in every table across classes, cell for cell those
    // of the school's book; these classes' own sheets as they were; the others' sheets gone.
    const QJsonObject book = workbookSheets(out + QStringLiteral("/results.xlsx"));
    QStringList sheets;
    auto theirs = [&](const QString &sheet, int classColumn) {
        const QJsonArray whole = m_book.value(sheet).toArray();
        QJsonArray expected { whole.at(0) };
        for (const QJsonValue &row : whole) {
            if (classes.contains(row.toArray().at(classColumn).toString()))
                expected << row;
        }
        // «Предметы» ends each subject with the school's row: of these classes alone, a row that the
        // school's book does not hold; each subject has one.
        QJsonArray got;
        int schoolRows = 0;
        for (const QJsonValue &row : book.value(sheet).toArray()) {
            if (row.toArray().at(classColumn).toString() == QStringLiteral("Вся школа"))
                ++schoolRows;
            else
                got << row;
        }
        QCOMPARE(schoolRows, sheet == QStringLiteral("Предметы") ? 10 : 0); // ten subjects
        QVERIFY2(got == expected, qPrintable(sheet));
        sheets << sheet;
    };
    theirs(QStringLiteral("Записи"), 0);
    theirs(QStringLiteral("Предметы"), 1);
    theirs(QStringLiteral("Классы"), 0);
    theirs(QStringLiteral("Социометрия"), 0);
    theirs(QStringLiteral("Группы"), 0);
    for (const QString &c : classes) {
        for (const QString &sheet : { c, QStringLiteral("Матрица ") + c }) {
            QVERIFY2(book.value(sheet) == m_book.value(sheet), qPrintable(sheet));
            sheets << sheet;
        }
    }
    const QJsonArray problemRows = book.value(QStringLiteral("Проблемы")).toArray();
    QCOMPARE(problemRows.size(), 1 + problems);
    for (const QJsonValue &row : problemRows)
        QVERIFY2(m_book.value(QStringLiteral("Проблемы")).toArray().contains(row), qPrintable(show(row.toArray())));
    sheets << QStringLiteral("Проблемы");
    QStringList keys = book.keys();
    keys.sort();
    sheets.sort();
    QCOMPARE(keys, sheets);

    // The table: these classes' rows of the school's, in its order.
    const QStringList wholeCsv
        = QString::fromUtf8(readAll(m_dir.filePath(QStringLiteral("отчёт/results.csv")))).split(QStringLiteral("\r\n"));
    const QStringList csv
        = QString::fromUtf8(readAll(out + QStringLiteral("/results.csv"))).split(QStringLiteral("\r\n"));
    QStringList expectedCsv;
    for (const QString &line : wholeCsv) {
        if (csv.contains(line))
            expectedCsv << line;
    }
    QCOMPARE(csv, expectedCsv);
    qsizetype records = 0;
    for (const QJsonValue &row : book.value(QStringLiteral("Записи")).toArray())
        records += classes.contains(row.toArray().at(0).toString());
    QCOMPARE(csv.size(), 1 + records + 1); // the header, and nothing after the last CR LF

    // The page: named after these classes, their chapters as in the school's page, nothing of the school
    // as a whole or of the other classes.
    const QString html = QString::fromUtf8(readAll(out + QStringLiteral("/index.html")));
    const QString wholeHtml = QString::fromUtf8(readAll(m_dir.filePath(QStringLiteral("отчёт/index.html"))));
    QVERIFY2(html.contains(QStringLiteral("<title>Результаты анкетирования %1</title>").arg(named.section('|', 0, 0))),
        qPrintable(html.left(300)));
    QVERIFY(html.contains(QStringLiteral("<h1>Результаты анкетирования %1</h1>").arg(named.section('|', 1))));
    for (const char *schoolWide : { "id=\"school\"", "Школа в целом", "Предметы по классам", "Социометрия по классам" })
        QVERIFY2(!html.contains(QString::fromUtf8(schoolWide)), schoolWide);
    for (const auto &[name, pupil] : ClassesAndPupils) {
        const QString c = QString::fromUtf8(name);
        if (classes.contains(c)) {
            QVERIFY2(!chapter(html, c).isEmpty() && chapter(html, c) == chapter(wholeHtml, c), name);
        } else {
            QVERIFY2(!html.contains(c), name);
            QVERIFY2(!html.contains(QString::fromUtf8(pupil)), pupil);
        }
    }
    QCOMPARE(html.count(QStringLiteral("<div class=\"card\">")), cards);
}

void TestReportSociometry::unknownClass()
{
    const QString out = m_dir.filePath(QStringLiteral("нет класса"));
    const Run r = runReport({ m_school, QStringLiteral("--class"), QStringLiteral("8Б"), QStringLiteral("--class"),
                                QStringLiteral("9В"), QStringLiteral("-o"), out },
        m_dir.path());
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.err,
        QStringLiteral("Класса «9В» нет среди прочитанных: 5А, 6В, 7А, 8Б, 10А. Укажите после --class класс так, как "
                       "он назван в отчёте.\n"));
    QVERIFY(!QFileInfo::exists(out));
}

void TestReportSociometry::parentCards()
{
    // Each class's pupils in the order of their cards: the list's, or 6В's names in the records.
    const std::pair<const char *, QStringList> classes[] = { { "6В", { "Соколов Иван", "Титова Анна", "Уткин Павел" } },
        { "7А", List7 }, { "8Б", List8 }, { "10А", List10 } };
    static const QRegularExpression number(QStringLiteral("№\\s*(\\d+)"));
    for (const bool noNames : { false, true }) {
        const QString html = QString::fromUtf8(readAll(
            m_dir.filePath(noNames ? QStringLiteral("без имён/index.html") : QStringLiteral("отчёт/index.html"))));
        for (const auto &[name, pupils] : classes) {
            const QString where = QStringLiteral("%1%2").arg(
                QString::fromUtf8(name), noNames ? QStringLiteral(", без имён") : QString());
            const QString c = chapter(html, QString::fromUtf8(name));
            const qsizetype from = c.indexOf(QStringLiteral("<h3>Карточки для беседы с родителями</h3>"));
            QVERIFY2(from > 0, qPrintable(where));
            QVERIFY(c.mid(from).contains(QStringLiteral("Эти карточки можно распечатать и отдать родителям")));
            const QString section = c.mid(from, c.indexOf(QStringLiteral("</div>\n</div>\n"), from) - from);
            const QStringList cards = section.split(QStringLiteral("<div class=\"card parent\">")).mid(1);
            QCOMPARE(cards.size(), pupils.size());
            for (qsizetype k = 0; k < cards.size(); ++k) {
                const QString &card = cards[k];
                const QString who = QStringLiteral("%1, card %2:\n%3").arg(where).arg(k + 1).arg(card);
                QVERIFY2(
                    card.contains(noNames
                            ? QStringLiteral("%1, № %2</h4>").arg(QString::fromUtf8(name)).arg(k + 1)
                            : QStringLiteral("%1, %2. %3</h4>").arg(QString::fromUtf8(name)).arg(k + 1).arg(pupils[k])),
                    qPrintable(who));
                // No other pupil of the class by name, short name ("Иванов П.") or number.
                for (qsizetype j = 0; j < pupils.size(); ++j) {
                    const QStringList words = pupils[j].split(QLatin1Char(' '));
                    const QString shortName = words[0] + QLatin1Char(' ') + words[1].left(1) + QLatin1Char('.');
                    QVERIFY2(j == k || (!card.contains(pupils[j]) && !card.contains(shortName)),
                        qPrintable(pupils[j] + QStringLiteral(" on ") + who));
                }
                QVERIFY2(!card.contains(QStringLiteral("Новиков П")), qPrintable(who)); // chosen in 8Б, not on its list
                for (const QRegularExpressionMatch &m : number.globalMatch(card))
                    QVERIFY2(m.captured(1).toInt() == k + 1, qPrintable(m.captured(0) + QStringLiteral(" on ") + who));
            }
        }
        // Громова (7А, 2): chosen as class monitor by Дёмина and Ефимова, who she chose too, in the
        // competition by Волков, whom she chose, and in the olympiad by Белов; no desk mate chose her
        // back, and so she is in no group of friends.
        const QString c = chapter(html, QStringLiteral("7А"));
        const QString card = c.section(QStringLiteral("<div class=\"card parent\">"), 2, 2);
        for (const char *part : { "<tr><td>Сосед по парте</td><td class=\"n\">0</td><td class=\"n\">0</td></tr>",
                 "<tr><td>Староста класса</td><td class=\"n\">2</td><td class=\"n\">2</td></tr>",
                 "<tr><td>Спортивные соревнования</td><td class=\"n\">1</td><td class=\"n\">1</td></tr>",
                 "<tr><td>Научная олимпиада</td><td class=\"n\">1</td><td class=\"n\">0</td></tr>",
                 "<tr><td>Всего выборов по четырём вопросам</td><td class=\"n\">4</td><td class=\"n\">3</td></tr>",
                 "<p>Одноклассников, которые выбрали ребёнка хотя бы в одном вопросе: 4.</p>",
                 "<p>Статус в классе: принятая.</p>",
                 "<p>В группу друзей (трое и больше, выбравших друг друга соседом по парте) ребёнок не входит.</p>",
                 "Что это значит: у ребёнка есть связи в классе" })
            QVERIFY2(card.contains(QString::fromUtf8(part)),
                qPrintable(QString::fromUtf8(part) + QStringLiteral("\n in \n") + card));
    }
    // Лаптева (10А, 3) was absent; her class answered too little for a status, and the card says how little.
    const QString html = QString::fromUtf8(readAll(m_dir.filePath(QStringLiteral("отчёт/index.html"))));
    const QString card
        = chapter(html, QStringLiteral("10А")).section(QStringLiteral("<div class=\"card parent\">"), 3, 3);
    QVERIFY2(!card.contains(QStringLiteral("Статус в классе"))
            && card.contains(QStringLiteral("анкету заполнили 2 из 9 учеников"))
            && card.contains(QStringLiteral("Ребёнок анкету не заполнял")),
        qPrintable(card));
}

void TestReportSociometry::imperfectAnswers()
{
    const QString school = m_dir.filePath(QStringLiteral("9В"));
    writeFile(school + QStringLiteral("/comp1/930.14c"), resultsFile(class9comp1()));
    writeFile(school + QStringLiteral("/comp2/930.14c"), resultsFile(class9comp2()));
    writeFile(school + QStringLiteral("/9В.csv"), listFile(List9));
    const QString out = m_dir.filePath(QStringLiteral("отчёт 9В"));
    const Run r = runReport({ school, QStringLiteral("-o"), out }, m_dir.path());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QJsonObject book = workbookSheets(out + QStringLiteral("/results.xlsx"));

    // Рябов counts once: 7 pupils, in the sheet of the class and in the subjects' counts.
    const QJsonArray classSheet = book.value(QStringLiteral("9В")).toArray();
    QCOMPARE(classSheet.at(1).toArray().at(0).toString(), QStringLiteral("Учеников"));
    QCOMPARE(classSheet.at(1).toArray().at(1).toInt(), 7);
    // The pupils: the girls' statuses marked as resting on Рябов's records; Дьячков's damaged
    // record, neither answered nor isolated; four isolated, Зотов absent among them.
    QMap<QString, QString> answered, status;
    for (const QJsonValue &v : book.value(QStringLiteral("Социометрия")).toArray()) {
        const QJsonArray a = v.toArray();
        if (a.at(0).toString() == QStringLiteral("9В")) {
            answered[a.at(2).toString()] = a.at(4).toString();
            status[a.at(2).toString()] = a.last().toString();
        }
    }
    QCOMPARE(status.value(QStringLiteral("Аксенова Анна")), QStringLiteral("принятая (?)"));
    QCOMPARE(status.value(QStringLiteral("Белкина Белла")), QStringLiteral("принятая (?)"));
    QCOMPARE(status.value(QStringLiteral("Ковалёв Кирилл")), QStringLiteral("принятый"));
    QCOMPARE(answered.value(QStringLiteral("Дьячков Денис")), QStringLiteral("запись повреждена"));
    QCOMPARE(status.value(QStringLiteral("Дьячков Денис")), QStringLiteral("запись повреждена"));
    const QJsonArray classes = book.value(QStringLiteral("Классы")).toArray();
    QCOMPARE(classes.size(), 2);
    const QJsonArray header = classes.at(0).toArray();
    auto cell = [&](const char *title) {
        for (qsizetype i = 0; i < header.size(); ++i) {
            if (header.at(i).toString() == QString::fromUtf8(title))
                return classes.at(1).toArray().at(i);
        }
        return QJsonValue(QJsonValue::Undefined);
    };
    QCOMPARE(cell("Ответили"), QJsonValue(7));
    QCOMPARE(cell("Изолированные"), QJsonValue(4)); // Ершов, Жукова, Зотов, Иванова; not Дьячков

    const QString html = QString::fromUtf8(readAll(out + QStringLiteral("/index.html")));
    // The class page says what the repeat does, and names whom it touches.
    QVERIFY2(html.contains(QStringLiteral("У 4. Рябов Роман 2 анкеты (comp1/930.14c, строка 3; comp2/930.14c, строка "
                                          "3) с разными выборами одноклассников.")),
        qPrintable(html));
    QVERIFY(html.contains(
        QStringLiteral("От того, какая верна, зависит статус: 1. Аксенова Анна, 2. Белкина Белла. Он помечен «(?)»")));
    QVERIFY(html.contains(QStringLiteral("Анкет: <strong>7</strong> (и повторных, не учтённых: 1")));
    QVERIFY(html.contains(QStringLiteral("Заполнили, но запись повреждена и не прочитана: 1")));
    // A girl's card says it too.
    QCOMPARE(html.count(QStringLiteral("(?) Статус зависит от того, какая из повторных анкет № 4 верна")), 2);
    // Дьячков is not among those who need attention; the absent Зотов is marked absent.
    const qsizetype at = html.indexOf(QStringLiteral("<h3>Требуют внимания</h3>"));
    const QString attention = html.mid(at, html.indexOf(QStringLiteral("</ul>"), at) - at);
    QVERIFY(!attention.contains(QStringLiteral("Дьячков")));
    QVERIFY2(attention.contains(QStringLiteral("<strong>8. Зотов Захар</strong>: никто из ответивших не выбрал ни в "
                                               "одном вопросе; не отвечал(а)</li>")),
        qPrintable(attention));
    // «Проблемы» names Дьячков, with his line, and the two records of Рябов.
    const QJsonArray problems = book.value(QStringLiteral("Проблемы")).toArray();
    QStringList causes;
    for (const QJsonValue &v : problems)
        causes << v.toArray().at(0).toString() + QLatin1Char(':') + QString::number(v.toArray().at(1).toInt())
                + QLatin1Char(' ') + v.toArray().at(2).toString();
    const QString all = causes.join(QLatin1Char('\n'));
    QVERIFY2(all.contains(QStringLiteral("comp1/930.14c:4 запись ученика (ученицы) № 5 «Дьячков Денис» класса 9В "
                                         "повреждена")),
        qPrintable(all));
    QVERIFY2(
        all.contains(QStringLiteral("От того, какая запись верна, зависит статус учеников № 1, 2")), qPrintable(all));
    // Each kind under a heading that tells the truth about its records: Дьячков's line was not
    // read, Рябов's records were counted.
    for (const QJsonValue &v : problems) {
        const QJsonArray a = v.toArray();
        if (a.at(2).toString().startsWith(QStringLiteral("повторная анкета")))
            QCOMPARE(a.at(3).toString(), QStringLiteral("учтено"));
        if (a.at(2).toString().startsWith(QStringLiteral("строка не прочитана")))
            QCOMPARE(a.at(3).toString(), QStringLiteral("не вошло в отчёт"));
    }
    const qsizetype notRead = html.indexOf(QStringLiteral("<h3>Не вошло в отчёт</h3>")),
                    cut = html.indexOf(QStringLiteral("строка не прочитана как запись"), notRead),
                    counted = html.indexOf(QStringLiteral("<h3>Учтено, но проверьте</h3>")),
                    repeat = html.indexOf(QStringLiteral("повторная анкета: у ученика № 4"), counted);
    QVERIFY(notRead > 0 && notRead < cut && cut < counted && counted < repeat);
    // The parents' cards: Аксенова's status resting on a classmate's records, who is not named;
    // Дьячков's lost answers.
    const QString cards = html.mid(html.indexOf(QStringLiteral("<h3>Карточки для беседы с родителями</h3>")));
    const QString first = cards.section(QStringLiteral("<div class=\"card parent\">"), 1, 1);
    QVERIFY2(first.contains(QStringLiteral("<p>Статус в классе: принятая (?): он зависит от того, какую из повторных "
                                           "анкет одного из одноклассников считать верной.</p>"))
            && !first.contains(QStringLiteral("Рябов")) && !first.contains(QStringLiteral("№ 4")),
        qPrintable(first));
    const QString damaged = cards.section(QStringLiteral("<div class=\"card parent\">"), 5, 5);
    QVERIFY2(damaged.contains(QStringLiteral("Дьячков"))
            && damaged.contains(QStringLiteral("анкета ребёнка записана с "
                                               "повреждением")),
        qPrintable(damaged));
}

QTEST_GUILESS_MAIN(TestReportSociometry)
#include "tst_reportsociometry.moc"
