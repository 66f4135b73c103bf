// The report program as a user runs it: its exit codes and messages, and its
// three outputs read back by other tools: the CSV cell for cell, the workbook
// with python3-openpyxl, the page in a headless Debian chromium.
#include "ProgramRun.h"
#include "SchoolFixture.h"

#include "subjects/SubjectCatalogue.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace
{

// The CSV split into rows and cells; no cell of the school holds ; or ".
QList<QStringList> csvRows(const QByteArray &bytes)
{
    QList<QStringList> rows;
    const QString text = QString::fromUtf8(bytes.mid(3));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        rows << lines[i].split(QLatin1Char(';'));
    return rows;
}

// Each record of the school as the CSV must hold it, worked out by hand from
// make_fixtures.py. Groups: file, record, class, stream, surname, sex | grades
// | homework | distraction | interest | favourite | demanding | extra |
// classmates | seconds.
const char *const ExpectedRows[] = {
    "510.14c;1;5;1;Орлова Анна;Ж;"
    "5;0;0;5;4;5;5;4;5;4;"
    "20;0;0;10;10;20;30;30;10;10;"
    "0;0;0;5;5;0;0;0;5;5;"
    "7;0;0;6;8;9;7;6;5;8;"
    "Математика;Литература;Русский язык;"
    "Русский язык;Математика;Иностранный язык;"
    "1;2;8;0;0;"
    ";;;;;;;;;;;;"
    "300;999",

    "730.14c;1;7;3;Лебедев;М;"
    "4;3;нет;4;4;3;4;4;4;3;"
    "20;20;0;10;10;20;20;20;10;10;"
    "10;10;0;10;10;10;10;10;10;10;"
    "5;5;0;5;5;5;5;5;5;5;"
    "История;Биология;География;"
    "Физика;История;Информатика;"
    "4;4;4;4;4;"
    ";;;;;;;;;;;;"
    "7;1",

    // Line 3 of 730.14c is damaged: the next record is number 3.
    "730.14c;3;7;3;Зайцева;Ж;"
    "5;5;5;5;5;5;5;5;5;5;"
    "90;90;90;90;90;90;90;90;90;90;"
    "0;0;0;0;0;0;0;0;0;0;"
    "9;9;9;9;9;9;9;9;9;9;"
    "Химия;Физика;Алгебра;"
    "Алгебра;Физика;Химия;"
    "9;9;9;9;9;"
    ";;;;;;;;;;;;"
    "999;",

    "920.14c;1;9;2;Иванов;М;"
    "5;4;нет;3;5;4;5;4;3;5;"
    "30;20;10;0;10;40;20;30;0;60;"
    "5;10;0;20;5;0;10;30;40;0;"
    "9;7;3;5;6;8;4;2;1;9;"
    "Алгебра;Информатика;Литература;"
    "Физика;Русский язык;Алгебра;"
    "3;0;9;1;5;"
    "Петрова;Сидоров;;Петрова;;;Сидоров;Кузнецов;;Петрова;Сидоров;Кузнецов;"
    "95;610",

    "920.14c;2;9;2;Петрова;Ж;"
    "4;4;5;5;5;5;5;5;4;4;"
    "60;30;30;20;20;30;40;60;10;10;"
    "0;0;5;0;0;0;5;0;0;10;"
    "8;6;7;9;9;8;9;9;6;5;"
    "Литература;Русский язык;История;"
    "Алгебра;Русский язык;Иностранный язык;"
    "9;6;0;0;2;"
    "Иванов;;;Петрова;;;Кузнецов;Иванов;Сидоров;;;;"
    "120;",

    "920.14c;3;9;2;Сидоров;М;"
    "3;2;3;4;нет;3;3;3;4;5;"
    "0;0;0;0;0;0;0;0;0;90;"
    "40;40;30;20;40;40;40;40;30;5;"
    "2;1;0;3;1;0;2;1;4;9;"
    "Информатика;Физика;Алгебра;"
    "Химия;Физика;Русский язык;"
    "0;0;9;0;0;"
    "Иванов;Кузнецов;;Иванов;;;Иванов;Кузнецов;;Иванов;;;"
    "40;100",

    "sub/Школа1170.14c;1;11;7;Ким;М;"
    "4;4;4;4;4;4;4;4;4;4;"
    "10;10;10;10;10;10;10;10;10;10;"
    "5;5;5;5;5;5;5;5;5;5;"
    "3;3;3;3;3;3;3;3;3;3;"
    "Иностранный язык;Биология;История;"
    "Иностранный язык;Биология;История;"
    "1;1;1;1;1;"
    ";;;;;;;;;;;;"
    ";",

    "sub/Школа1170.14c;2;11;7;;Ж;"
    "3;3;3;3;3;3;3;3;3;нет;"
    "40;40;40;40;40;40;40;40;40;40;"
    "20;20;20;20;20;20;20;20;20;20;"
    "1;1;1;1;1;1;1;1;1;1;"
    "Физика;Химия;Биология;"
    "География;Информатика;Алгебра;"
    "0;0;0;0;7;"
    ";;;;;;;;;;;;"
    "-3;700",
};

const char ExpectedHeader[]
    = "Файл;Запись;Класс;Код потока;Фамилия;Пол;"
      "Оценка Математика / алгебра;Оценка Физика;Оценка Химия;Оценка История;Оценка Биология;Оценка Иностранный язык;"
      "Оценка Литература;Оценка Русский язык;Оценка География;Оценка Информатика;"
      "Домашняя работа Математика / алгебра;Домашняя работа Физика;Домашняя работа Химия;Домашняя работа История;"
      "Домашняя работа Биология;Домашняя работа Иностранный язык;Домашняя работа Литература;"
      "Домашняя работа Русский язык;Домашняя работа География;Домашняя работа Информатика;"
      "Отвлечение Математика / алгебра;Отвлечение Физика;Отвлечение Химия;Отвлечение История;Отвлечение Биология;"
      "Отвлечение Иностранный язык;Отвлечение Литература;Отвлечение Русский язык;Отвлечение География;"
      "Отвлечение Информатика;"
      "Интерес Математика / алгебра;Интерес Физика;Интерес Химия;Интерес История;Интерес Биология;Интерес Иностранный "
      "язык;"
      "Интерес Литература;Интерес Русский язык;Интерес География;Интерес Информатика;"
      "Любимый 1;Любимый 2;Любимый 3;Требовательный 1;Требовательный 2;Требовательный 3;"
      "Доп Экономика и финансы;Доп Мировая культура;Доп Спортивные секции;Доп Религиозное образование;"
      "Доп Военное образование;"
      "Одноклассник 1;Одноклассник 2;Одноклассник 3;Одноклассник 4;Одноклассник 5;Одноклассник 6;"
      "Одноклассник 7;Одноклассник 8;Одноклассник 9;Одноклассник 10;Одноклассник 11;Одноклассник 12;"
      "Секунды оценки;Секунды теста";

const char XlsxReader[] = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": book.sheetnames, "cells": []}
for ref in sys.argv[2:]:
    sheet, cell = ref.split("!")
    v = book[sheet][cell].value
    out["cells"].append(None if v is None else (round(v, 2) if isinstance(v, float) else v))
rows = book["Записи"].iter_rows(values_only=True)
out["records"] = sum(1 for _ in rows) - 1
out["filter"] = book["Записи"].auto_filter.ref
out["format"] = [book["9Б"][c].number_format for c in ("H8", "I8", "K8")]
print(json.dumps(out, ensure_ascii=False))
)";

} // namespace

class TestReportProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exitCodes_data();
    void exitCodes();
    void resultsFileGiven_data();
    void resultsFileGiven();
    void csvCellForCell();
    void csvWithoutNames();
    void xlsxReadBack();
    void pageIsSelfContained();
    void pageInBrowser();
    void pageWithoutNames();
    void subjectNames();
    void subjectTablesOnPage();

private:
    QTemporaryDir m_dir;
    QString m_report; // the report of the school, written to the default folder
    QString m_anonymous; // the same with --no-names
};

void TestReportProgram::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Without -o the report goes to ./отчёт.
    const Run r = runReport({ schoolFolder() }, m_dir.path());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    m_report = m_dir.filePath(QStringLiteral("отчёт"));
    QCOMPARE(r.out.trimmed(), QStringLiteral("Отчёт записан в «отчёт»: файлов 4, классов 4, записей 8, проблем 4."));
    m_anonymous = m_dir.filePath(QStringLiteral("без имён"));
    const Run a
        = runReport({ schoolFolder(), QStringLiteral("--no-names"), QStringLiteral("-o"), m_anonymous }, m_dir.path());
    QVERIFY2(a.exitCode == 0, qPrintable(a.err));
}

void TestReportProgram::exitCodes_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // a part of stderr

    QTest::newRow("no folder") << QStringList {} << 2 << "Не указана папка с файлами результатов";
    QTest::newRow("unknown option") << QStringList { "--nonames", "." } << 2 << "Неизвестный ключ «--nonames»";
    QTest::newRow("-o without a folder") << QStringList { ".", "-o" } << 2 << "После -o укажите папку";
    QTest::newRow("missing folder") << QStringList { "нет такой" } << 2 << "Папка «нет такой» не найдена";
    QTest::newRow("missing results file") << QStringList { "нет.14c" } << 2 << "Папка «нет.14c» не найдена";
    QTest::newRow("no results files") << QStringList { "пусто" } << 1
                                      << "В папке «пусто» нет ни одного файла результатов (*.14c)";
    QTest::newRow("report folder is a file") << QStringList { schoolFolder(), "-o", "файл" } << 3
                                             << "Не удалось создать папку отчёта «файл»: под этим именем уже есть файл";
    QTest::newRow("report folder under a file")
        << QStringList { schoolFolder(), "-o", "файл/отчёт" } << 3
        << "Не удалось создать папку отчёта «файл/отчёт»: в пути к файлу вместо папки стоит файл. Проверьте права на "
           "запись или укажите другую папку ключом -o.";
    QTest::newRow("a file that is no results file")
        << QStringList { "файл" } << 2 << "«файл» — файл, а не папка и не файл результатов (*.14c)";
    QTest::newRow("report file cannot be written") << QStringList { schoolFolder(), "-o",
        "занято" } << 3 << "Не удалось записать отчёт в папку «занято»: на месте файла «results.csv» стоит папка";
    QTest::newRow("help") << QStringList { "--help" } << 0 << "";
}

void TestReportProgram::exitCodes()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkdir(QStringLiteral("пусто")));
    // A folder where the report's table should go.
    QVERIFY(QDir(work.path()).mkpath(QStringLiteral("занято/results.csv")));
    QFile file(work.filePath(QStringLiteral("файл")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const Run r = runReport(args, work.path());
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    if (exitCode != 0)
        QVERIFY(!QFileInfo::exists(work.filePath(QStringLiteral("отчёт"))));
    else
        QVERIFY(r.out.startsWith(QStringLiteral("Использование: anketa-report")));
}

// A results file named instead of its folder is read as it would be found
// there; a link to the file or to the folder is read as what it leads to.
void TestReportProgram::resultsFileGiven_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<QString>("written");

    const QString file = QDir(schoolFolder()).filePath(QStringLiteral("920.14c"));
    QTest::newRow("the file") << file << false << "файлов 1, классов 1";
    QTest::newRow("a link to the file") << file << true << "файлов 1, классов 1";
    QTest::newRow("a link to the folder") << schoolFolder() << true << "файлов 4, классов 4";
}

void TestReportProgram::resultsFileGiven()
{
    QFETCH(QString, given);
    QFETCH(bool, throughLink);
    QFETCH(QString, written);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    if (throughLink) {
        const QString link = work.filePath(QFileInfo(given).fileName());
        QVERIFY(QFile::link(given, link));
        given = link;
    }
    const Run r = runReport({ given, QStringLiteral("-o"), QStringLiteral("один") }, work.path());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains(written), qPrintable(r.out));
}

void TestReportProgram::csvCellForCell()
{
    const QByteArray bytes = readAll(m_report + QStringLiteral("/results.csv"));
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    const QList<QStringList> rows = csvRows(bytes);
    const QStringList header = QString::fromUtf8(ExpectedHeader).split(QLatin1Char(';'));
    QCOMPARE(header.size(), 71);
    QCOMPARE(rows.value(0), header);
    QCOMPARE(rows.size() - 1, int(std::size(ExpectedRows)));
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList want = QString::fromUtf8(ExpectedRows[r - 1]).split(QLatin1Char(';'));
        QCOMPARE(want.size(), 71);
        QCOMPARE(rows[r].size(), 71);
        for (qsizetype c = 0; c < want.size(); ++c) {
            if (rows[r][c] != want[c])
                QFAIL(qPrintable(QStringLiteral("row %1, column «%2»: «%3», expected «%4»")
                                     .arg(r)
                                     .arg(header[c], rows[r][c], want[c])));
        }
    }
}

void TestReportProgram::csvWithoutNames()
{
    const QList<QStringList> rows = csvRows(readAll(m_anonymous + QStringLiteral("/results.csv")));
    QCOMPARE(rows.size(), 9);
    // Surname and the twelve classmates; numbered within each class by first appearance. A record
    // without a surname is «без фамилии N», as its class's sociometry names it.
    const QStringList expected[] = {
        { "1", "", "", "", "", "", "", "", "", "", "", "", "" },
        { "1", "", "", "", "", "", "", "", "", "", "", "", "" },
        { "2", "", "", "", "", "", "", "", "", "", "", "", "" },
        { "1", "2", "3", "", "2", "", "", "3", "4", "", "2", "3", "4" },
        { "2", "1", "", "", "2", "", "", "4", "1", "3", "", "", "" },
        { "3", "1", "4", "", "1", "", "", "1", "4", "", "1", "", "" },
        { "1", "", "", "", "", "", "", "", "", "", "", "", "" },
        { "без фамилии 1", "", "", "", "", "", "", "", "", "", "", "", "" },
    };
    for (int r = 0; r < 8; ++r) {
        const QStringList &row = rows[r + 1];
        QCOMPARE(QStringList { row[4] } + row.mid(57, 12), expected[r]);
    }
}

void TestReportProgram::xlsxReadBack()
{
    const QString python = pythonWithOpenpyxl();
    if (python.isEmpty())
        QFAIL("python3-openpyxl is not installed: run scripts/install-deps.sh");
    const struct {
        const char *cell;
        QJsonValue value;
    } expected[] = {
        { "Записи!A1", "Класс" },
        { "Записи!J1", "Оценка Химия" },
        { "Записи!BG1", "Парта 1" },
        { "Записи!BR1", "Олимпиада 3" },
        { "Записи!A2", "5А" }, // classes in order: 5А, 7В, 9Б, 11
        { "Записи!I2", QJsonValue() }, // 5А does not study physics: no grade,
        { "Записи!S2", QJsonValue() }, // no homework,
        { "Записи!AC2", QJsonValue() }, // no distraction,
        { "Записи!AM2", QJsonValue() }, // no interest
        { "Записи!A5", "9Б" },
        { "Записи!B5", "920.14c" },
        { "Записи!C5", 1 }, // numbers stay numbers
        { "Записи!D5", 9 },
        { "Записи!F5", "Иванов" },
        { "Записи!G5", "М" },
        { "Записи!H5", 5 },
        { "Записи!J5", "нет" },
        { "Записи!AW5", "Информатика" }, // Любимый 2
        { "Записи!BG5", "Петрова" }, // Парта 1
        { "Записи!BI5", QJsonValue() }, // a blank pick
        { "Записи!BT5", 610 },
        { "Записи!BT6", QJsonValue() }, // total seconds left out
        { "Записи!BS9", -3 },
        { "Записи!F9", QJsonValue() }, // blank surname
        { "Записи!BU1", "Торопливо" },
        { "Записи!BU5", "нет" },
        { "Записи!BU7", "да" }, // Сидоров: 100 s
        { "Предметы!A2", "Математика" }, // the first subject, class by class: 5А's
        { "Предметы!A4", "Алгебра" },
        { "Предметы!B4", "9Б" },
        { "Предметы!E4", 4.5 }, // its mean grade, Сидоров's hasty 3 left out
        { "Предметы!F4", 100 }, // качество знаний: Иванов's 5 and Петрова's 4
        { "Предметы!N4", 66.67 }, // two of the three name its teacher a favourite, shown whole
        { "Предметы!A6", "Математика / алгебра" }, // after the classes, the whole school
        { "Предметы!B6", "Вся школа" },
        // 5, 5, 5, 4, 4, 3 (Лебедев's and Сидоров's hasty grades left out): five of six are 4 or 5, none is 2
        { "Предметы!F6", 83.33 },
        { "Предметы!G6", 100 },
        { "Предметы!H6", 0 }, // «Без оценки»
        { "Предметы!F1", "Качество знаний, %" },
        { "Предметы!G1", "Успеваемость, %" },
        { "Предметы!H1", "Без оценки" },
        { "Классы!A4", "9Б" },
        { "Классы!B4", 4 },
        { "Классы!C4", 3 },
        { "Классы!E4", 2 }, // mutual pairs, desk mate
        { "Классы!Y2", "список класса не найден: социометрии нет" },
        { "Социометрия!C5", "Кузнецов" },
        { "Социометрия!E5", "нет" },
        { "Социометрия!H5", 3 }, // chosen for sports three times
        { "Социометрия!J5", 5 },
        { "Социометрия!M5", 0.42 },
        { "Матрица 9Б!C5", "1, 2, 3, 4" }, // Сидоров chose Иванов in all four
        { "Матрица 9Б!D4", QJsonValue() }, // Петрова's choice of herself
        { "9Б!A1", "Класс 9Б" },
        { "9Б!B2", 3 }, // pupils
        { "9Б!B3", 610 }, // median test time
        { "9Б!B5", 1 }, // hasty records left out of the means
        { "9Б!A8", "Алгебра" },
        { "9Б!A9", "Физика" },
        { "9Б!B9", 0 }, // twos: Сидоров's, the only one, hasty and left out as in the mean
        { "9Б!D9", 2 }, // fours
        { "9Б!H9", 4 }, // mean grade, without Сидоров's hasty 2
        { "9Б!F10", 1 }, // chemistry "нет"
        { "9Б!F7", "Без оценки" },
        { "9Б!I7", "Качество знаний, %" },
        { "9Б!J7", "Успеваемость, %" },
        { "9Б!K7", "Домашняя работа, мин" },
        { "9Б!L7", "Отвлечение, мин" },
        { "9Б!M7", "Интерес" },
        // Algebra without Сидоров: homework 30 and 60, distraction 5 and 0, interest 9 and 8.
        { "9Б!K8", 45 },
        { "9Б!L8", 2.5 },
        { "9Б!M8", 8.5 },
        // History without Сидоров's 4: Иванов 3, Петрова 5: one of two 4 or 5, none 2.
        { "9Б!I11", 50 },
        { "9Б!J11", 100 },
        // Chemistry: Иванов «нет» left out of both, Петрова 5.
        { "9Б!I10", 100 },
        // The homework load without Сидоров: Иванов's 220 and Петрова's 310 minutes over the subjects
        // the class studies; quartiles a quarter and three quarters of the way from one to the other.
        { "9Б!A26", "Домашняя нагрузка: сумма минут по изучаемым предметам" },
        { "9Б!B27", 2 },
        { "9Б!C27", 265 },
        { "9Б!D27", 242.5 },
        { "9Б!E27", 287.5 },
        { "9Б!F27", 220 },
        { "9Б!G27", 310 },
        { "9Б!H27", 0 }, // nobody with «90 и больше» in three subjects
        { "9Б!A28", "Все 9-е классы" },
        { "5А!A8", "Математика" }, // subject 1 of class 5
        { "5А!G9", 1 }, // physics not studied
        { "5А!H9", QJsonValue() }, // and so no mean
        { "Проблемы!C2",
            "строка не прочитана как запись: в поле «пол» (позиции 13–24) стоит «2           », такого "
            "значения анкета не пишет" },
    };
    QStringList cells;
    for (const auto &e : expected)
        cells << QString::fromUtf8(e.cell);
    QProcess p;
    p.start(python,
        QStringList { QStringLiteral("-c"), QString::fromUtf8(XlsxReader), m_report + QStringLiteral("/results.xlsx") }
            + cells);
    QVERIFY(p.waitForFinished(60000));
    const QByteArray err = p.readAllStandardError();
    QVERIFY2(p.exitCode() == 0, err.constData());
    const QJsonObject book = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    QCOMPARE(book.value(QStringLiteral("sheets")).toArray(),
        QJsonArray({ "Записи", "Предметы", "Классы", "Социометрия", "Группы", "5А", "7В", "9Б", "Матрица 9Б",
            "11 (другой)", "Проблемы" }));
    QCOMPARE(book.value(QStringLiteral("records")).toInt(), 8);
    QCOMPARE(book.value(QStringLiteral("filter")).toString(), QStringLiteral("A1:BU9"));
    // A mean grade with two decimals; a share and minutes whole.
    QCOMPARE(book.value(QStringLiteral("format")).toArray(), QJsonArray({ "0.00", "0", "0" }));
    const QJsonArray got = book.value(QStringLiteral("cells")).toArray();
    QCOMPARE(got.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < got.size(); ++i) {
        if (got[i] != expected[i].value)
            QFAIL(qPrintable(QStringLiteral("%1: %2, expected %3")
                                 .arg(cells[i], QString::fromUtf8(QJsonDocument(QJsonArray { got[i] }).toJson()),
                                     QString::fromUtf8(QJsonDocument(QJsonArray { expected[i].value }).toJson()))));
    }
}

void TestReportProgram::pageIsSelfContained()
{
    const QString html = QString::fromUtf8(readAll(m_report + QStringLiteral("/index.html")));
    QVERIFY(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
    // Nothing to fetch and nothing to run: no scripts, no links out, no images by address.
    for (const char *outside : { "<script", "src=", "<link", "@import", "href=\"http" })
        QVERIFY2(!html.contains(QLatin1String(outside)), outside);
    // Only the arrowheads' references within the page.
    QVERIFY(!html.contains(QRegularExpression(QStringLiteral("url\\((?!#)"))));
    QVERIFY(html.contains(QStringLiteral("Персональные данные детей")));
    QVERIFY(html.contains(QStringLiteral("<h2>Проблемы</h2>")));
    // Every problem with its file and line.
    QVERIFY(html.contains(QStringLiteral("<td>730.14c</td><td class=\"n\">4</td><td>строка оканчивается одиночным LF")
                              .replace(QStringLiteral("730.14c"), schoolFolder() + QStringLiteral("/730.14c"))));
}

void TestReportProgram::pageInBrowser()
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        QFAIL("chromium is not installed: run scripts/install-deps.sh");
    QTemporaryDir profile;
    QProcess p;
    p.start(chromium,
        headlessChromium(profile.path())
            + QStringList { QStringLiteral("--enable-logging=stderr"), QStringLiteral("--log-level=0"),
                QStringLiteral("--dump-dom"),
                QUrl::fromLocalFile(m_report + QStringLiteral("/index.html")).toString() });
    QVERIFY(p.waitForFinished(120000));
    const QString dom = QString::fromUtf8(p.readAllStandardOutput());
    const QString log = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode(), 0);
    // The page logs nothing to the console: no error of any kind.
    QVERIFY2(!log.contains(QStringLiteral(":CONSOLE")), qPrintable(log));
    QVERIFY(dom.contains(QStringLiteral("<h2>Класс 9Б</h2>")));
    QVERIFY(dom.trimmed().endsWith(QStringLiteral("</html>")));
    // Five target sociograms of 9Б (all four questions, then each) and the class teacher's summary
    // with the first again, each with every pupil's node titled by the list number and name.
    QCOMPARE(dom.count(QStringLiteral("<svg class=\"target\"")), 5);
    QCOMPARE(dom.count(QStringLiteral("<svg class=\"summary\"")), 1);
    for (const char *name : { "1. Иванов", "2. Петрова", "3. Сидоров", "4. Кузнецов" })
        QCOMPARE(dom.count(QStringLiteral("<title>%1</title>").arg(QString::fromUtf8(name))), 6);
    for (const char *question : { "Сосед по парте", "Староста класса", "Спортивные соревнования", "Научная олимпиада" })
        QVERIFY(dom.contains(QString::fromUtf8(question)));
    QVERIFY(dom.contains(QStringLiteral("Ответили <strong>3 из 4</strong>")));
    // Mutual choices of the desk mate question: Иванов with Петрова and with Сидоров.
    QVERIFY(dom.contains(QStringLiteral("<tr><th>Взаимные выборы</th><td>1–2, 1–3</td></tr>")));
    QVERIFY(dom.contains(QStringLiteral("Социометрии нет: список класса 5А не найден")));
}

void TestReportProgram::pageWithoutNames()
{
    const QString html = QString::fromUtf8(readAll(m_anonymous + QStringLiteral("/index.html")));
    QVERIFY(html.contains(QStringLiteral("фамилии учеников заменены номерами")));
    for (const char *name : { "Иванов", "Петрова", "Сидоров", "Кузнецов", "Лебедев", "Орлова", "Ким" })
        QVERIFY2(!html.contains(QString::fromUtf8(name)), name);
    QCOMPARE(html.count(QStringLiteral("<title>№ 1</title>")), 6);
    // A damaged line's text may hold a name: problems keep the cause without it.
    QVERIFY(html.contains(QStringLiteral("в поле «пол» (позиции 13–24) стоит «…», такого значения анкета не пишет")));
    // Every part of the workbook, and the table, hold numbers in place of names.
    const QString book = workbookText(m_anonymous + QStringLiteral("/results.xlsx"));
    QVERIFY(book.contains(QStringLiteral("Записи")));
    const QString csv = QString::fromUtf8(readAll(m_anonymous + QStringLiteral("/results.csv")));
    QVERIFY(!csv.isEmpty());
    for (const char *name : { "Иванов", "Петрова", "Сидоров", "Кузнецов", "Лебедев", "Орлова", "Ким" }) {
        QVERIFY2(!book.contains(QString::fromUtf8(name)), name);
        QVERIFY2(!csv.contains(QString::fromUtf8(name)), name);
    }
}

void TestReportProgram::subjectNames()
{
    // The report writes the subjects as a school does, never in the questionnaire's capitals.
    const QString html = QString::fromUtf8(readAll(m_report + QStringLiteral("/index.html")));
    const QString csv = QString::fromUtf8(readAll(m_report + QStringLiteral("/results.csv")));
    const QString book = workbookText(m_report + QStringLiteral("/results.xlsx"));
    QStringList capitals { QString::fromUtf8(SubjectCatalogue::MathematicsName) };
    for (const SubjectCatalogue::Subject &s : SubjectCatalogue::Subjects)
        capitals << QString::fromUtf8(s.name);
    for (const char *extra : SubjectCatalogue::ExtraDisciplines)
        capitals << QString::fromUtf8(extra);
    for (const QString &name : capitals) {
        QVERIFY2(!html.contains(name), qPrintable(name));
        QVERIFY2(!csv.contains(name), qPrintable(name));
        QVERIFY2(!book.contains(name), qPrintable(name));
    }
    QVERIFY(html.contains(QStringLiteral("Религиозное образование")));
    // Subject 1 is mathematics in class 5, algebra in 9; over the school's classes both.
    auto chapter = [&](const char *name) {
        const qsizetype from = html.indexOf(QStringLiteral("<h2>Класс %1</h2>").arg(QString::fromUtf8(name)));
        return html.mid(from, html.indexOf(QStringLiteral("<h2>"), from + 1) - from);
    };
    QVERIFY(chapter("5А").contains(QStringLiteral("<tr><td>Математика</td>")));
    QVERIFY(chapter("9Б").contains(QStringLiteral("<tr><td>Алгебра</td>")));
    QVERIFY(html.contains(QStringLiteral("<th>Математика / алгебра</th><th>Физика</th>")));
    QVERIFY(html.contains(QStringLiteral("<summary>Математика / алгебра</summary>")));
}

void TestReportProgram::subjectTablesOnPage()
{
    // The page's subject tables: the shares beside the mean, each figure in a column of its own with
    // a legend under the table, minutes whole, and each pupil's homework load.
    const QString page = QString::fromUtf8(readAll(m_report + QStringLiteral("/index.html")));
    // 9Б's algebra without Сидоров's hasty record: Иванов 5 and Петрова 4; homework 30 and 60,
    // distraction 5 and 0; two of three name the teacher a favourite and a demanding one.
    QVERIFY(page.contains(
        QStringLiteral("<tr><td>Алгебра</td><td class=\"n\">0</td><td class=\"n\">0</td><td class=\"n\">1</td><td "
                       "class=\"n\">1</td><td class=\"n\">0</td>")));
    QVERIFY(page.contains(QStringLiteral(
        "<td class=\"n\">4,50</td><td class=\"n\">100 %</td><td class=\"n\">100 %</td><td class=\"n\">45</td>"
        "<td class=\"n\">45</td><td class=\"n\">0 %</td><td class=\"n\">3</td><td class=\"n\">8,50</td>"
        "<td class=\"n\">2</td><td class=\"n\">67 %</td><td class=\"n\">2</td><td class=\"n\">67 %</td></tr>")));
    // The school's algebra: 5, 5, 5, 4, 4, 3 with the hasty 4 and 3 left out: a mean of 4,33, 83 % of
    // quality, none with a 2 or «нет».
    const qsizetype algebra = page.indexOf(QStringLiteral("<summary>Математика / алгебра</summary>"));
    QVERIFY(algebra > 0);
    const QString algebraTable = page.mid(algebra, page.indexOf(QStringLiteral("</details>"), algebra) - algebra);
    QVERIFY2(
        algebraTable.contains(QStringLiteral("<tr><th>Вся школа</th><td class=\"n\">8</td><td class=\"n\">4,33</td>"
                                             "<td class=\"n\">83 %</td><td class=\"n\">100 %</td><td "
                                             "class=\"n\">0</td>")),
        qPrintable(algebraTable));
    for (const char *legend :
        { "Качество знаний — доля учеников с оценкой 4 или 5 среди получивших оценку (2, 3, 4 или 5).",
            "Успеваемость — доля учеников без двойки среди получивших оценку.",
            "«Без оценки» — ответившие «нет»: они не входят ни в среднюю оценку, ни в качество знаний, ни в "
            "успеваемость",
            "Анкета спрашивает, сколько минут занимает домашнее задание по каждому предмету, а не сколько минут в "
            "день.",
            "Самый большой ответ — «90 и больше», поэтому сумма не больше настоящей." })
        QVERIFY2(page.contains(QString::fromUtf8(legend)), legend);
    // No mean of minutes with decimals: the subject tables' minutes are whole.
    QVERIFY(!page.contains(QStringLiteral("(40,")));
    // 9Б's loads without Сидоров: Иванов 220, Петрова 310: the median 265, the quartiles 242.5 and
    // 287.5 shown whole, nobody with «90 и больше» in three subjects.
    QVERIFY(page.contains(QStringLiteral(
        "<tr><td><a href=\"#class-9-2\">9Б</a></td><td class=\"n\">2</td><td class=\"n\">265</td><td "
        "class=\"n\">243</td><td class=\"n\">288</td><td class=\"n\">220</td><td class=\"n\">310</td><td "
        "class=\"n\">0</td></tr>\n<tr><th>Все 9-е классы</th>")));
}

QTEST_GUILESS_MAIN(TestReportProgram)
#include "tst_reportprogram.moc"
