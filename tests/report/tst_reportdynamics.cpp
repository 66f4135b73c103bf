// The report of this survey beside an earlier one: a small school whose 8Б of
// the autumn is the 9Б of the spring, with the truth written below, read back
// from «Динамика» and «Динамика классов» cell for cell and from the page.
#include "ProgramRun.h"
#include "ReportRecord.h"
#include "ReportSheets.h"
#include "WorkingFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{

// The autumn's 8Б. Громова, Дроздов and Жданова are chosen by nobody: isolated. Андреев, Белова
// and Волков are chosen a few times each, Ершова once. Жданова answered, choosing nobody.
const QStringList Autumn { "Андреев Борис", "Белова Вера", "Волков Глеб", "Громова Дина", "Дроздов Егор",
    "Ершова Жанна", "Жданова Злата" };

QList<QByteArray> autumn()
{
    return {
        pupilRecord("Андреев Борис", true, { "Белова Вера", "Волков Глеб", "", "Белова Вера" }),
        pupilRecord("Белова Вера", false, { "Андреев Борис", "Ершова Жанна" }),
        pupilRecord("Волков Глеб", true, { "Андреев Борис" }),
        pupilRecord("Громова Дина", false, { "Белова Вера" }),
        pupilRecord("Дроздов Егор", true, { "Андреев Борис", "", "", "", "", "", "Волков Глеб" }),
        pupilRecord("Ершова Жанна", false, { "Белова Вера" }),
        pupilRecord("Жданова Злата", false, {}),
    };
}

// The spring's 9Б: Дроздов has left, Зуев is new and chose Громова, who chose him: she left
// isolation. Nobody chose Волков any more: he became isolated. Андреев, Белова and Ершова chose one
// another as desk mates: a group of friends; Андреев and Белова chose each other as class monitor too.
// Nobody chose Жданова again: isolated then and now, the first the class's changes name. She chose
// Андреев: his status index rose from 3 of 24 possible choices to 5 of 24, by more than 0,05. Interest in
// physics fell from 8 to 3; the minutes of physics homework rose from 10 to 40, of distraction in its lessons from 5
// to 30.
const QStringList Spring { "Андреев Борис", "Белова Вера", "Волков Глеб", "Громова Дина", "Ершова Жанна", "Зуев Игорь",
    "Жданова Злата" };

QByteArray withPhysics(QByteArray record, int homework, int distraction, int interest)
{
    const int physics = 1, homeworkField = 24 + 10 * 12, distractionField = homeworkField + 10 * 12,
              interestField = distractionField + 10 * 12;
    record.replace(homeworkField + 12 * physics, 12, pad(QByteArray::number(homework)));
    record.replace(distractionField + 12 * physics, 12, pad(QByteArray::number(distraction)));
    record.replace(interestField + 12 * physics, 12, pad(QByteArray::number(interest)));
    return record;
}

QList<QByteArray> spring()
{
    QList<QByteArray> records {
        pupilRecord("Андреев Борис", true, { "Белова Вера", "Ершова Жанна", "", "Белова Вера" }),
        pupilRecord("Белова Вера", false, { "Андреев Борис", "Ершова Жанна", "", "Андреев Борис" }),
        pupilRecord("Волков Глеб", true, { "Андреев Борис" }),
        pupilRecord("Громова Дина", false, { "Зуев Игорь" }),
        pupilRecord("Ершова Жанна", false, { "Андреев Борис", "Белова Вера" }),
        pupilRecord("Зуев Игорь", true, { "Громова Дина" }),
        pupilRecord("Жданова Злата", false, { "Андреев Борис" }),
    };
    for (QByteArray &r : records)
        r = withPhysics(r, 40, 30, 3);
    return records;
}

// A class's results file: each pupil answered, choosing nobody.
QByteArray classOf(const QStringList &names)
{
    QList<QByteArray> records;
    for (const QString &n : names)
        records << pupilRecord(n.toUtf8().constData(), true, {});
    return resultsFile(records);
}

// A class of the fifth or sixth year: no physics nor chemistry (grade "0"), a 3 in mathematics, no
// biology yet. A year on: biology begun; a 4 in mathematics; interest in history up from 6 to 7, by
// the threshold exactly; in literature, one pupil's from 3 to 6, the class's mean by 0,75, shown
// 3,0 → 3,8, below it; geography homework up from 10 to 20 minutes, by the threshold.
QByteArray juniorClass(const QStringList &names, bool yearOn)
{
    const int grades = 24, homework = grades + 10 * 12, interest = homework + 2 * 10 * 12;
    const int maths = 0, history = 3, biology = 4, literature = 6, geography = 8;
    QList<QByteArray> records;
    for (const QString &n : names) {
        QByteArray r = pupilRecord(n.toUtf8().constData(), true, {});
        r.replace(grades + 12 * maths, 12, pad(yearOn ? "4" : "3"));
        for (const int subject : { 1, 2 })
            r.replace(grades + 12 * subject, 12, pad("0"));
        if (!yearOn)
            r.replace(grades + 12 * biology, 12, pad("0"));
        if (yearOn) {
            r.replace(interest + 12 * history, 12, pad("7"));
            r.replace(homework + 12 * geography, 12, pad("20"));
            if (records.isEmpty())
                r.replace(interest + 12 * literature, 12, pad("6"));
        }
        records << r;
    }
    return resultsFile(records);
}

} // namespace

class TestReportDynamics : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pupilsThenAndNow();
    void classesThenAndNow();
    void pageChanges();
    void pageFigures();
    void withoutNames();
    void sameSurveyTwice();
    void splitAndMerged();
    void listsOfAnotherYear();
    void namesAlikeInTwelveLetters();
    void nestedFolders();
    void statusesNotCompared_data();
    void statusesNotCompared();
    void subjectOfTwoClassNumbers_data();
    void subjectOfTwoClassNumbers();
    void changeRestingOnARepeat();
    void subjectsThenAndNow();
    void pageSubjectsThenAndNow();
    void subjectsNotStudied();

private:
    QJsonObject book(const QString &report);
    QTemporaryDir m_dir;
};

QJsonObject TestReportDynamics::book(const QString &report)
{
    return workbookSheets(m_dir.filePath(report + QStringLiteral("/results.xlsx")));
}

void TestReportDynamics::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(!pythonWithOpenpyxl().isEmpty(), "python3-openpyxl is not installed: run scripts/install-deps.sh");
    writeFile(m_dir.filePath(QStringLiteral("осень/820.14c")), resultsFile(autumn()));
    writeFile(m_dir.filePath(QStringLiteral("осень/8Б.csv")), listFile(Autumn));
    writeFile(m_dir.filePath(QStringLiteral("весна/920.14c")), resultsFile(spring()));
    writeFile(m_dir.filePath(QStringLiteral("весна/9Б.csv")), listFile(Spring));
    for (const bool noNames : { false, true }) {
        QStringList args { QStringLiteral("весна"), QStringLiteral("--earlier"), QStringLiteral("осень"),
            QStringLiteral("-o"), noNames ? QStringLiteral("без имён") : QStringLiteral("отчёт") };
        if (noNames)
            args << QStringLiteral("--no-names");
        const Run r = runReport(args, m_dir.path());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    }
}

void TestReportDynamics::pupilsThenAndNow()
{
    // The status index: choices received of the 4 × 6 possible in a class of seven, to two places.
    const QJsonArray expected[] = {
        row({ "Класс", "Класс раньше", "№", "Ученик", "Получено всего раньше", "Получено всего",
            "Индекс статуса раньше", "Индекс статуса", "Статус раньше", "Статус", "Изменение" }),
        row({ "9Б", "8Б", 1, "Андреев Борис", 3, 5, 0.12, 0.21, "принятый", "принятый", "положение улучшилось" }),
        row({ "9Б", "8Б", 2, "Белова Вера", 4, 3, 0.17, 0.12, "принятая", "принятая", "без перемен" }),
        row({ "9Б", "8Б", 3, "Волков Глеб", 2, 0, 0.08, 0, "принятый", "изолированный", "стал изолированным" }),
        row({ "9Б", "8Б", 4, "Громова Дина", 0, 1, 0, 0.04, "изолированная", "принятая", "вышла из изоляции" }),
        row({ "9Б", "8Б", 5, "Ершова Жанна", 1, 2, 0.04, 0.08, "принятая", "принятая", "без перемен" }),
        row({ "9Б", "8Б", 6, "Зуев Игорь", None, 1, None, 0.04, None, "принятый", "новый ученик" }),
        row({ "9Б", "8Б", 7, "Жданова Злата", 0, 0, 0, 0, "изолированная", "изолированная", "осталась изолированной" }),
        // Numbered after the spring list's last.
        row({ "9Б", "8Б", 8, "Дроздов Егор", 0, None, 0, None, "изолированный", None, "выбыл" }),
    };
    const QJsonArray got = book(QStringLiteral("отчёт")).value(QStringLiteral("Динамика")).toArray();
    QCOMPARE(got.size(), qsizetype(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i)
        QVERIFY2(got.at(qsizetype(i)).toArray() == expected[i], qPrintable(show(got.at(qsizetype(i)).toArray())));
    // The classes and the number narrow, the name wide, the figures and statuses, the change.
    QCOMPARE(workbookWidths(m_dir.filePath(QStringLiteral("отчёт/results.xlsx")))
                 .value(QStringLiteral("Динамика"))
                 .toString(),
        QStringLiteral("1-3:9 4:28 5-10:14 11:26"));
}

void TestReportDynamics::classesThenAndNow()
{
    // Then, now and the difference. Mutual pairs: three desk mate pairs then; four desk mate pairs
    // and one class monitor pair now, of 21 possible pairs in a class of seven. Cg is the mean of
    // the four questions': (3/21) / 4 then, (4/21 + 1/21) / 4 now; their difference as shown, 0,06 − 0,04.
    const QJsonArray expected[] = {
        row({ "Класс", "Класс раньше", "Показатель", "Раньше", "Сейчас", "Разница" }),
        row({ "9Б", "8Б", "В списке", 7, 7, 0 }),
        row({ "9Б", "8Б", "Ответили", 7, 7, 0 }),
        row({ "9Б", "8Б", "Взаимных пар (по вопросам)", 3, 5, 2 }),
        row({ "9Б", "8Б", "КБВ", 0, 0, 0 }),
        row({ "9Б", "8Б", "Сплочённость Cg (среднее по вопросам)", 0.04, 0.06, 0.02 }),
        row({ "9Б", "8Б", "Звёзды", 0, 0, 0 }),
        row({ "9Б", "8Б", "Предпочитаемые", 0, 0, 0 }),
        row({ "9Б", "8Б", "Принятые", 4, 5, 1 }),
        row({ "9Б", "8Б", "Изолированные", 3, 2, -1 }),
    };
    const QJsonArray got = book(QStringLiteral("отчёт")).value(QStringLiteral("Динамика классов")).toArray();
    QCOMPARE(got.size(), qsizetype(1 + 9 + 10 * 6));
    for (size_t i = 0; i < std::size(expected); ++i)
        QVERIFY2(got.at(qsizetype(i)).toArray() == expected[i], qPrintable(show(got.at(qsizetype(i)).toArray())));
    // Each survey's own figures of physics, then and now; in algebra nothing changed.
    const QJsonArray subjects[] = {
        row({ "9Б", "8Б", "Интерес: Физика", 8, 3, -5 }),
        row({ "9Б", "8Б", "Домашняя работа, мин: Физика", 10, 40, 30 }),
        row({ "9Б", "8Б", "Отвлечение, мин: Физика", 5, 30, 25 }),
        row({ "9Б", "8Б", "Интерес: Алгебра", 9, 9, 0 }),
        row({ "9Б", "8Б", "Отвлечение, мин: Алгебра", 0, 0, 0 }),
    };
    for (const QJsonArray &expected : subjects) {
        const auto found = std::find_if(
            got.begin(), got.end(), [&](const QJsonValue &r) { return r.toArray().at(2) == expected.at(2); });
        QVERIFY2(found != got.end(), qPrintable(expected.at(2).toString()));
        QVERIFY2(found->toArray() == expected, qPrintable(show(found->toArray())));
    }
}

void TestReportDynamics::pageChanges()
{
    const QString html = QString::fromUtf8(readAll(m_dir.filePath(QStringLiteral("отчёт/index.html"))));
    const qsizetype from = html.indexOf(QStringLiteral("<h4>Изменения</h4>"));
    QVERIFY(from > 0);
    const QString changes = html.mid(from, html.indexOf(QStringLiteral("</ul>"), from) - from);
    // Isolated then and now first, then who became isolated.
    QVERIFY(changes.indexOf(QStringLiteral("<li><strong>Остались изолированными:</strong> 7. Жданова Злата</li>"))
        < changes.indexOf(QStringLiteral("<li><strong>Стали изолированными:")));
    for (const char *line : { "<li><strong>Остались изолированными:</strong> 7. Жданова Злата</li>",
             "<li><strong>Стали изолированными:</strong> 3. Волков Глеб</li>",
             "<li><strong>Вышли из изоляции:</strong> 4. Громова Дина</li>",
             "<li><strong>Вошли в группу друзей:</strong> 1. Андреев Борис, 2. Белова Вера, 5. Ершова Жанна</li>",
             "<li><strong>Вышли из группы друзей:</strong> никто</li>",
             "<li><strong>Звёзды раньше:</strong> никто</li>", "<li><strong>Новые ученики:</strong> 6. Зуев Игорь</li>",
             "<li><strong>Выбыли:</strong> 8. Дроздов Егор</li>" })
        QVERIFY2(changes.contains(QString::fromUtf8(line)), line);
    QVERIFY(html.contains(QStringLiteral("Прошлый класс: <strong>8Б</strong> (общих имён 6 из 7).")));
    // The table of the pupils' changes: the totals, each question then and now, the statuses, the change.
    QVERIFY(html.contains(QStringLiteral(
        "<tr><th>Ученик</th><th>Получено раньше</th><th>Получено сейчас</th><th>Парта: раньше → сейчас</th>"
        "<th>Староста: раньше → сейчас</th><th>Соревнования: раньше → сейчас</th><th>Олимпиада: раньше → сейчас</th>"
        "<th>Индекс раньше</th><th>Индекс сейчас</th><th>Статус раньше</th><th>Статус сейчас</th><th>Изменение</th>"
        "</tr>")));
    // The page says what the change of position is read from.
    QVERIFY(html.contains(QStringLiteral("если индекс изменился на 0,05 или больше")));
    // Each pupil per question: Белова was chosen three times as desk mate and once as class
    // monitor then, once and twice now.
    QVERIFY(
        html.contains(QStringLiteral("<tr><td>2. Белова Вера</td><td class=\"n\">4</td><td class=\"n\">3</td>"
                                     "<td class=\"n\">3 → 2</td><td class=\"n\">1 → 1</td><td class=\"n\">0 → 0</td>"
                                     "<td class=\"n\">0 → 0</td><td class=\"n\">0,17</td><td class=\"n\">0,13</td>"
                                     "<td>принятая</td><td>принятая</td><td>без перемен</td></tr>")));
    // The pictures: physics interest falling drawn red; Волков's line marked and named.
    QVERIFY(html.contains(QStringLiteral("Класс 9Б: предметы раньше (8Б) и сейчас")));
    QVERIFY(html.contains(QStringLiteral("class=\"isolated\"")));
    QVERIFY(html.contains(QStringLiteral(">3. Волков Г. — стал изолированным</text>")));
    QVERIFY(html.contains(QStringLiteral(">4. Громова Д. — вышла из изоляции</text>")));
}

void TestReportDynamics::pageFigures()
{
    // A figure's kind decides how it is shown, whatever its value: a count whole, a mean or a
    // share with two places even where it happens to be whole.
    const QString html = QString::fromUtf8(readAll(m_dir.filePath(QStringLiteral("отчёт/index.html"))));
    for (const char *figure : {
             "<tr><td>В списке</td><td class=\"n\">7</td><td class=\"n\">7</td><td class=\"n\">0</td></tr>",
             "<tr><td>Изолированные</td><td class=\"n\">3</td><td class=\"n\">2</td><td class=\"n\">-1</td></tr>",
             "<tr><td>КБВ</td><td class=\"n\">0,00</td><td class=\"n\">0,00</td><td class=\"n\">0,00</td></tr>",
             "<tr><td>Интерес: Физика</td><td class=\"n\">8,00</td><td class=\"n\">3,00</td>"
             "<td class=\"n\">-5,00</td></tr>",
             "<tr><td>Любимый учитель, %: Физика</td><td class=\"n\">0,00</td><td class=\"n\">0,00</td>"
             "<td class=\"n\">0,00</td></tr>",
         })
        QVERIFY2(html.contains(QString::fromUtf8(figure)), figure);
}

void TestReportDynamics::withoutNames()
{
    const QJsonArray got = book(QStringLiteral("без имён")).value(QStringLiteral("Динамика")).toArray();
    QCOMPARE(got.size(), qsizetype(9));
    for (qsizetype i = 1; i < got.size(); ++i)
        QCOMPARE(got.at(i).toArray().at(3).toInt(), int(i)); // this survey's list numbers, the leaver 8
    QCOMPARE(workbookWidths(m_dir.filePath(QStringLiteral("без имён/results.xlsx")))
                 .value(QStringLiteral("Динамика"))
                 .toString(),
        QStringLiteral("1-3:9 4:8 5-10:14 11:26"));
    const QString html = QString::fromUtf8(readAll(m_dir.filePath(QStringLiteral("без имён/index.html"))));
    for (const QString &name : Autumn + Spring)
        QVERIFY2(!html.contains(name.section(QLatin1Char(' '), 0, 0)), qPrintable(name));
    QVERIFY(html.contains(QStringLiteral("<li><strong>Выбыли:</strong> № 8</li>")));
    // The one who left: known then, not now.
    QVERIFY(
        html.contains(QStringLiteral("<tr><td>№ 8</td><td class=\"n\">0</td><td></td><td class=\"n\">0 → —</td>"
                                     "<td class=\"n\">0 → —</td><td class=\"n\">0 → —</td><td class=\"n\">0 → —</td>"
                                     "<td class=\"n\">0,00</td><td></td><td>изолированный</td><td></td><td>выбыл</td>"
                                     "</tr>")));
}

void TestReportDynamics::sameSurveyTwice()
{
    const Run r = runReport({ QStringLiteral("весна"), QStringLiteral("--earlier"), QStringLiteral("весна"),
                                QStringLiteral("-o"), QStringLiteral("дважды") },
        m_dir.path());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QString html = QString::fromUtf8(readAll(m_dir.filePath(QStringLiteral("дважды/index.html"))));
    QVERIFY(html.contains(QStringLiteral("указаны те же файлы, что и для этого: изменений нет")));
    const QJsonArray got = book(QStringLiteral("дважды")).value(QStringLiteral("Динамика")).toArray();
    QCOMPARE(got.size(), qsizetype(8));
    // The same survey twice: no change, but that an isolated pupil stayed isolated.
    for (qsizetype i = 1; i < got.size(); ++i) {
        const QString change = got.at(i).toArray().at(10).toString();
        QVERIFY2(got.at(i).toArray().at(9).toString().startsWith(QStringLiteral("изолированн"))
                ? change == QStringLiteral("остался изолированным")
                    || change == QStringLiteral("осталась изолированной")
                : change == QStringLiteral("без перемен"),
            qPrintable(change));
    }
    // Without --earlier nothing of it.
    QVERIFY(!book(QStringLiteral("отчёт")).isEmpty());
    const Run plain
        = runReport({ QStringLiteral("весна"), QStringLiteral("-o"), QStringLiteral("один") }, m_dir.path());
    QVERIFY2(plain.exitCode == 0, qPrintable(plain.err));
    QVERIFY(!book(QStringLiteral("один")).contains(QStringLiteral("Динамика")));
    QVERIFY(!readAll(m_dir.filePath(QStringLiteral("один/index.html"))).contains("Изменения с прошлого опроса"));
}

void TestReportDynamics::splitAndMerged()
{
    // Last year's 8Б went into 9А and 9Б; 7А and 7Б became one 8А, mostly of 7А.
    const QString then = m_dir.filePath(QStringLiteral("прошлый год")),
                  now = m_dir.filePath(QStringLiteral("этот год"));
    const QStringList a7 { "Орлов Пётр", "Петров Савва", "Сидоров Тарас" }, b7 { "Тимофеев Ян", "Уткин Фома" };
    // 10В shares two of its five names with last year's 9В: more than a third, less than half, no match.
    const QStringList c9 { "Фёдоров Аким", "Харитонов Бен", "Цветков Вадим", "Чернов Гурий", "Шаров Давид" },
        c10 { "Фёдоров Аким", "Харитонов Бен", "Щеглов Ефим", "Юдин Жан", "Яшин Захар" };
    writeFile(then + QStringLiteral("/930.14c"), classOf(c9));
    writeFile(then + QStringLiteral("/9В.csv"), listFile(c9));
    writeFile(now + QStringLiteral("/1030.14c"), classOf(c10));
    writeFile(now + QStringLiteral("/10В.csv"), listFile(c10));
    writeFile(then + QStringLiteral("/820.14c"), classOf(Autumn));
    writeFile(then + QStringLiteral("/8Б.csv"), listFile(Autumn));
    writeFile(then + QStringLiteral("/710.14c"), classOf(a7));
    writeFile(then + QStringLiteral("/7А.csv"), listFile(a7));
    writeFile(then + QStringLiteral("/720.14c"), classOf(b7));
    writeFile(then + QStringLiteral("/7Б.csv"), listFile(b7));
    writeFile(now + QStringLiteral("/910.14c"), classOf(Autumn.mid(0, 3)));
    writeFile(now + QStringLiteral("/9А.csv"), listFile(Autumn.mid(0, 3)));
    writeFile(now + QStringLiteral("/920.14c"), classOf(Autumn.mid(3)));
    writeFile(now + QStringLiteral("/9Б.csv"), listFile(Autumn.mid(3)));
    writeFile(now + QStringLiteral("/810.14c"), classOf(a7 + b7));
    writeFile(now + QStringLiteral("/8А.csv"), listFile(a7 + b7));
    const Run r = runReport(
        { now, QStringLiteral("--earlier"), then, QStringLiteral("-o"), QStringLiteral("годы") }, m_dir.path());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QString html = QString::fromUtf8(readAll(m_dir.filePath(QStringLiteral("годы/index.html"))));
    QCOMPARE(html.count(QStringLiteral("рошлый 8Б разделён: его ученики теперь в 9А и 9Б")), 4); // table and sections
    QVERIFY(html.contains(QStringLiteral("объединён: из прошлого 7А — 3, из прошлого 7Б — 2; сравнение — с 7А")));
    QVERIFY(html.contains(QStringLiteral("Прошлый класс: <strong>7А</strong> (общих имён 3 из 5).")));
    QVERIFY(html.contains(QStringLiteral("<p>Нет пары в прошлом опросе: 10В.</p>")));
    QVERIFY(html.contains(QStringLiteral(
        "<p>В прошлом опросе нет класса, в котором была бы хотя бы половина учеников этого класса.</p>")));
    QVERIFY(html.contains(QStringLiteral("<p>Прошлые классы без пары в этом опросе: 9В.</p>")));

    // 9Б alone: matched among all the classes as above, so still half of a split 8Б, its rows and
    // its changes those of the school's report.
    const Run one = runReport({ now, QStringLiteral("--earlier"), then, QStringLiteral("--class"), QStringLiteral("9Б"),
                                  QStringLiteral("-o"), QStringLiteral("9Б") },
        m_dir.path());
    QVERIFY2(one.exitCode == 0, qPrintable(one.err));
    const QJsonObject all = book(QStringLiteral("годы")), nineB = book(QStringLiteral("9Б"));
    for (const QString &sheet : { QStringLiteral("Динамика"), QStringLiteral("Динамика классов") }) {
        QJsonArray expected;
        for (const QJsonValue &row : all.value(sheet).toArray()) {
            if (expected.isEmpty() || row.toArray().at(0) == QJsonValue(QStringLiteral("9Б")))
                expected << row;
        }
        QVERIFY(expected.size() > 1);
        QVERIFY2(nineB.value(sheet).toArray() == expected, qPrintable(sheet));
    }
    const QString page = QString::fromUtf8(readAll(m_dir.filePath(QStringLiteral("9Б/index.html"))));
    const qsizetype changes = html.indexOf(
        QStringLiteral("<h3>Изменения с прошлого опроса</h3>"), html.indexOf(QStringLiteral("<h2>Класс 9Б</h2>")));
    const QString nineBChanges = html.mid(changes, html.indexOf(QStringLiteral("</section>"), changes) - changes);
    QVERIFY(nineBChanges.contains(QStringLiteral("рошлый 8Б разделён: его ученики теперь в 9А и 9Б")));
    QVERIFY(page.contains(nineBChanges));
    QCOMPARE(page.count(QStringLiteral("<h3>Изменения с прошлого опроса</h3>")), 1);
    QVERIFY(!page.contains(QStringLiteral("Сравнение с прошлым опросом")));
}

void TestReportDynamics::listsOfAnotherYear()
{
    // This year's 9Б list in --lists; last year's 9Б (who left school) and 8Б (this year's 9Б)
    // without lists. The list is not last year's 9Б's: the class goes without it, and this year's
    // 9Б is matched to last year's 8Б by the names in the records.
    const QString root = m_dir.filePath(QStringLiteral("списки"));
    const QStringList graduates { "Яковлев Юрий", "Щукина Эмма", "Шубин Юлиан" };
    writeFile(root + QStringLiteral("/было/920.14c"), classOf(graduates));
    writeFile(root + QStringLiteral("/было/820.14c"), classOf(Spring.mid(0, 5)));
    writeFile(root + QStringLiteral("/стало/920.14c"), classOf(Spring));
    writeFile(root + QStringLiteral("/lists/9Б.csv"), listFile(Spring));
    const Run r = runReport(
        { QStringLiteral("стало"), QStringLiteral("--earlier"), QStringLiteral("было"), QStringLiteral("--lists"),
            QStringLiteral("lists"), QStringLiteral("-o"), QStringLiteral("отчёт") },
        root);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QString html = QString::fromUtf8(readAll(root + QStringLiteral("/отчёт/index.html")));
    QVERIFY(html.contains(QStringLiteral("Прошлый класс: <strong>8Б</strong> (общих имён 5 из 7).")));
    QVERIFY(html.contains(QStringLiteral("не подходит к классу 9Б: в нём 0 из 3 имён из записей этого класса")));
    QVERIFY(html.contains(QStringLiteral("Прошлые классы без пары в этом опросе: 9Б.")));
}

void TestReportDynamics::namesAlikeInTwelveLetters()
{
    // «Иванова Марина» joins a class where «Иванова Мария» was: the records cannot tell them apart,
    // the lists can. Марина is new; Мария is herself, but her figures cannot be told from Марина's.
    const QString root = m_dir.filePath(QStringLiteral("тёзки"));
    const QStringList before { "Андреев Борис", "Иванова Мария", "Белова Вера" };
    const QStringList after = before + QStringList { "Иванова Марина" };
    writeFile(root + QStringLiteral("/было/820.14c"), classOf(before));
    writeFile(root + QStringLiteral("/было/8Б.csv"), listFile(before));
    writeFile(root + QStringLiteral("/стало/920.14c"), classOf(after));
    writeFile(root + QStringLiteral("/стало/9Б.csv"), listFile(after));
    const Run r = runReport({ QStringLiteral("стало"), QStringLiteral("--earlier"), QStringLiteral("было"),
                                QStringLiteral("-o"), QStringLiteral("отчёт") },
        root);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QJsonArray got
        = workbookSheets(root + QStringLiteral("/отчёт/results.xlsx")).value(QStringLiteral("Динамика")).toArray();
    QCOMPARE(got.size(), qsizetype(1 + 4));
    QCOMPARE(got.at(2).toArray().at(3).toString(), QStringLiteral("Иванова Мария"));
    QCOMPARE(got.at(2).toArray().at(10).toString(), QStringLiteral("не различить"));
    // Her status then and now is not told either: no survey gives it apart from Марина's.
    QCOMPARE(got.at(2).toArray().at(8).toString(), QStringLiteral("не различить"));
    QCOMPARE(got.at(2).toArray().at(9).toString(), QStringLiteral("не различить"));
    QCOMPARE(got.at(4).toArray().at(3).toString(), QStringLiteral("Иванова Марина"));
    QCOMPARE(got.at(4).toArray().at(10).toString(), QStringLiteral("новый ученик")); // her record says a boy's sex
}

void TestReportDynamics::nestedFolders()
{
    // The earlier survey inside this one's folder would count its pupils in both.
    const QString root = m_dir.filePath(QStringLiteral("вложено"));
    writeFile(root + QStringLiteral("/сейчас/920.14c"), classOf(Spring));
    writeFile(root + QStringLiteral("/сейчас/старое/820.14c"), classOf(Autumn));
    const Run r = runReport({ QStringLiteral("сейчас"), QStringLiteral("--earlier"), QStringLiteral("сейчас/старое"),
                                QStringLiteral("-o"), QStringLiteral("отчёт") },
        root);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(QStringLiteral("папки опросов пересекаются")), qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(root + QStringLiteral("/отчёт/index.html")));
}

void TestReportDynamics::statusesNotCompared_data()
{
    QTest::addColumn<int>("answeredThen"); // of the autumn's 8Б, in the order of its records, each choosing
    QTest::addColumn<int>("answeredNow");
    QTest::addColumn<bool>("chose"); // or everyone who answered chose nobody, in both surveys
    QTest::addColumn<QString>("why");

    QTest::newRow("too few now") << 6 << 3 << true
                                 << "в этом опросе ответили 3 из 7 — меньше двух третей класса: статусы";
    QTest::newRow("too few then") << 2 << 6 << true
                                  << "в прошлом опросе ответили 2 из 7 — меньше двух третей класса: статусы";
    QTest::newRow("too few in both") << 3 << 2 << true
                                     << "в этом опросе ответили 2 из 7 — меньше двух третей класса; в прошлом опросе "
                                        "ответили 3 из 7 — меньше двух третей класса: статусы";
    QTest::newRow("nobody chose") << 6 << 6 << false << "в обоих опросах никто никого не выбрал: статусы";
}

void TestReportDynamics::statusesNotCompared()
{
    QFETCH(int, answeredThen);
    QFETCH(int, answeredNow);
    QFETCH(bool, chose);
    QFETCH(QString, why);
    const QString root = m_dir.filePath(QStringLiteral("без статусов ") + QTest::currentDataTag());
    writeFile(root + QStringLiteral("/было/820.14c"),
        chose ? resultsFile(autumn().mid(0, answeredThen)) : classOf(Autumn.mid(0, answeredThen)));
    writeFile(root + QStringLiteral("/было/8Б.csv"), listFile(Autumn));
    writeFile(root + QStringLiteral("/стало/820.14c"),
        chose ? resultsFile(autumn().mid(0, answeredNow)) : classOf(Autumn.mid(0, answeredNow)));
    writeFile(root + QStringLiteral("/стало/8Б.csv"), listFile(Autumn));
    const Run r = runReport({ QStringLiteral("стало"), QStringLiteral("--earlier"), QStringLiteral("было"),
                                QStringLiteral("-o"), QStringLiteral("отчёт") },
        root);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QString html = QString::fromUtf8(readAll(root + QStringLiteral("/отчёт/index.html")));
    QVERIFY2(
        html.contains(QStringLiteral("<p class=\"caveat\">Изменения учеников не определены: ") + why), qPrintable(why));
}

void TestReportDynamics::subjectOfTwoClassNumbers_data()
{
    QTest::addColumn<QString>("then"); // the class's results file, named as the questionnaire names it
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("subject"); // subject 1 in the class's figures

    QTest::newRow("class 5 to 6") << "510.14c"
                                  << "610.14c"
                                  << "Математика";
    QTest::newRow("class 6 to 7") << "610.14c"
                                  << "710.14c"
                                  << "Математика / алгебра";
    QTest::newRow("class 7 to 8") << "710.14c"
                                  << "810.14c"
                                  << "Алгебра";
}

void TestReportDynamics::subjectOfTwoClassNumbers()
{
    QFETCH(QString, then);
    QFETCH(QString, now);
    QFETCH(QString, subject);
    const QString root = m_dir.filePath(QStringLiteral("предмет ") + QTest::currentDataTag());
    writeFile(root + QStringLiteral("/было/") + then, classOf(Autumn));
    writeFile(root + QStringLiteral("/стало/") + now, classOf(Autumn));
    const Run r = runReport({ QStringLiteral("стало"), QStringLiteral("--earlier"), QStringLiteral("было"),
                                QStringLiteral("-o"), QStringLiteral("отчёт") },
        root);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QString figure = QStringLiteral("Интерес: ") + subject;
    const QJsonArray rows = workbookSheets(root + QStringLiteral("/отчёт/results.xlsx"))
                                .value(QStringLiteral("Динамика классов"))
                                .toArray();
    const bool inBook = std::any_of(
        rows.begin(), rows.end(), [&](const QJsonValue &row) { return row.toArray().at(2).toString() == figure; });
    QVERIFY2(inBook, qPrintable(figure));
    const QString html = QString::fromUtf8(readAll(root + QStringLiteral("/отчёт/index.html")));
    QVERIFY2(html.contains(QStringLiteral("<tr><td>%1</td>").arg(figure)), qPrintable(figure));
}

void TestReportDynamics::changeRestingOnARepeat()
{
    // In the autumn nobody chose Веселова. In the spring Рыбин answered on two computers: on comp1 he
    // chose Андреев as desk mate, on comp2, read last, Веселова, her one choice. Whether she left
    // isolation rests on which record is his: the change is not told, and she is not listed as
    // having left it. Nobody chose Гусев either time.
    const QString root = m_dir.filePath(QStringLiteral("повтор"));
    const QStringList names { "Андреев Борис", "Веселова Алла", "Рыбин Олег", "Гусев Лев" };
    writeFile(root + QStringLiteral("/осень/820.14c"),
        resultsFile({ pupilRecord("Андреев Борис", true, { "Рыбин Олег" }),
            pupilRecord("Веселова Алла", false, { "Андреев Борис" }),
            pupilRecord("Рыбин Олег", true, { "Андреев Борис" }), pupilRecord("Гусев Лев", true, { "Рыбин Олег" }) }));
    writeFile(root + QStringLiteral("/осень/8Б.csv"), listFile(names));
    writeFile(root + QStringLiteral("/весна/comp1/920.14c"),
        resultsFile({ pupilRecord("Андреев Борис", true, { "Рыбин Олег" }),
            pupilRecord("Рыбин Олег", true, { "Андреев Борис" }) }));
    writeFile(root + QStringLiteral("/весна/comp2/920.14c"),
        resultsFile({ pupilRecord("Веселова Алла", false, { "Андреев Борис" }),
            pupilRecord("Рыбин Олег", true, { "Веселова Алла" }), pupilRecord("Гусев Лев", true, { "Рыбин Олег" }) }));
    writeFile(root + QStringLiteral("/весна/9Б.csv"), listFile(names));
    const Run r = runReport({ QStringLiteral("весна"), QStringLiteral("--earlier"), QStringLiteral("осень"),
                                QStringLiteral("-o"), QStringLiteral("отчёт") },
        root);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QJsonArray got
        = workbookSheets(root + QStringLiteral("/отчёт/results.xlsx")).value(QStringLiteral("Динамика")).toArray();
    QCOMPARE(got.at(2).toArray().at(3).toString(), QStringLiteral("Веселова Алла"));
    QCOMPARE(
        got.at(2).toArray().at(10).toString(), QStringLiteral("не определить: статус зависит от повторной анкеты"));
    const QJsonArray problems
        = workbookSheets(root + QStringLiteral("/отчёт/results.xlsx")).value(QStringLiteral("Проблемы")).toArray();
    QVERIFY(std::any_of(problems.begin(), problems.end(), [](const QJsonValue &v) {
        return v.toArray().at(2).toString().contains(QStringLiteral("зависит статус ученика № 2:"));
    }));
    const QString html = QString::fromUtf8(readAll(root + QStringLiteral("/отчёт/index.html")));
    QVERIFY(html.contains(QStringLiteral("<li><strong>Вышли из изоляции:</strong> никто</li>")));
    QVERIFY(html.contains(QStringLiteral("<li><strong>Остались изолированными:</strong> 4. Гусев Лев</li>")));
}

void TestReportDynamics::subjectsThenAndNow()
{
    // Each subject of the class then, now and the difference, in interest, the mean grade, качество
    // знаний and the homework minutes: physics interest fell from 8 to 3, its homework rose from 10 to
    // 40 minutes; the other subjects as recordWith() gives them, the same in both surveys, every
    // grade a 4, and so качество знаний 100 %.
    const QJsonArray expected[] = {
        row({ "Класс", "Класс раньше", "Предмет", "Интерес: раньше", "Интерес: сейчас", "Интерес: разница",
            "Средняя оценка: раньше", "Средняя оценка: сейчас", "Средняя оценка: разница", "Качество знаний, %: раньше",
            "Качество знаний, %: сейчас", "Качество знаний, %: разница", "Домашняя работа, мин: раньше",
            "Домашняя работа, мин: сейчас", "Домашняя работа, мин: разница" }),
        row({ "9Б", "8Б", "Алгебра", 9, 9, 0, 4, 4, 0, 100, 100, 0, 0, 0, 0 }),
        row({ "9Б", "8Б", "Физика", 8, 3, -5, 4, 4, 0, 100, 100, 0, 10, 40, 30 }),
        row({ "9Б", "8Б", "Химия", 7, 7, 0, 4, 4, 0, 100, 100, 0, 20, 20, 0 }),
        row({ "9Б", "8Б", "История", 6, 6, 0, 4, 4, 0, 100, 100, 0, 30, 30, 0 }),
        row({ "9Б", "8Б", "Биология", 5, 5, 0, 4, 4, 0, 100, 100, 0, 40, 40, 0 }),
        row({ "9Б", "8Б", "Иностранный язык", 4, 4, 0, 4, 4, 0, 100, 100, 0, 60, 60, 0 }),
        row({ "9Б", "8Б", "Литература", 3, 3, 0, 4, 4, 0, 100, 100, 0, 90, 90, 0 }),
        row({ "9Б", "8Б", "Русский язык", 2, 2, 0, 4, 4, 0, 100, 100, 0, 0, 0, 0 }),
        row({ "9Б", "8Б", "География", 1, 1, 0, 4, 4, 0, 100, 100, 0, 10, 10, 0 }),
        row({ "9Б", "8Б", "Информатика", 0, 0, 0, 4, 4, 0, 100, 100, 0, 20, 20, 0 }),
    };
    const QJsonArray got = book(QStringLiteral("отчёт")).value(QStringLiteral("Динамика по предметам")).toArray();
    QCOMPARE(got.size(), qsizetype(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i)
        QVERIFY2(got.at(qsizetype(i)).toArray() == expected[i], qPrintable(show(got.at(qsizetype(i)).toArray())));
    // The class and the subject stay in sight; every row filterable.
    QCOMPARE(workbookFrames(m_dir.filePath(QStringLiteral("отчёт/results.xlsx")))
                 .value(QStringLiteral("Динамика по предметам"))
                 .toString(),
        QStringLiteral("D2 A1:O11"));
}

void TestReportDynamics::pageSubjectsThenAndNow()
{
    const QString html = QString::fromUtf8(readAll(m_dir.filePath(QStringLiteral("отчёт/index.html"))));
    // Near the top of «Школа в целом»: before the subjects class by class.
    const qsizetype at = html.indexOf(QStringLiteral("<h3>Предметы: раньше и сейчас</h3>"));
    QVERIFY(at > html.indexOf(QStringLiteral("<h2>Школа в целом</h2>")));
    QVERIFY(at < html.indexOf(QStringLiteral("<h3>Предметы по классам</h3>")));
    const QString part = html.mid(at, html.indexOf(QStringLiteral("<h3>Предметы по классам</h3>")) - at);
    QVERIFY(part.contains(QStringLiteral(
        "Цветом отмечено изменение не меньше порога: интерес — на 1,0, средняя оценка — на 0,30, качество знаний — "
        "на 10 %, домашняя работа — на 10 мин.")));
    // A table each, interest first; the class as it is now and was then.
    const qsizetype interest = part.indexOf(QStringLiteral("<h4>Интерес</h4>"));
    const qsizetype grade = part.indexOf(QStringLiteral("<h4>Средняя оценка</h4>"));
    const qsizetype quality = part.indexOf(QStringLiteral("<h4>Качество знаний, %</h4>"));
    const qsizetype homework = part.indexOf(QStringLiteral("<h4>Домашняя работа, мин</h4>"));
    QVERIFY(0 < interest && interest < grade && grade < quality && quality < homework);
    QCOMPARE(part.count(QStringLiteral("<tr><th>Предмет</th><th><a href=\"#class-9-2\">9Б</a> (был 8Б)</th></tr>")), 4);
    // Physics interest fell by 5: a fall; its homework rose by 30 minutes: more load, coloured alike.
    // Algebra did not change: no colour.
    const QString interestTable = part.mid(interest, grade - interest);
    QVERIFY(interestTable.contains(
        QStringLiteral("<tr><td>Физика</td><td class=\"n worse\" title=\"разница −5,0\">8,0 → 3,0</td></tr>")));
    QVERIFY(interestTable.contains(
        QStringLiteral("<tr><td>Алгебра</td><td class=\"n\" title=\"разница 0,0\">9,0 → 9,0</td></tr>")));
    QCOMPARE(interestTable.count(QStringLiteral("worse")), 1);
    QVERIFY(!interestTable.contains(QStringLiteral("better")));
    const QString gradeTable = part.mid(grade, quality - grade);
    QVERIFY(gradeTable.contains(
        QStringLiteral("<tr><td>Физика</td><td class=\"n\" title=\"разница 0,00\">4,00 → 4,00</td></tr>")));
    QVERIFY(part.mid(homework).contains(
        QStringLiteral("<tr><td>Физика</td><td class=\"n worse\" title=\"разница +30\">10 → 40</td></tr>")));
}

void TestReportDynamics::subjectsNotStudied()
{
    // Beside the 8Б that became 9Б, a 5А that became 6А (juniorClass()): neither studies physics or
    // chemistry. With ANKETA_DYNAMICS_FIXTURE set the
    // surveys and the report go to that folder (scripts/subjects-then-now-screen.sh).
    const QString fixture = qEnvironmentVariable("ANKETA_DYNAMICS_FIXTURE");
    const QString root = fixture.isEmpty() ? m_dir.filePath(QStringLiteral("шестой")) : fixture;
    const QStringList juniors { "Агеев Антон", "Белкина Софья", "Васин Денис", "Глебова Ника" };
    writeFile(root + QStringLiteral("/было/820.14c"), resultsFile(autumn()));
    writeFile(root + QStringLiteral("/было/8Б.csv"), listFile(Autumn));
    writeFile(root + QStringLiteral("/было/510.14c"), juniorClass(juniors, false));
    writeFile(root + QStringLiteral("/стало/920.14c"), resultsFile(spring()));
    writeFile(root + QStringLiteral("/стало/9Б.csv"), listFile(Spring));
    writeFile(root + QStringLiteral("/стало/610.14c"), juniorClass(juniors, true));
    const Run r = runReport({ QStringLiteral("стало"), QStringLiteral("--earlier"), QStringLiteral("было"),
                                QStringLiteral("-o"), QStringLiteral("отчёт") },
        root);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QString html = QString::fromUtf8(readAll(root + QStringLiteral("/отчёт/index.html")));
    // The class's chapter: no row of physics or chemistry in its subjects or its changes, mathematics there.
    const qsizetype from = html.indexOf(QStringLiteral("<h2>Класс 6А</h2>"));
    QVERIFY(from > 0);
    const QString chapter = html.mid(from, html.indexOf(QStringLiteral("</section>"), from) - from);
    for (const char *missing : { "<tr><td>Физика", "<tr><td>Химия", ": Физика</td>", ": Химия</td>" })
        QVERIFY2(!chapter.contains(QString::fromUtf8(missing)), missing);
    for (const char *shown : { "<tr><td>Математика</td>", "<tr><td>Интерес: Математика</td>",
             "<tr><td>Средняя оценка: Математика</td><td class=\"n\">3,00</td><td class=\"n\">4,00</td>" })
        QVERIFY2(chapter.contains(QString::fromUtf8(shown)), shown);
    // 9Б's chapter keeps them.
    QVERIFY(html.mid(html.indexOf(QStringLiteral("<h2>Класс 9Б</h2>"))).contains(QStringLiteral("<tr><td>Физика")));
    // The school's table: 6А's physics an empty cell, 9Б's coloured; mathematics a grade better in 6А.
    QVERIFY(html.contains(QStringLiteral(
        "<tr><td>Физика</td><td></td><td class=\"n worse\" title=\"разница −5,0\">8,0 → 3,0</td></tr>")));
    QVERIFY(html.contains(QStringLiteral("<tr><td>Математика / алгебра</td><td class=\"n better\" "
                                         "title=\"разница +1,00\">3,00 → 4,00</td><td class=\"n\" "
                                         "title=\"разница 0,00\">4,00 → 4,00</td></tr>")));
    // Biology, begun this year: in the class's changes and the school's table, nothing then.
    QVERIFY(chapter.contains(QStringLiteral(
        "<tr><td>Интерес: Биология</td><td class=\"n\">—</td><td class=\"n\">5,00</td><td class=\"n\">—</td></tr>")));
    QVERIFY(html.contains(QStringLiteral("<tr><td>Биология</td><td class=\"n\">— → 5,0</td>")));
    // A change by the threshold exactly is coloured, one below it not.
    for (const char *cell : {
             "<tr><td>История</td><td class=\"n better\" title=\"разница +1,0\">6,0 → 7,0</td>",
             "<tr><td>Литература</td><td class=\"n\" title=\"разница +0,8\">3,0 → 3,8</td>",
             "<tr><td>География</td><td class=\"n worse\" title=\"разница +10\">10 → 20</td>",
         })
        QVERIFY2(html.contains(QString::fromUtf8(cell)), cell);
    // The book keeps the class's rows of physics and chemistry in its sheet, with the number who do
    // not study them; the subjects then and now leave out the subjects neither survey's class studies.
    const QJsonObject sheets = workbookSheets(root + QStringLiteral("/отчёт/results.xlsx"));
    QStringList subjects;
    for (const QJsonValue &v : sheets.value(QStringLiteral("6А")).toArray())
        subjects << v.toArray().at(0).toString();
    QVERIFY(subjects.contains(QStringLiteral("Физика")));
    QVERIFY(subjects.contains(QStringLiteral("Химия")));
    QStringList sixth;
    for (const QJsonValue &v : sheets.value(QStringLiteral("Динамика по предметам")).toArray()) {
        if (v.toArray().at(0).toString() == QStringLiteral("6А"))
            sixth << v.toArray().at(2).toString();
    }
    QCOMPARE(sixth,
        QStringList({ "Математика", "История", "Биология", "Иностранный язык", "Литература", "Русский язык",
            "География", "Информатика" }));
    const QJsonArray figures = sheets.value(QStringLiteral("Динамика классов")).toArray();
    QVERIFY(std::any_of(figures.begin(), figures.end(), [](const QJsonValue &v) {
        return v.toArray().at(0).toString() == QStringLiteral("6А")
            && v.toArray().at(2).toString() == QStringLiteral("Интерес: Физика");
    }));
}

QTEST_GUILESS_MAIN(TestReportDynamics)
#include "tst_reportdynamics.moc"
