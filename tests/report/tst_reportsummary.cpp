#include "SchoolFixture.h"
#include "report/Sociogram.h"

#include <QTest>

#include <cmath>

using namespace Report;

namespace
{

const ClassSummary *findClass(const School &school, const QString &name)
{
    for (const ClassSummary &c : school.classes) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

bool near(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || std::abs(a - b) < 0.005;
}

QStringList labels(const Sociogram &g, const std::vector<int> &nodes)
{
    QStringList out;
    for (int n : nodes)
        out << g.nodes[n];
    return out;
}

QStringList pairs(const Sociogram &g)
{
    QStringList out;
    for (const auto &[a, b] : g.mutualPairs)
        out << g.nodes[a] + QLatin1Char('-') + g.nodes[b];
    return out;
}

const double NaN = std::nan("");

} // namespace

class TestReportSummary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void school();
    void subjects_data();
    void subjects();
    void classFigures_data();
    void classFigures();
    void sociograms_data();
    void sociograms();
    void sociogramWithoutNames();
    void blankSurnamesAreNodesOfTheirOwn();

private:
    School m_school;
};

void TestReportSummary::initTestCase()
{
    m_school = readSchool();
}

void TestReportSummary::school()
{
    QCOMPARE(m_school.files.size(), size_t(4));
    QCOMPARE(m_school.pupils(), 8);
    QStringList names;
    for (const ClassSummary &c : m_school.classes)
        names << c.name;
    QCOMPARE(names, (QStringList { "5А", "7В", "9Б", "11 (другой)" }));
    // 5 + 4 + 5 + 5 + 4 + 3 + 4 + 3 over eight pupils
    QVERIFY(near(m_school.whole.subjects[0].meanGrade, 4.125));
    QCOMPARE(m_school.problems.size(), size_t(3));
}

void TestReportSummary::subjects_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("subject"); // subject number
    QTest::addColumn<QList<int>>("grades"); // 2, 3, 4, 5, нет, not studied
    QTest::addColumn<double>("grade");
    QTest::addColumn<double>("homework");
    QTest::addColumn<double>("distraction");
    QTest::addColumn<double>("interest");

    // 9Б: Иванов, Петрова, Сидоров
    QTest::newRow("9Б algebra") << "9Б" << 1 << QList<int> { 0, 1, 1, 1, 0, 0 } << 4.0 << 30.0 << 15.0 << 19.0 / 3;
    QTest::newRow("9Б physics") << "9Б" << 2 << QList<int> { 1, 0, 2, 0, 0, 0 } << 10.0 / 3 << 50.0 / 3 << 50.0 / 3
                                << 14.0 / 3;
    QTest::newRow("9Б chemistry, one нет")
        << "9Б" << 3 << QList<int> { 0, 1, 0, 1, 1, 0 } << 4.0 << 40.0 / 3 << 35.0 / 3 << 10.0 / 3;
    QTest::newRow("9Б biology, one нет") << "9Б" << 5 << QList<int> { 0, 0, 0, 2, 1, 0 } << 5.0 << 10.0 << 15.0
                                         << 16.0 / 3;
    QTest::newRow("9Б computing") << "9Б" << 10 << QList<int> { 0, 0, 1, 2, 0, 0 } << 14.0 / 3 << 160.0 / 3 << 5.0
                                  << 23.0 / 3;
    // 5А: one pupil who does not study physics
    QTest::newRow("5А physics not studied") << "5А" << 2 << QList<int> { 0, 0, 0, 0, 0, 1 } << NaN << NaN << NaN << NaN;
    QTest::newRow("5А algebra") << "5А" << 1 << QList<int> { 0, 0, 0, 1, 0, 0 } << 5.0 << 20.0 << 0.0 << 7.0;
    // 11: Ким and a pupil without surname, who has no grade in computing
    QTest::newRow("11 computing") << "11 (другой)" << 10 << QList<int> { 0, 0, 1, 0, 1, 0 } << 4.0 << 25.0 << 12.5
                                  << 2.0;
}

void TestReportSummary::subjects()
{
    QFETCH(QString, className);
    QFETCH(int, subject);
    QFETCH(QList<int>, grades);
    QFETCH(double, grade);
    QFETCH(double, homework);
    QFETCH(double, distraction);
    QFETCH(double, interest);
    const ClassSummary *c = findClass(m_school, className);
    QVERIFY(c);
    const SubjectSummary &s = c->subjects[size_t(subject - 1)];
    QList<int> got(s.grades.begin(), s.grades.end());
    got << s.notStudied;
    QCOMPARE(got, grades);
    QVERIFY2(near(s.meanGrade, grade), qPrintable(QString::number(s.meanGrade)));
    QVERIFY2(near(s.meanHomework, homework), qPrintable(QString::number(s.meanHomework)));
    QVERIFY2(near(s.meanDistraction, distraction), qPrintable(QString::number(s.meanDistraction)));
    QVERIFY2(near(s.meanInterest, interest), qPrintable(QString::number(s.meanInterest)));
}

void TestReportSummary::classFigures_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("pupils");
    QTest::addColumn<QList<int>>("favourite");
    QTest::addColumn<QList<int>>("demanding");
    QTest::addColumn<QList<double>>("extra");
    QTest::addColumn<QStringList>("hasty");
    QTest::addColumn<bool>("medianAtLeast");
    QTest::addColumn<double>("median");

    QTest::newRow("9Б") << "9Б" << 3 << QList<int> { 2, 1, 0, 1, 0, 0, 2, 1, 0, 2 }
                        << QList<int> { 2, 2, 1, 0, 0, 1, 0, 3, 0, 0 } << QList<double> { 4, 2, 6, 1.0 / 3, 7.0 / 3 }
                        << QStringList { "Сидоров" } << false << 610.0;
    // Лебедев took 1 second; Зайцева 1000 or more: the median is at least halfway to 1000.
    QTest::newRow("7В") << "7В" << 2 << QList<int> { 1, 1, 1, 1, 1, 0, 0, 0, 1, 0 }
                        << QList<int> { 1, 2, 1, 1, 0, 0, 0, 0, 0, 1 } << QList<double> { 6.5, 6.5, 6.5, 6.5, 6.5 }
                        << QStringList { "Лебедев" } << true << 500.5;
    QTest::newRow("5А") << "5А" << 1 << QList<int> { 1, 0, 0, 0, 0, 0, 1, 1, 0, 0 }
                        << QList<int> { 1, 0, 0, 0, 0, 1, 0, 1, 0, 0 } << QList<double> { 1, 2, 8, 0, 0 }
                        << QStringList {} << false << 999.0;
    // A negative grade time is no hasty test; Ким's total is left out.
    QTest::newRow("11") << "11 (другой)" << 2 << QList<int> { 0, 1, 1, 1, 2, 1, 0, 0, 0, 0 }
                        << QList<int> { 1, 0, 0, 1, 1, 1, 0, 0, 1, 1 } << QList<double> { 0.5, 0.5, 0.5, 0.5, 4 }
                        << QStringList {} << true << 850.0;
}

void TestReportSummary::classFigures()
{
    QFETCH(QString, className);
    QFETCH(int, pupils);
    QFETCH(QList<int>, favourite);
    QFETCH(QList<int>, demanding);
    QFETCH(QList<double>, extra);
    QFETCH(QStringList, hasty);
    QFETCH(bool, medianAtLeast);
    QFETCH(double, median);
    const ClassSummary *c = findClass(m_school, className);
    QVERIFY(c);
    QCOMPARE(int(c->records.size()), pupils);
    QCOMPARE(QList<int>(c->favourite.begin(), c->favourite.end()), favourite);
    QCOMPARE(QList<int>(c->demanding.begin(), c->demanding.end()), demanding);
    for (int i = 0; i < ExtraCount; ++i)
        QVERIFY2(near(c->extraInterest[size_t(i)], extra[i]), qPrintable(QString::number(i)));
    QStringList gotHasty;
    for (const RecordRef &r : c->hasty)
        gotHasty << nameText(r.record->surname);
    QCOMPARE(gotHasty, hasty);
    QVERIFY(c->medianTotal.known);
    QCOMPARE(c->medianTotal.atLeast, medianAtLeast);
    QCOMPARE(c->medianTotal.seconds, median);
}

void TestReportSummary::sociograms_data()
{
    QTest::addColumn<int>("question");
    QTest::addColumn<QList<int>>("received"); // Иванов, Петрова, Сидоров, Кузнецов
    QTest::addColumn<QStringList>("mutual");
    QTest::addColumn<QStringList>("most");
    QTest::addColumn<QStringList>("unchosen");

    QTest::newRow("desk mate") << 0 << QList<int> { 2, 1, 1, 1 } << QStringList { "Иванов-Петрова", "Иванов-Сидоров" }
                               << QStringList { "Иванов" } << QStringList {};
    // Петрова chose herself: a pick, but no mutual pair.
    QTest::newRow("class monitor") << 1 << QList<int> { 1, 2, 0, 0 } << QStringList {} << QStringList { "Петрова" }
                                   << QStringList { "Сидоров", "Кузнецов" };
    QTest::newRow("sports") << 2 << QList<int> { 2, 0, 2, 3 } << QStringList { "Иванов-Сидоров" }
                            << QStringList { "Кузнецов" } << QStringList { "Петрова" };
    QTest::newRow("olympiad") << 3 << QList<int> { 1, 1, 1, 1 } << QStringList { "Иванов-Сидоров" }
                              << QStringList { "Иванов", "Петрова", "Сидоров", "Кузнецов" } << QStringList {};
}

void TestReportSummary::sociograms()
{
    QFETCH(int, question);
    QFETCH(QList<int>, received);
    QFETCH(QStringList, mutual);
    QFETCH(QStringList, most);
    QFETCH(QStringList, unchosen);
    const ClassSummary *c = findClass(m_school, QStringLiteral("9Б"));
    QVERIFY(c && c->hasClassmates);
    const Sociogram g = buildSociograms(*c, false)[size_t(question)];
    QCOMPARE(g.nodes, (QStringList { "Иванов", "Петрова", "Сидоров", "Кузнецов" }));
    QCOMPARE(g.answered, (std::vector<bool> { true, true, true, false }));
    QCOMPARE(QList<int>(g.received.begin(), g.received.end()), received);
    QCOMPARE(pairs(g), mutual);
    QCOMPARE(labels(g, g.mostChosen), most);
    QCOMPARE(labels(g, g.unchosen), unchosen);
    int mutualArcs = 0;
    for (const Sociogram::Arc &a : g.arcs)
        mutualArcs += a.mutual;
    QCOMPARE(mutualArcs, 2 * int(mutual.size()));
    QVERIFY(!findClass(m_school, QStringLiteral("5А"))->hasClassmates);
}

void TestReportSummary::sociogramWithoutNames()
{
    const ClassSummary *c = findClass(m_school, QStringLiteral("9Б"));
    QVERIFY(c);
    // Numbered by first appearance: Иванов's record names Петрова, Сидоров, Кузнецов.
    const Sociogram g = buildSociograms(*c, true)[0];
    QCOMPARE(g.nodes, (QStringList { "1", "2", "3", "4" }));
    QCOMPARE(pairs(g), (QStringList { "1-2", "1-3" }));
}

void TestReportSummary::blankSurnamesAreNodesOfTheirOwn()
{
    // Each record without a surname is a pupil of its own; names others picked
    // but who have no record are nodes too.
    const QByteArray crlf = "\r\n";
    QByteArray bytes = "3" + crlf;
    auto record = [](const char *surname, const char *pick) {
        QByteArray r = QByteArray(surname).leftJustified(12) + "0" + QByteArray(11, ' ');
        for (int i = 0; i < 10; ++i)
            r += QByteArray("4").leftJustified(12);
        for (int part = 0; part < 3; ++part) {
            for (int i = 0; i < 10; ++i)
                r += QByteArray("0").leftJustified(12);
        }
        for (const char *t : { "1", "2", "3", "1", "2", "3", "0", "0", "0", "0", "0" })
            r += QByteArray(t).leftJustified(12);
        return r + QByteArray(pick).leftJustified(12) + QByteArray(132, ' ') + "300" + QByteArray(9, ' ');
    };
    bytes += record("", "Lee") + crlf + record("Lee", "") + crlf + record("", "Lee") + crlf;
    std::vector<Problem> problems;
    ResultsFileData file = parseResultsFile(bytes, QStringLiteral("610.14c"), ClassId { 6, 1 }, problems);
    QVERIFY(problems.empty());
    std::vector<RecordRef> refs;
    for (const Record &r : file.records)
        refs.push_back({ &file, &r });
    const ClassSummary c = summarise(file.classId, refs);
    const Sociogram g = buildSociograms(c, false)[0];
    QCOMPARE(g.nodes, (QStringList { "без фамилии 1", "Lee", "без фамилии 2" }));
    QCOMPARE(QList<int>(g.received.begin(), g.received.end()), (QList<int> { 0, 2, 0 }));
    QCOMPARE(labels(g, g.unchosen), (QStringList { "без фамилии 1", "без фамилии 2" }));
    QCOMPARE(buildSociograms(c, true)[0].nodes, (QStringList { "без фамилии 1", "1", "без фамилии 2" }));
}

QTEST_GUILESS_MAIN(TestReportSummary)
#include "tst_reportsummary.moc"
