#include "ReportRecord.h"
#include "SchoolFixture.h"

#include "report/ClassFilter.h"
#include "report/Dynamics.h"
#include "report/HtmlText.h"
#include "report/SociometryTexts.h"
#include "report/SubjectNames.h"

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

struct Built {
    std::vector<ResultsFileData> files;
    std::vector<Problem> problems;
    ClassSociometry sociometry;
};

// The sociometry of a class of 6Б read from the given files of records, with the given list.
Built build(const QList<QList<QByteArray>> &files, const QStringList &listNames)
{
    Built b;
    for (qsizetype f = 0; f < files.size(); ++f) {
        QByteArray bytes = QByteArray::number(files[f].size()) + "\r\n";
        for (const QByteArray &r : files[f])
            bytes += r + "\r\n";
        b.files.push_back(
            parseResultsFile(bytes, QStringLiteral("comp%1/620.14c").arg(f + 1), ClassId { 6, 2 }, b.problems));
    }
    std::vector<RecordRef> refs;
    for (const ResultsFileData &f : b.files) {
        for (const Record &r : f.records)
            refs.push_back({ &f, &r });
    }
    ListOfClass list;
    list.path = QStringLiteral("6Б.csv");
    for (qsizetype i = 0; i < listNames.size(); ++i) {
        Name key;
        key.fill(' ');
        const QByteArray bytes = cp(listNames[i]).left(NameWidth);
        std::copy(bytes.begin(), bytes.end(), key.begin());
        list.pupils.push_back({ int(i + 1), listNames[i], key });
    }
    b.sociometry = sociometry(QStringLiteral("6Б"), refs, list, b.problems);
    return b;
}

QStringList causes(const std::vector<Problem> &problems)
{
    QStringList out;
    for (const Problem &p : problems)
        out << p.cause;
    return out;
}

const double NaN = std::nan("");

// A record of the given pupil with the given grades, each subject's homework minutes and the
// extra disciplines' interest (recordWith's where none are given); hasty ones took 100 s.
QByteArray gradedRecord(const char *surname, const QStringList &grades, const QList<int> &homework = {},
    bool hasty = false, const QList<int> &extras = {})
{
    QByteArray r
        = recordWith(grades, hasty ? pad("40") + pad("100") : pad("95") + pad("610"), cp(QString::fromUtf8(surname)));
    // A grade field of "нет" is wider than one of a digit: the fields after it start further on.
    int homeworkAt = 24;
    for (const QString &g : grades)
        homeworkAt += int(cp(g).size()) + 11;
    for (qsizetype i = 0; i < homework.size(); ++i)
        r.replace(homeworkAt + 12 * int(i), 12, pad(QByteArray::number(homework[i])));
    const int extrasAt = homeworkAt + 3 * 10 * 12 + 6 * 12;
    for (qsizetype i = 0; i < extras.size(); ++i)
        r.replace(extrasAt + 12 * int(i), 12, pad(QByteArray::number(extras[i])));
    return r;
}

// Ten grades: the first ones given, "4" for the rest.
QStringList gradesOf(const QStringList &first)
{
    QStringList g = first;
    while (g.size() < 10)
        g << QStringLiteral("4");
    return g;
}

// A school of three 9th classes whose grades, homework and hasty records are known (the truth of
// the tests that read it is worked out by hand in them). Subject 1's grades:
//   9А: 5, 4, 3, 2, «нет», and a hasty 2;
//   9Б: 4, 4, 3, and a pupil who does not study it;
//   9В: 5, 5, 5, 5, and a hasty 3.
// The homework of 9А and 9Б is recordWith's: 0, 10, 20, 30, 40, 60, 90, 0, 10, 20, 280 minutes a pupil
// with one «90 и больше». 9В's:
//   Волков: 10 in every subject: 100;
//   Гусев: 90 in subjects 1–3, 0 elsewhere: 270, three «90 и больше»;
//   Дёмин: 90 in subjects 1–3 but subject 3 not studied, 20 in subject 10: 200, two that count;
//   Ежов: 90 in subjects 1–4, subject 4 «нет» (studied, no grade): 360, four;
//   Жуков, hasty: 90 in every subject: left out.
// The hasty records' extra disciplines are all 9, the others' recordWith's 3, 0, 9, 1, 5.
struct KnownSchool {
    School school;
    KnownSchool(bool hastyInMeans)
    {
        const QList<int> nines { 9, 9, 9, 9, 9 };
        const QList<QList<QByteArray>> classes {
            { gradedRecord("Абрамов", gradesOf({ "5" })), gradedRecord("Белов", gradesOf({ "4" })),
                gradedRecord("Васин", gradesOf({ "3" })), gradedRecord("Глебов", gradesOf({ "2" })),
                gradedRecord("Дронов", gradesOf({ "нет" })),
                gradedRecord("Ершов", gradesOf({ "2" }), {}, true, nines) },
            { gradedRecord("Зотов", gradesOf({ "4" })), gradedRecord("Ильин", gradesOf({ "4" })),
                gradedRecord("Котов", gradesOf({ "3" })), gradedRecord("Лосев", gradesOf({ "0" })) },
            { gradedRecord("Волков", gradesOf({ "5" }), QList<int>(10, 10)),
                gradedRecord("Гусев", gradesOf({ "5" }), { 90, 90, 90, 0, 0, 0, 0, 0, 0, 0 }),
                gradedRecord("Дёмин", gradesOf({ "5", "4", "0" }), { 90, 90, 90, 0, 0, 0, 0, 0, 0, 20 }),
                gradedRecord("Ежов", gradesOf({ "5", "4", "4", "нет" }), { 90, 90, 90, 90, 0, 0, 0, 0, 0, 0 }),
                gradedRecord("Жуков", gradesOf({ "3" }), QList<int>(10, 90), true, nines) },
        };
        std::vector<Problem> problems;
        for (qsizetype c = 0; c < classes.size(); ++c) {
            QByteArray bytes = QByteArray::number(classes[c].size()) + "\r\n";
            for (const QByteArray &r : classes[c])
                bytes += r + "\r\n";
            school.files.push_back(parseResultsFile(
                bytes, QStringLiteral("9%1.14c").arg(c + 1), ClassId { 9, int(c + 1) }, school.problems));
        }
        summariseSchool(school, {}, hastyInMeans);
    }
};

} // namespace

class TestReportSummary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void school();
    void hastyLeftOutOfMeans();
    void wholeSchool_data();
    void wholeSchool();
    void subjects_data();
    void subjects();
    void classFigures_data();
    void classFigures();
    void sociometryOfTheClass_data();
    void sociometryOfTheClass();
    void pupilsOfTheClass();
    void statusGroups_data();
    void statusGroups();
    void statusWords_data();
    void statusWords();
    void reciprocityRead_data();
    void reciprocityRead();
    void subjectNamesAsWritten_data();
    void subjectNamesAsWritten();
    void countingRight_data();
    void countingRight();
    void mutualOnlyWithinAQuestion();
    void numbersAsShown_data();
    void numbersAsShown();
    void classesWithoutSociometry();
    void someClasses_data();
    void someClasses();
    void classNotRead();
    void gradeShares_data();
    void gradeShares();
    void homeworkLoads();
    void extrasLeaveHastyOut_data();
    void extrasLeaveHastyOut();

private:
    School m_school;
};

void TestReportSummary::initTestCase()
{
    // The means below count every record; hastyLeftOutOfMeans reads the school as the report does.
    m_school = readSchool(schoolFolder(), true);
}

void TestReportSummary::hastyLeftOutOfMeans()
{
    // Сидоров's test took 100 s: his answers count neither in 9Б's means nor in the grade counts
    // beside them; one base for the table.
    const School school = readSchool();
    const ClassSummary *c = findClass(school, QStringLiteral("9Б"));
    QVERIFY(c);
    QCOMPARE(c->hastyLeftOut, 1);
    const SubjectSummary &algebra = c->subjects[0];
    QCOMPARE(QList<int>(algebra.grades.begin(), algebra.grades.end()), (QList<int> { 0, 0, 1, 1, 0 }));
    QVERIFY(near(algebra.meanGrade, 4.5)); // Иванов 5, Петрова 4
    QVERIFY(near(algebra.meanInterest, 8.5));
    QVERIFY(near(algebra.meanHomework, 45));
    QVERIFY(near(algebra.meanDistraction, 2.5));
    // The tenth subject's homework: 60, 10 and Сидоров's "90 и больше".
    const SubjectSummary &all = findClass(m_school, QStringLiteral("9Б"))->subjects[9];
    QCOMPARE(all.homeworkAnswers, 3);
    QCOMPARE(all.homeworkTop, 1);
    QVERIFY(near(all.medianHomework, 60));
    const SubjectSummary &counted = c->subjects[9];
    QCOMPARE(counted.homeworkTop, 0);
    QVERIFY(near(counted.medianHomework, 35));
    QCOMPARE(findClass(m_school, QStringLiteral("9Б"))->hastyLeftOut, 0);
}

void TestReportSummary::wholeSchool_data()
{
    QTest::addColumn<bool>("hastyInMeans");
    QTest::newRow("hasty records left out of the means") << false;
    QTest::newRow("hasty records in the means") << true;
}

void TestReportSummary::wholeSchool()
{
    // The school's summary, put together from its classes', is that of all its records in file order.
    QFETCH(bool, hastyInMeans);
    const School school = readSchool(schoolFolder(), hastyInMeans);
    std::vector<RecordRef> all;
    for (const ResultsFileData &f : school.files) {
        for (const Record &r : f.records)
            all.push_back({ &f, &r });
    }
    const ClassSummary expected = summarise(ClassId {}, all, false, hastyInMeans);
    const ClassSummary &whole = school.whole;
    auto same = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
    auto records = [](const std::vector<RecordRef> &refs) {
        QList<const Record *> out;
        for (const RecordRef &ref : refs)
            out << ref.record;
        return out;
    };
    QCOMPARE(whole.name, QStringLiteral("Вся школа"));
    QVERIFY(whole.id == ClassId {});
    QCOMPARE(records(whole.records), records(expected.records));
    QCOMPARE(records(whole.hasty), records(expected.hasty));
    QVERIFY(!whole.hasty.empty());
    QCOMPARE(whole.hastyLeftOut, expected.hastyLeftOut);
    QCOMPARE(whole.files, expected.files);
    QCOMPARE(whole.hasClassmates, expected.hasClassmates);
    QVERIFY(whole.favourite == expected.favourite);
    QVERIFY(whole.demanding == expected.demanding);
    QVERIFY(whole.blankSurnames == expected.blankSurnames);
    QVERIFY(whole.numbers.empty());
    for (size_t i = 0; i < SubjectCount; ++i) {
        const SubjectSummary &got = whole.subjects[i], &want = expected.subjects[i];
        QVERIFY(got.grades == want.grades);
        QCOMPARE(got.notStudied, want.notStudied);
        QCOMPARE(got.homeworkAnswers, want.homeworkAnswers);
        QCOMPARE(got.homeworkTop, want.homeworkTop);
        for (auto [a, b] : { std::pair { got.meanGrade, want.meanGrade }, { got.meanHomework, want.meanHomework },
                 { got.meanDistraction, want.meanDistraction }, { got.meanInterest, want.meanInterest },
                 { got.medianHomework, want.medianHomework } })
            QVERIFY2(same(a, b), qPrintable(QStringLiteral("subject %1: %2, expected %3").arg(i).arg(a).arg(b)));
    }
    for (size_t i = 0; i < ExtraCount; ++i)
        QVERIFY(same(whole.extraInterest[i], expected.extraInterest[i]));
    QCOMPARE(whole.medianTotal.known, expected.medianTotal.known);
    QCOMPARE(whole.medianTotal.atLeast, expected.medianTotal.atLeast);
    QCOMPARE(whole.medianTotal.seconds, expected.medianTotal.seconds);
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
    QCOMPARE(m_school.problems.size(), size_t(4)); // three in 7В's file, a choice of oneself in 9Б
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

void TestReportSummary::sociometryOfTheClass_data()
{
    QTest::addColumn<int>("question");
    QTest::addColumn<QList<int>>("received"); // Иванов, Петрова, Сидоров, Кузнецов (did not answer)
    QTest::addColumn<int>("choices");
    QTest::addColumn<int>("mutualPairs");
    QTest::addColumn<double>("reciprocity");
    QTest::addColumn<double>("cohesion"); // pairs of 6

    QTest::newRow("desk mate") << 0 << QList<int> { 2, 1, 1, 1 } << 5 << 2 << 0.8 << 2.0 / 6;
    // Петрова chose herself: no choice received, no choice made.
    QTest::newRow("class monitor") << 1 << QList<int> { 1, 1, 0, 0 } << 2 << 0 << 0.0 << 0.0;
    QTest::newRow("sports") << 2 << QList<int> { 2, 0, 2, 3 } << 7 << 1 << 2.0 / 7 << 1.0 / 6;
    QTest::newRow("olympiad") << 3 << QList<int> { 1, 1, 1, 1 } << 4 << 1 << 0.5 << 1.0 / 6;
}

void TestReportSummary::sociometryOfTheClass()
{
    QFETCH(int, question);
    QFETCH(QList<int>, received);
    QFETCH(int, choices);
    QFETCH(int, mutualPairs);
    QFETCH(double, reciprocity);
    QFETCH(double, cohesion);
    const ClassSociometry &s = findClass(m_school, QStringLiteral("9Б"))->sociometry;
    QCOMPARE(s.state, ClassSociometry::State::Ready);
    QList<int> got;
    for (const SociometricPupil &p : s.pupils)
        got << p.received[size_t(question)];
    QCOMPARE(got, received);
    const QuestionFigures &f = s.questions[size_t(question)];
    QCOMPARE(f.choices, choices);
    QCOMPARE(f.mutualPairs, mutualPairs);
    QVERIFY2(near(f.reciprocity, reciprocity), qPrintable(QString::number(f.reciprocity)));
    QVERIFY2(near(f.cohesion, cohesion), qPrintable(QString::number(f.cohesion)));
}

void TestReportSummary::pupilsOfTheClass()
{
    const ClassSociometry &s = findClass(m_school, QStringLiteral("9Б"))->sociometry;
    QCOMPARE(s.listed, 4);
    QCOMPARE(s.answered, 3);
    QVERIFY(!s.unreliable()); // three of four
    QStringList names;
    QList<int> received, made, mutual;
    QList<bool> answered;
    for (const SociometricPupil &p : s.pupils) {
        names << p.fullName;
        received << p.receivedTotal;
        made << p.madeTotal;
        mutual << p.mutualTotal;
        answered << p.answered;
        QVERIFY2(near(p.statusTotal, p.receivedTotal / 12.0), qPrintable(p.fullName));
        QCOMPARE(p.groupTotal, StatusGroup::Accepted);
    }
    QCOMPARE(names, (QStringList { "Иванов", "Петрова", "Сидоров", "Кузнецов" }));
    QCOMPARE(received, (QList<int> { 6, 3, 4, 5 }));
    QCOMPARE(made, (QList<int> { 8, 4, 6, 0 }));
    QCOMPARE(mutual, (QList<int> { 4, 1, 3, 0 }));
    QCOMPARE(answered, (QList<bool> { true, true, true, false }));
    // Кузнецов, the one most chosen in sports, is preferred there.
    QCOMPARE(s.pupils[3].group[2], StatusGroup::Preferred);
    QCOMPARE(s.groupsTotal, (std::array<int, StatusGroupCount> { 0, 0, 4, 0 }));
    QVERIFY(near(s.wellBeing, 0));
    // Row Сидоров chose Иванов in all four questions.
    QCOMPARE(int(s.choices[2][0]), 0b1111);
    QCOMPARE(int(s.choices[1][1]), 0); // Петрова's choice of herself
    QVERIFY(causes(m_school.problems)
                .contains(QStringLiteral(
                    "ученица № 2 «Петрова» выбрала себя в вопросе 2 (староста класса): этот выбор не засчитан")));
    // The mean of the four, (2/6 + 0 + 1/6 + 1/6) / 4, read against its bound with three choices, 3/(4−1).
    const QStringList readings = classReadings(s);
    QVERIFY2(
        readings.contains(QStringLiteral("Сплочённость Cg (среднее по вопросам) = 0,17. При трёх выборах на вопрос "
                                         "Cg не бывает больше 3/(N−1) = 1,00: сравнивайте её с другими классами "
                                         "этого опроса, а не с нормами методик, где число выборов не ограничено.")),
        qPrintable(readings.join(QLatin1Char('\n'))));
}

void TestReportSummary::statusGroups_data()
{
    QTest::addColumn<int>("received");
    QTest::addColumn<int>("questions");
    QTest::addColumn<StatusGroup>("group");

    QTest::newRow("6 in one question") << 6 << 1 << StatusGroup::Star;
    QTest::newRow("5 in one question") << 5 << 1 << StatusGroup::Preferred;
    QTest::newRow("3 in one question") << 3 << 1 << StatusGroup::Preferred;
    QTest::newRow("2 in one question") << 2 << 1 << StatusGroup::Accepted;
    QTest::newRow("1 in one question") << 1 << 1 << StatusGroup::Accepted;
    QTest::newRow("none") << 0 << 1 << StatusGroup::Isolated;
    QTest::newRow("24 in four") << 24 << 4 << StatusGroup::Star;
    QTest::newRow("23 in four") << 23 << 4 << StatusGroup::Preferred;
    QTest::newRow("12 in four") << 12 << 4 << StatusGroup::Preferred;
    QTest::newRow("11 in four") << 11 << 4 << StatusGroup::Accepted;
}

void TestReportSummary::statusGroups()
{
    QFETCH(int, received);
    QFETCH(int, questions);
    QFETCH(StatusGroup, group);
    QCOMPARE(statusGroup(received, questions), group);
}

void TestReportSummary::statusWords_data()
{
    QTest::addColumn<StatusGroup>("group");
    QTest::addColumn<QStringList>("words"); // a boy's, a girl's, a pupil's whose sex is not known

    QTest::newRow("star") << StatusGroup::Star << QStringList { "звезда", "звезда", "звезда" };
    QTest::newRow("preferred") << StatusGroup::Preferred
                               << QStringList { "предпочитаемый", "предпочитаемая", "предпочитаемый(ая)" };
    QTest::newRow("accepted") << StatusGroup::Accepted << QStringList { "принятый", "принятая", "принятый(ая)" };
    QTest::newRow("isolated") << StatusGroup::Isolated
                              << QStringList { "изолированный", "изолированная", "изолированный(ая)" };
}

void TestReportSummary::statusWords()
{
    QFETCH(StatusGroup, group);
    QFETCH(QStringList, words);
    SociometricPupil pupil;
    QCOMPARE(statusGroupName(group, sexOf(pupil)), words[2]); // did not answer
    pupil.answered = true;
    QCOMPARE(statusGroupName(group, sexOf(pupil)), words[1]);
    pupil.male = true;
    QCOMPARE(statusGroupName(group, sexOf(pupil)), words[0]);
}

void TestReportSummary::reciprocityRead_data()
{
    QTest::addColumn<int>("choices");
    QTest::addColumn<int>("pairs");
    QTest::addColumn<QString>("reading");

    QTest::newRow("0.20") << 20 << 2 << "Кв по всем вопросам = 0,20 — большинство выборов остались без взаимности";
    QTest::newRow("0.30") << 20 << 3 << "Кв по всем вопросам = 0,30 — взаимна примерно треть выборов";
    QTest::newRow("0.33") << 12 << 2 << "Кв по всем вопросам = 0,33 — взаимна примерно треть выборов";
    QTest::newRow("0.40") << 20 << 4 << "Кв по всем вопросам = 0,40 — взаимна примерно треть выборов";
    QTest::newRow("0.44") << 18 << 4 << "Кв по всем вопросам = 0,44 — взаимна примерно половина выборов";
    QTest::newRow("0.50") << 20 << 5 << "Кв по всем вопросам = 0,50 — взаимна примерно половина выборов";
    QTest::newRow("0.60") << 20 << 6 << "Кв по всем вопросам = 0,60 — взаимно больше половины выборов";
    QTest::newRow("0.70") << 20 << 7 << "Кв по всем вопросам = 0,70 — большинство выборов взаимны";
}

void TestReportSummary::reciprocityRead()
{
    QFETCH(int, choices);
    QFETCH(int, pairs);
    QFETCH(QString, reading);
    ClassSociometry s;
    s.state = ClassSociometry::State::Ready;
    s.listed = s.answered = 10;
    s.questions[1].choices = choices;
    s.questions[1].mutualPairs = pairs;
    const QStringList readings = classReadings(s);
    QVERIFY2(readings.filter(reading).size() == 1, qPrintable(readings.join(QLatin1Char('\n'))));
}

void TestReportSummary::subjectNamesAsWritten_data()
{
    QTest::addColumn<int>("subject");
    QTest::addColumn<int>("lowest"); // the classes the figure is over
    QTest::addColumn<int>("highest");
    QTest::addColumn<QString>("name");

    QTest::newRow("subject 1 in class 5") << 0 << 5 << 5 << "Математика";
    QTest::newRow("subject 1 in class 6") << 0 << 6 << 6 << "Математика";
    QTest::newRow("subject 1 in class 7") << 0 << 7 << 7 << "Алгебра";
    QTest::newRow("subject 1 in class 11") << 0 << 11 << 11 << "Алгебра";
    QTest::newRow("subject 1, class 5 to 6") << 0 << 5 << 6 << "Математика";
    QTest::newRow("subject 1, class 6 to 7") << 0 << 6 << 7 << "Математика / алгебра";
    QTest::newRow("subject 2 in class 5") << 1 << 5 << 5 << "Физика";
    QTest::newRow("subject 6") << 5 << 9 << 9 << "Иностранный язык";
    QTest::newRow("subject 10") << 9 << 6 << 7 << "Информатика";
}

void TestReportSummary::subjectNamesAsWritten()
{
    QFETCH(int, subject);
    QFETCH(int, lowest);
    QFETCH(int, highest);
    QFETCH(QString, name);
    QCOMPARE(subjectName(subject, lowest, highest), name);
    if (lowest == highest)
        QCOMPARE(subjectName(subject, lowest), name);
    // Over the whole school subject 1 is both.
    QCOMPARE(
        schoolSubjectName(subject), subject == 0 ? QStringLiteral("Математика / алгебра") : subjectName(subject, 7));
    QCOMPARE(extraName(3), QStringLiteral("Религиозное образование"));
}

void TestReportSummary::countingRight_data()
{
    QTest::addColumn<QList<QList<QByteArray>>>("files");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QList<int>>("received"); // over all four questions, by list number then the others
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("answered");
    QTest::addColumn<QStringList>("problems"); // the start of each cause

    const QStringList list { "Орлов Пётр", "Ершова Зоя", "Лаптева Ирина" };
    // Орлов chooses Ершова for the desk; after a crash he answers again on the second
    // computer and chooses Лаптева: the record read last counts, once.
    QTest::newRow("a repeated questionnaire")
        << QList<QList<QByteArray>> { { pupilRecord("Орлов Пётр", true, { "Ершова Зоя", "Ершова Зоя" }) },
               { pupilRecord("Орлов Пётр", true, { "Лаптева Ирина" }) } }
        << list << QList<int> { 0, 0, 1 } << list << 1
        << QStringList { "повторная анкета: у ученика № 1 «Орлов Пётр» класса 6Б 2 записи (comp1/620.14c, строка "
                         "2; comp2/620.14c, строка 2)" };
    QTest::newRow("a choice of oneself") << QList<QList<QByteArray>> { { pupilRecord(
        "Ершова Зоя", false, { "Ершова Зоя", "Орлов Пётр", "", "", "", "", "Ершова Зоя" }) } }
                                         << list << QList<int> { 1, 0, 0 } << list << 1
                                         << QStringList { "ученица № 2 «Ершова Зоя» выбрала себя в вопросе 1",
                                                "ученица № 2 «Ершова Зоя» выбрала себя в вопросе 3" };
    // Both list names are "Константинов" in their first 12 letters: one pupil for the records.
    QTest::newRow("two list names alike in 12 letters")
        << QList<QList<QByteArray>> { { pupilRecord("Орлов Пётр", true, { "Константинова Анна" }) } }
        << QStringList { "Орлов Пётр", "Константинова Анна", "Константинова Ольга" } << QList<int> { 0, 1, 0 }
        << QStringList { "Орлов Пётр", "Константинова Анна", "Константинова Ольга" } << 1
        << QStringList { "в списке класса 6Б имена № 2 «Константинова Анна» и № 3 «Константинова Ольга» совпадают в "
                         "первых 12 буквах" };
    // Both answered, and a third record under their name: the last two count, one each; only the
    // third is a repeat.
    QTest::newRow("twins who both answered, and once more")
        << QList<QList<QByteArray>> { { pupilRecord("Константинова Анна", false, { "Орлов Пётр" }),
               pupilRecord("Константинова Ольга", false, { "Орлов Пётр" }),
               pupilRecord("Константинова Анна", false, {}) } }
        << QStringList { "Орлов Пётр", "Константинова Анна", "Константинова Ольга" } << QList<int> { 1, 0, 0 }
        << QStringList { "Орлов Пётр", "Константинова Анна", "Константинова Ольга" } << 2
        << QStringList { "в списке класса 6Б имена № 2 «Константинова Анна» и № 3 «Константинова Ольга» совпадают в "
                         "первых 12 буквах",
               "повторная анкета: у учеников № 2, 3 класса 6Б, которых записи не различают, 3 записи на 2 учеников "
               "(comp1/620.14c, строка 2; comp1/620.14c, строка 3; comp1/620.14c, строка 4)" };
    // One twin chose their shared name: oneself or the other, nobody can tell; not a choice of oneself.
    QTest::newRow("a twin choosing the twins' name")
        << QList<QList<QByteArray>> { { pupilRecord("Константинова Анна", false, { "Константинова Ольга" }) } }
        << QStringList { "Орлов Пётр", "Константинова Анна", "Константинова Ольга" } << QList<int> { 0, 0, 0 }
        << QStringList { "Орлов Пётр", "Константинова Анна", "Константинова Ольга" } << 1
        << QStringList { "в списке класса 6Б имена № 2",
               "запись «Константинов» выбрала «Константинов» в вопросе 1 "
               "(сосед по парте): записи не различают учеников № 2, 3" };
    // A surname a pupil typed with a "%1" in it stays as typed in the message.
    QTest::newRow("a surname with %1")
        << QList<QList<QByteArray>> { { pupilRecord("Петров %1", false, {}) } } << list << QList<int> { 0, 0, 0, 0 }
        << list + QStringList { "Петров %1" } << 0
        << QStringList { "фамилии «Петров %1» нет в списке класса 6Б (6Б.csv): ученица учтена в социометрии под № 4, "
                         "но неизвестно, кто она по списку" };
    // A surname typed by hand and a pick not on the list are nodes after the list's last.
    QTest::newRow("names not on the list")
        << QList<QList<QByteArray>> { { pupilRecord("Смирнов", true, { "Орлов Пётр", "Новенький" }) } } << list
        << QList<int> { 1, 0, 0, 0, 1 } << list + QStringList { "Смирнов", "Новенький" } << 0
        << QStringList { "фамилии «Смирнов» нет в списке класса 6Б (6Б.csv): ученик учтён в социометрии под № 4",
               "выбран одноклассник «Новенький», которого нет в списке класса 6Б (6Б.csv): он учтён в социометрии под "
               "№ 5" };
    // Two records without a surname are two pupils; nobody can choose them.
    QTest::newRow("blank surnames") << QList<QList<QByteArray>> { { pupilRecord("", false, { "Ершова Зоя" }),
        pupilRecord("", true, { "Ершова Зоя" }) } }
                                    << list << QList<int> { 0, 2, 0, 0, 0 }
                                    << list + QStringList { "без фамилии 1", "без фамилии 2" } << 0 << QStringList {};
}

void TestReportSummary::countingRight()
{
    QFETCH(QList<QList<QByteArray>>, files);
    QFETCH(QStringList, list);
    QFETCH(QList<int>, received);
    QFETCH(QStringList, names);
    QFETCH(int, answered);
    QFETCH(QStringList, problems);
    const Built b = build(files, list);
    QList<int> got;
    QStringList gotNames;
    for (const SociometricPupil &p : b.sociometry.pupils) {
        got << p.receivedTotal;
        gotNames << p.fullName;
    }
    QCOMPARE(gotNames, names);
    QCOMPARE(got, received);
    QCOMPARE(b.sociometry.answered, answered);
    const QStringList gotProblems = causes(b.problems);
    QCOMPARE(gotProblems.size(), problems.size());
    for (qsizetype i = 0; i < problems.size(); ++i)
        QVERIFY2(gotProblems[i].startsWith(problems[i]), qPrintable(gotProblems[i]));
}

void TestReportSummary::mutualOnlyWithinAQuestion()
{
    // Орлов chose Ершова as desk mate and she chose him as class monitor; Лаптева chose Орлов as
    // desk mate and he chose her for the competition: choices in two questions are not mutual.
    // Орлов and Ершова chose each other for the olympiad: the one pair of the microgroups, and no
    // group; no friends, for nobody's desk-mate choice was returned.
    const Built b
        = build({ { pupilRecord("Орлов Пётр", true,
                        { "Ершова Зоя", "", "", "", "", "", "Лаптева Ирина", "", "", "Ершова Зоя" }),
                    pupilRecord("Ершова Зоя", false, { "", "", "", "Орлов Пётр", "", "", "", "", "", "Орлов Пётр" }),
                    pupilRecord("Лаптева Ирина", false, { "Орлов Пётр" }) } },
            { "Орлов Пётр", "Ершова Зоя", "Лаптева Ирина" });
    const ClassSociometry &s = b.sociometry;
    QList<int> pairs, mutual;
    for (const QuestionFigures &f : s.questions)
        pairs << f.mutualPairs;
    for (const SociometricPupil &p : s.pupils)
        mutual << p.mutualTotal;
    QCOMPARE(pairs, (QList<int> { 0, 0, 0, 1 }));
    QCOMPARE(mutual, (QList<int> { 1, 1, 0 }));
    QVERIFY(s.groups.empty() && s.pairs.empty() && s.microgroups.empty());
    QCOMPARE(s.micropairs, (std::vector<std::pair<size_t, size_t>> { { 0, 1 } }));
}

void TestReportSummary::numbersAsShown_data()
{
    QTest::addColumn<double>("then");
    QTest::addColumn<double>("now");
    QTest::addColumn<double>("difference"); // as the book stores it
    QTest::addColumn<QString>("shown"); // as the page shows it

    QTest::newRow("alike when shown") << 3.674 << 3.671 << 0.0 << "0,00";
    QTest::newRow("a hair below nothing") << 0.002 << -0.001 << 0.0 << "0,00";
    QTest::newRow("a rise") << 0.05 << 0.0833 << 0.03 << "0,03";
    QTest::newRow("a fall") << 8.0 << 3.0 << -5.0 << "-5,00";
    QTest::newRow("a survey without it") << NoValue << 2.0 << NoValue << "—";
}

void TestReportSummary::numbersAsShown()
{
    QFETCH(double, then);
    QFETCH(double, now);
    QFETCH(double, difference);
    QFETCH(QString, shown);
    const FigureChange change { nullptr, then, now, {} };
    QCOMPARE(change.difference(), difference);
    QVERIFY(!std::signbit(change.difference()) || difference < 0);
    QCOMPARE(decimal(change.difference()), shown);
    // Whatever the value, one that rounds to nothing is shown without a sign.
    QCOMPARE(decimal(now - then).startsWith(QLatin1Char('-')), now - then <= -0.005);
}

void TestReportSummary::classesWithoutSociometry()
{
    // No list beside 5А's file; a list nobody of whom chose anyone; a list that cannot be read.
    QCOMPARE(findClass(m_school, QStringLiteral("5А"))->sociometry.state, ClassSociometry::State::NoList);
    const Built silent = build({ { pupilRecord("Орлов Пётр", true, {}) } }, { "Орлов Пётр", "Ершова Зоя", "Лаптева" });
    QCOMPARE(silent.sociometry.state, ClassSociometry::State::NoAnswers);
    QCOMPARE(silent.sociometry.answered, 1);
    QVERIFY(silent.sociometry.unreliable()); // one of three
    // Exactly two thirds is enough for statuses; below, none is given.
    const Built twoOfThree = build(
        { { pupilRecord("Орлов Пётр", true, { "Ершова Зоя" }), pupilRecord("Ершова Зоя", false, { "Орлов Пётр" }) } },
        { "Орлов Пётр", "Ершова Зоя", "Лаптева" });
    QVERIFY(!twoOfThree.sociometry.statusesWithheld());
    QCOMPARE(twoOfThree.sociometry.groupsTotal[size_t(StatusGroup::Isolated)], 1);
    const Built fiveOfEight
        = build({ { pupilRecord("А", true, { "Б" }), pupilRecord("Б", true, { "А" }), pupilRecord("В", true, { "А" }),
                    pupilRecord("Г", true, { "А" }), pupilRecord("Д", true, { "А" }) } },
            { "А", "Б", "В", "Г", "Д", "Е", "Ж", "З" });
    QVERIFY(fiveOfEight.sociometry.statusesWithheld());
    QVERIFY(std::isnan(fiveOfEight.sociometry.wellBeing) && std::isnan(fiveOfEight.sociometry.pupils[0].statusTotal));
    QCOMPARE(fiveOfEight.sociometry.groupsTotal, (std::array<int, StatusGroupCount> {}));

    // Without a list and without choices there is no sociometry, and nothing about it is a problem.
    std::vector<Problem> told;
    ResultsFileData noList = parseResultsFile(
        "2\r\n" + pupilRecord("Иванов", true, {}) + "\r\n" + pupilRecord("Иванов", false, {}) + "\r\n",
        QStringLiteral("630.14c"), ClassId { 6, 3 }, told);
    std::vector<RecordRef> refs;
    for (const Record &r : noList.records)
        refs.push_back({ &noList, &r });
    QCOMPARE(sociometry(QStringLiteral("6В"), refs, ListOfClass {}, told).state, ClassSociometry::State::NoList);
    QCOMPARE(causes(told), QStringList {});

    std::vector<Problem> problems;
    ListOfClass unreadable;
    unreadable.path = QStringLiteral("6Б.xls");
    unreadable.error = QStringLiteral("файл повреждён");
    const ClassSociometry s = sociometry(QStringLiteral("6Б"), {}, unreadable, problems);
    QCOMPARE(s.state, ClassSociometry::State::ListUnreadable);
    QCOMPARE(causes(problems),
        QStringList { "список класса 6Б не прочитан, поэтому социометрии этого класса в отчёте нет: файл повреждён" });
}

void TestReportSummary::someClasses_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("classes");
    QTest::addColumn<int>("problems");
    QTest::addColumn<bool>("hastyInMeans");

    // Beside each class's own problems, the two that name no class of the school read.
    QTest::newRow("9Б: its choice of oneself") << QStringList { "9Б" } << QStringList { "9Б" } << 1 + 2 << false;
    QTest::newRow("7В in small letters: its damaged file")
        << QStringList { " 7в" } << QStringList { "7В" } << 3 + 2 << true;
    QTest::newRow("two classes without problems, in the school's order")
        << QStringList { "11 (другой)", "5А", "5а" } << QStringList { "5А", "11 (другой)" } << 0 + 2 << false;
}

void TestReportSummary::someClasses()
{
    QFETCH(QStringList, given);
    QFETCH(QStringList, classes);
    QFETCH(int, problems);
    QFETCH(bool, hastyInMeans);
    const School whole = readSchool(schoolFolder(), hastyInMeans);
    School school = readSchool(schoolFolder(), hastyInMeans);
    // Problems of files the school could not read: one names no file (the count of those not
    // listed), one a file whose name tells no class, one a file of a class not read.
    for (const char *file : { "", "папка/заметки.14c", "папка/930.14c" })
        school.problems.push_back({ QString::fromUtf8(file), 0, QStringLiteral("не прочитан") });
    const ClassChoice choice = keepClasses(school, given);
    QVERIFY(choice.missing.isEmpty() && choice.error.isEmpty());
    QCOMPARE(classNames(school), classes);

    // Each class kept as it was summarised, its records in its own files, which the school holds.
    std::vector<RecordRef> all;
    int files = 0;
    for (const ClassSummary &c : school.classes) {
        const ClassSummary *was = findClass(whole, c.name);
        QCOMPARE(c.records.size(), was->records.size());
        QCOMPARE(c.hasty.size(), was->hasty.size());
        QVERIFY(near(c.subjects[0].meanGrade, was->subjects[0].meanGrade));
        QCOMPARE(c.sociometry.answered, was->sociometry.answered);
        files += c.files;
        for (const std::vector<RecordRef> *refs : { &c.records, &c.hasty }) {
            for (const RecordRef &ref : *refs) {
                QVERIFY(ref.file >= school.files.data() && ref.file < school.files.data() + school.files.size());
                QVERIFY(ref.file->classId == c.id);
                QVERIFY(ref.record >= ref.file->records.data()
                    && ref.record < ref.file->records.data() + ref.file->records.size());
            }
        }
        all.insert(all.end(), c.records.begin(), c.records.end());
    }
    QCOMPARE(int(school.files.size()), files);
    // The whole: these classes' records, summarised as the school's are.
    QCOMPARE(school.pupils(), int(all.size()));
    const ClassSummary expected = summarise(ClassId {}, all, false, hastyInMeans);
    QCOMPARE(school.whole.name, whole.whole.name);
    QCOMPARE(school.whole.hastyLeftOut, expected.hastyLeftOut);
    QCOMPARE(school.whole.files, files);
    for (size_t i = 0; i < SubjectCount; ++i)
        QVERIFY(near(school.whole.subjects[i].meanGrade, expected.subjects[i].meanGrade));
    QCOMPARE(school.whole.medianTotal.seconds, expected.medianTotal.seconds);

    QCOMPARE(int(school.problems.size()), problems);
    for (const Problem &p : school.problems) {
        const bool ofKept = std::any_of(
            school.files.begin(), school.files.end(), [&](const ResultsFileData &f) { return f.path == p.file; });
        QVERIFY2(ofKept || p.cause == QStringLiteral("не прочитан"), qPrintable(p.file + p.cause));
        QVERIFY(!p.file.endsWith(QStringLiteral("930.14c")));
    }
}

void TestReportSummary::classNotRead()
{
    // A class not read leaves the school as it was, and tells which there are.
    School school = readSchool();
    const ClassChoice choice = keepClasses(school, { "9Б", "9В", "9В", "9B" });
    QCOMPARE(choice.missing, (QStringList { "9В", "9B" }));
    QCOMPARE(choice.error,
        QStringLiteral("Классов «9В», «9B» нет среди прочитанных: 5А, 7В, 9Б, 11 (другой). Укажите после --class класс "
                       "так, как он назван в отчёте."));
    QCOMPARE(classNames(school).size(), 4);
    QCOMPARE(school.pupils(), 8);
    QCOMPARE(school.problems.size(), size_t(4));
    // None asked: the whole school.
    QVERIFY(keepClasses(school, {}).error.isEmpty());
    QCOMPARE(school.files.size(), size_t(4));
}

void TestReportSummary::gradeShares_data()
{
    QTest::addColumn<bool>("hastyInMeans");
    QTest::addColumn<QString>("className"); // "" for the whole school
    QTest::addColumn<int>("subject"); // subject number
    QTest::addColumn<int>("graded");
    QTest::addColumn<int>("noGrade");
    QTest::addColumn<double>("quality");
    QTest::addColumn<double>("success");

    // 9А: of 5, 4, 3, 2 two are 4 or 5 and three are not 2; «нет» in neither; the hasty 2 left out.
    QTest::newRow("9А") << false << "9А" << 1 << 4 << 1 << 2.0 / 4 << 3.0 / 4;
    // 9Б: of 4, 4, 3 two are 4 or 5, none is 2; the pupil who does not study it in neither.
    QTest::newRow("9Б") << false << "9Б" << 1 << 3 << 0 << 2.0 / 3 << 1.0;
    // 9В: 5, 5, 5, 5; the hasty 3 left out.
    QTest::newRow("9В") << false << "9В" << 1 << 4 << 0 << 1.0 << 1.0;
    // The school: 5, 4, 3, 2, 4, 4, 3, 5, 5, 5, 5: eight are 4 or 5, ten are not 2; one «нет».
    QTest::newRow("school") << false << "" << 1 << 11 << 1 << 8.0 / 11 << 10.0 / 11;
    // Subject 4 in 9В: 4, 4 and Ежов's «нет»: none left out but the «нет».
    QTest::newRow("9В subject 4, one нет") << false << "9В" << 4 << 3 << 1 << 1.0 << 1.0;
    // Asked to count hasty records: 9А's 2 and 9В's 3 count in both shares, as in the mean.
    QTest::newRow("9А with hasty") << true << "9А" << 1 << 5 << 1 << 2.0 / 5 << 3.0 / 5;
    QTest::newRow("school with hasty") << true << "" << 1 << 13 << 1 << 8.0 / 13 << 11.0 / 13;
}

void TestReportSummary::gradeShares()
{
    // Качество знаний and успеваемость are shares of the pupils with a grade 2 to 5, counted from
    // the records the mean grade is counted from.
    QFETCH(bool, hastyInMeans);
    QFETCH(QString, className);
    QFETCH(int, subject);
    QFETCH(int, graded);
    QFETCH(int, noGrade);
    QFETCH(double, quality);
    QFETCH(double, success);
    const KnownSchool known(hastyInMeans);
    const ClassSummary *c = className.isEmpty() ? &known.school.whole : findClass(known.school, className);
    QVERIFY(c);
    const SubjectSummary &s = c->subjects[size_t(subject - 1)];
    QCOMPARE(s.graded(), graded);
    QCOMPARE(s.noGrade(), noGrade);
    QVERIFY2(near(s.qualityShare(), quality), qPrintable(QString::number(s.qualityShare())));
    QVERIFY2(near(s.successShare(), success), qPrintable(QString::number(s.successShare())));
    // As the page shows them: whole percent.
    QCOMPARE(percentCell(s.qualityShare()), percentCell(quality));
    // No pupil with a grade: no share.
    SubjectSummary none;
    none.grades[size_t(RecordLayout::gradeBucket(NoGrade))] = 2;
    QVERIFY(std::isnan(none.qualityShare()) && std::isnan(none.successShare()));
}

void TestReportSummary::homeworkLoads()
{
    // 9В's loads, hasty Жуков left out: 100, 200, 270, 360. The quartiles a quarter, half and three
    // quarters of the way from the first to the last: positions 0.75, 1.5 and 2.25.
    const KnownSchool known(false);
    const ClassSummary *c = findClass(known.school, QStringLiteral("9В"));
    QVERIFY(c);
    HomeworkLoad h = homeworkLoad(c->loads);
    QCOMPARE(h.pupils, 4);
    QCOMPARE(h.least, 100.0);
    QCOMPARE(h.lowerQuartile, 175.0); // 100 + 0.75 × 100
    QCOMPARE(h.median, 235.0); // between 200 and 270
    QCOMPARE(h.upperQuartile, 292.5); // 270 + 0.25 × 90
    QCOMPARE(h.most, 360.0);
    QCOMPARE(h.manyTop, 2); // Гусев and Ежов; Дёмин's third 90 is of a subject not studied
    // All 9th classes: 9А's five and 9Б's four 280 beside 9В's four: 100, 200, 270, 280 × 9, 360;
    // the quartiles at positions 3 and 9.
    h = classNumberLoad(known.school, 9);
    QCOMPARE(h.pupils, 13);
    QCOMPARE(h.least, 100.0);
    QCOMPARE(h.lowerQuartile, 280.0);
    QCOMPARE(h.median, 280.0);
    QCOMPARE(h.upperQuartile, 280.0);
    QCOMPARE(h.most, 360.0);
    QCOMPARE(h.manyTop, 2);
    QCOMPARE(classNumberLoad(known.school, 5).pupils, 0);
    QVERIFY(std::isnan(classNumberLoad(known.school, 5).median));
    // With hasty records counted, Жуков's 900 and ten «90 и больше» count too.
    const KnownSchool withHasty(true);
    h = homeworkLoad(findClass(withHasty.school, QStringLiteral("9В"))->loads);
    QCOMPARE(h.pupils, 5);
    QCOMPARE(h.median, 270.0);
    QCOMPARE(h.most, 900.0);
    QCOMPARE(h.manyTop, 3);
}

void TestReportSummary::extrasLeaveHastyOut_data()
{
    QTest::addColumn<bool>("hastyInMeans");
    QTest::addColumn<QString>("className"); // "" for the whole school
    QTest::addColumn<QList<double>>("extra");

    // Every record counted gives 3, 0, 9, 1, 5; the hasty ones 9 in each.
    QTest::newRow("9А") << false << "9А" << QList<double> { 3, 0, 9, 1, 5 };
    QTest::newRow("school") << false << "" << QList<double> { 3, 0, 9, 1, 5 };
    // Counted: 9А's five and Ершов's 9: (5 × 3 + 9) / 6 and so on.
    QTest::newRow("9А with hasty") << true << "9А" << QList<double> { 4, 1.5, 9, 14.0 / 6, 34.0 / 6 };
    // The school's 13 counted records and two hasty: (13 × 3 + 18) / 15 and so on.
    QTest::newRow("school with hasty") << true << "" << QList<double> { 57.0 / 15, 18.0 / 15, 9, 31.0 / 15, 83.0 / 15 };
}

void TestReportSummary::extrasLeaveHastyOut()
{
    // The extra disciplines' mean interest is taken from the records the subjects' means are.
    QFETCH(bool, hastyInMeans);
    QFETCH(QString, className);
    QFETCH(QList<double>, extra);
    const KnownSchool known(hastyInMeans);
    const ClassSummary *c = className.isEmpty() ? &known.school.whole : findClass(known.school, className);
    QVERIFY(c);
    for (int i = 0; i < ExtraCount; ++i)
        QVERIFY2(near(c->extraInterest[size_t(i)], extra[i]),
            qPrintable(QStringLiteral("%1: %2").arg(i).arg(c->extraInterest[size_t(i)])));
}

QTEST_GUILESS_MAIN(TestReportSummary)
#include "tst_reportsummary.moc"
