#include "Text1251.h"
#include "subjects/SubjectAnswers.h"

#include <QTest>

namespace
{

const SubjectQuestion *questionNamed(const QByteArray &name)
{
    if (name == "grades")
        return &SubjectQuestions::Grades;
    if (name == "homework")
        return &SubjectQuestions::Homework;
    if (name == "distraction")
        return &SubjectQuestions::Distraction;
    if (name == "interest")
        return &SubjectQuestions::Interest;
    return &SubjectQuestions::Extra;
}

const QList<QByteArray> SubjectQuestionNames { "grades", "homework", "distraction", "interest" };

// What the first option stores on each subject page, and what a subject the
// class does not study holds there.
struct FirstAndNotApplicable {
    const char *question;
    const char *firstStored;
    const char *notApplicable;
};
constexpr FirstAndNotApplicable FirstOptions[] = {
    { "grades", "2", "0" },
    { "homework", "0 мин", "0 " },
    { "distraction", "0 мин", "0 " },
    { "interest", "0", "0" },
};

const FirstAndNotApplicable &firstOption(const QByteArray &question)
{
    for (const FirstAndNotApplicable &f : FirstOptions) {
        if (question == f.question)
            return f;
    }
    return FirstOptions[0];
}

// Subject numbers in screen order.
constexpr int ScreenOrder[] = { 1, 4, 5, 6, 7, 8, 9, 10, 2, 3 };

} // namespace

class TestSubjectAnswers : public QObject
{
    Q_OBJECT
private slots:
    void classRules_data();
    void classRules();
    void reanswering_data();
    void reanswering();
    void informaticsAgainKeepsNotApplicable();
    void segments_data();
    void segments();
    void captionsAndStoredTexts();
    void rowNames();
    void extraDisciplinesIgnoreClass();
    void unexpectedClassNeverLeavesHyphen_data();
    void unexpectedClassNeverLeavesHyphen();
};

void TestSubjectAnswers::classRules_data()
{
    QTest::addColumn<QByteArray>("classNumber");
    QTest::addColumn<int>("offeredRows");
    QTest::addColumn<QList<int>>("notApplicable"); // subject numbers

    QTest::newRow("5") << QByteArray("5") << 8 << QList<int> { 2, 3 };
    QTest::newRow("6") << QByteArray("6") << 8 << QList<int> { 2, 3 };
    QTest::newRow("7") << QByteArray("7") << 9 << QList<int> { 3 };
    QTest::newRow("8") << QByteArray("8") << 10 << QList<int> {};
    QTest::newRow("11") << QByteArray("11") << 10 << QList<int> {};
}

// Rows are offered strictly one after another, the continue flag appears at
// the first answer of the last offered row, and subjects the class does not
// study hold the page's not-applicable text.
void TestSubjectAnswers::classRules()
{
    QFETCH(QByteArray, classNumber);
    QFETCH(int, offeredRows);
    QFETCH(QList<int>, notApplicable);

    for (const QByteArray &name : SubjectQuestionNames) {
        const SubjectQuestion &q = *questionNamed(name);
        SubjectAnswers page(q);
        QCOMPARE(page.rowCount(), 10);
        for (int p = 1; p <= 10; ++p) {
            QCOMPARE(page.row(p).offered, p == 1);
            QCOMPARE(page.row(p).answer, QByteArray("-"));
        }
        for (int p = 1; p <= offeredRows; ++p) {
            QVERIFY2(!page.continueVisible(), name.constData());
            QVERIFY(page.answer(p, 0, classNumber));
            QVERIFY(page.row(p).answered);
            for (int r = 1; r <= 10; ++r)
                QCOMPARE(page.row(r).offered, r <= qMin(p + 1, offeredRows));
        }
        QVERIFY2(page.continueVisible(), name.constData());

        const QList<QByteArray> answers = page.answers();
        for (int subject = 1; subject <= 10; ++subject) {
            const FirstAndNotApplicable &texts = firstOption(name);
            const QByteArray expected = cp(notApplicable.contains(subject) ? texts.notApplicable : texts.firstStored);
            QCOMPARE(answers[subject - 1], expected);
        }
        for (int p = offeredRows + 1; p <= 10; ++p) {
            QVERIFY(!page.row(p).answered);
            QVERIFY(!page.answer(p, 1, classNumber));
            QVERIFY(!page.row(p).answered);
        }
    }
}

void TestSubjectAnswers::reanswering_data()
{
    QTest::addColumn<QByteArray>("classNumber");
    QTest::addColumn<bool>("complete");
    QTest::newRow("before the page is complete") << QByteArray("8") << false;
    QTest::newRow("after continue appeared, class 8") << QByteArray("8") << true;
    QTest::newRow("after continue appeared, class 6") << QByteArray("6") << true;
}

// Another option in an answered row replaces only that answer, offers nothing
// new and never hides the continue flag.
void TestSubjectAnswers::reanswering()
{
    QFETCH(QByteArray, classNumber);
    QFETCH(bool, complete);

    SubjectAnswers page(SubjectQuestions::Grades);
    const int rows = complete ? 10 : 3;
    for (int p = 1; p <= rows && page.row(p).offered; ++p)
        page.answer(p, 1, classNumber); // "3"
    QCOMPARE(page.continueVisible(), complete);

    QList<QByteArray> before = page.answers();
    QList<bool> offered;
    for (int p = 1; p <= 10; ++p)
        offered << page.row(p).offered;

    QVERIFY(page.answer(2, 4, classNumber)); // history: "НЕТ ОЦЕНКИ"
    QVERIFY(page.answer(1, 2, classNumber)); // algebra "3" -> "4"
    before[3] = cp("нет");
    before[0] = "4";
    QCOMPARE(page.answers(), before);
    for (int p = 1; p <= 10; ++p)
        QCOMPARE(page.row(p).offered, offered[p - 1]);
    QCOMPARE(page.continueVisible(), complete);
    if (complete)
        QVERIFY(page.segment(classNumber).startsWith("4" + QByteArray(11, ' ')));
}

void TestSubjectAnswers::informaticsAgainKeepsNotApplicable()
{
    SubjectAnswers page(SubjectQuestions::Homework);
    for (int p = 1; p <= 8; ++p)
        page.answer(p, 3, "5");
    const QList<QByteArray> before = page.answers();
    QVERIFY(page.answer(8, 5, "5"));
    QList<QByteArray> after = page.answers();
    QCOMPARE(after[9], cp("60 мин"));
    QCOMPARE(after[1], QByteArray("0 "));
    QCOMPARE(after[2], QByteArray("0 "));
    after[9] = before[9];
    QCOMPARE(after, before);
    QVERIFY(!page.row(9).offered);
    QVERIFY(!page.row(9).answered);
}

void TestSubjectAnswers::segments_data()
{
    QTest::addColumn<QByteArray>("question");
    QTest::addColumn<QByteArray>("classNumber");
    QTest::addColumn<QList<int>>("columns"); // per screen position, while offered
    QTest::addColumn<QByteArray>("segment");

    const QList<int> all = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    auto same = [](int column) { return QList<int>(10, column); };

    QTest::newRow("grades, class 9, all 5") << QByteArray("grades") << QByteArray("9") << same(3)
                                            << fields({ "5", "5", "5", "5", "5", "5", "5", "5", "5", "5" }, 11);
    QTest::newRow("grades, class 6, no grade in algebra")
        << QByteArray("grades") << QByteArray("6") << QList<int> { 4, 2, 2, 2, 2, 2, 2, 2 }
        << fields({ "нет", "0", "0", "4", "4", "4", "4", "4", "4", "4" }, 11);
    QTest::newRow("grades, class 7") << QByteArray("grades") << QByteArray("7")
                                     << QList<int> { 0, 1, 2, 3, 0, 1, 2, 3, 4 }
                                     << fields({ "2", "нет", "0", "3", "4", "5", "2", "3", "4", "5" }, 11);
    QTest::newRow("homework, class 10, all 90")
        << QByteArray("homework") << QByteArray("10") << same(6)
        << fields({ "90", "90", "90", "90", "90", "90", "90", "90", "90", "90" }, 10);
    QTest::newRow("homework, class 5, algebra 0, informatics 60")
        << QByteArray("homework") << QByteArray("5") << QList<int> { 0, 1, 2, 3, 4, 1, 2, 5 }
        << fields({ "0 ", "0 ", "0 ", "10", "20", "30", "40", "10", "20", "60" }, 10);
    QTest::newRow("homework, class 7") << QByteArray("homework") << QByteArray("7") << same(2)
                                       << fields({ "20", "20", "0 ", "20", "20", "20", "20", "20", "20", "20" }, 10);
    QTest::newRow("distraction, class 8, all 5 min")
        << QByteArray("distraction") << QByteArray("8") << same(1)
        << fields({ "5 ", "5 ", "5 ", "5 ", "5 ", "5 ", "5 ", "5 ", "5 ", "5 " }, 10);
    QTest::newRow("distraction, class 11, whole lesson and none")
        << QByteArray("distraction") << QByteArray("11") << QList<int> { 5, 0, 2, 3, 4, 5, 0, 1, 5, 0 }
        << fields({ "40", "40", "0 ", "0 ", "10", "20", "30", "40", "0 ", "5 " }, 10);
    QTest::newRow("distraction, class 6") << QByteArray("distraction") << QByteArray("6") << same(5)
                                          << fields({ "40", "0 ", "0 ", "40", "40", "40", "40", "40", "40", "40" }, 10);
    QTest::newRow("interest, class 7") << QByteArray("interest") << QByteArray("7")
                                       << QList<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8 }
                                       << fields({ "0", "8", "0", "1", "2", "3", "4", "5", "6", "7" }, 11);
    QTest::newRow("interest, class 5") << QByteArray("interest") << QByteArray("5") << same(9)
                                       << fields({ "9", "0", "0", "9", "9", "9", "9", "9", "9", "9" }, 11);
    QTest::newRow("interest, class 8") << QByteArray("interest") << QByteArray("8") << all
                                       << fields({ "0", "0", "0", "0", "0", "0", "0", "0", "0", "0" }, 11);
    QTest::newRow("extra") << QByteArray("extra") << QByteArray("9") << QList<int> { 3, 1, 4, 1, 5 }
                           << fields({ "3", "1", "4", "1", "5" }, 11);
}

void TestSubjectAnswers::segments()
{
    QFETCH(QByteArray, question);
    QFETCH(QByteArray, classNumber);
    QFETCH(QList<int>, columns);
    QFETCH(QByteArray, segment);

    SubjectAnswers page(*questionNamed(question));
    for (int p = 1; p <= columns.size() && !page.continueVisible(); ++p)
        QVERIFY(page.answer(p, columns[p - 1], classNumber));
    QVERIFY(page.continueVisible());
    QCOMPARE(page.segment(classNumber), segment);
    for (const QByteArray &a : page.answers())
        QVERIFY(a != "-");
}

void TestSubjectAnswers::captionsAndStoredTexts()
{
    SubjectAnswers homework(SubjectQuestions::Homework);
    for (int p = 1; p <= 10; ++p) {
        const QString expected = (p >= 6 && p <= 8) ? QStringLiteral("90 и более") : QStringLiteral("90 и больше");
        QCOMPARE(homework.caption(p, 6), expected);
        QCOMPARE(homework.caption(p, 0), QStringLiteral("0 мин"));
    }
    homework.answer(1, 6, "8");
    QCOMPARE(homework.row(1).answer, cp("90 мин"));

    SubjectAnswers distraction(SubjectQuestions::Distraction);
    QCOMPARE(distraction.caption(3, 0), QStringLiteral("Не отвлекаюсь"));
    QCOMPARE(distraction.caption(3, 5), QStringLiteral("Весь урок"));
    distraction.answer(1, 5, "8");
    QCOMPARE(distraction.row(1).answer, cp("40(45) мин"));
    QCOMPARE(distraction.field(distraction.row(1).answer), "40" + QByteArray(10, ' '));
    distraction.answer(1, 0, "8");
    QCOMPARE(distraction.row(1).answer, cp("0 мин"));
    QCOMPARE(distraction.field(distraction.row(1).answer), "0 " + QByteArray(10, ' '));

    SubjectAnswers grades(SubjectQuestions::Grades);
    QCOMPARE(grades.caption(1, 4), QStringLiteral("НЕТ ОЦЕНКИ"));
    grades.answer(1, 4, "8");
    QCOMPARE(grades.row(1).answer, cp("нет"));
    QCOMPARE(grades.field(grades.row(1).answer).size(), 14);
}

void TestSubjectAnswers::rowNames()
{
    SubjectAnswers page(SubjectQuestions::Interest);
    QCOMPARE(page.rowName(1, "5"), QStringLiteral("МАТЕМАТИКА"));
    QCOMPARE(page.rowName(1, "6"), QStringLiteral("МАТЕМАТИКА"));
    QCOMPARE(page.rowName(1, "7"), QStringLiteral("АЛГЕБРА"));
    QCOMPARE(page.rowName(1, "10"), QStringLiteral("АЛГЕБРА"));
    QCOMPARE(page.rowName(9, "5"), QStringLiteral("ФИЗИКА"));
    QCOMPARE(page.rowName(10, "8"), QStringLiteral("ХИМИЯ"));
    for (int p = 1; p <= 10; ++p)
        QCOMPARE(page.recordPlace(p), ScreenOrder[p - 1]);
}

void TestSubjectAnswers::extraDisciplinesIgnoreClass()
{
    for (const QByteArray classNumber : { "5", "7", "11" }) {
        SubjectAnswers page(SubjectQuestions::Extra);
        QCOMPARE(page.rowCount(), 5);
        QCOMPARE(page.rowName(1, classNumber), QStringLiteral("ЭКОНОМИКА И ФИНАНСЫ"));
        QCOMPARE(page.rowName(4, classNumber), QStringLiteral("РЕЛИГИОЗНОЕ ОБРАЗ-ИЕ"));
        for (int p = 1; p <= 5; ++p) {
            QVERIFY(!page.continueVisible());
            QVERIFY(page.answer(p, 9, classNumber));
            QCOMPARE(page.row(p).answer, QByteArray("9"));
            if (p < 5)
                QVERIFY(page.row(p + 1).offered);
        }
        QVERIFY(page.continueVisible());
        QVERIFY(page.answer(3, 2, classNumber));
        QCOMPARE(page.segment(classNumber), fields({ "9", "9", "2", "9", "9" }, 11));
        QCOMPARE(page.segment(classNumber).size(), 60);
    }
}

void TestSubjectAnswers::unexpectedClassNeverLeavesHyphen_data()
{
    QTest::addColumn<QByteArray>("classNumber");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a number") << QByteArray("x");
    QTest::newRow("4") << QByteArray("4");
    QTest::newRow("12") << QByteArray("12");
}

// A class number outside 5 to 11 never reaches these pages; should it, the
// page still never writes a row the pupil could not answer as "-".
void TestSubjectAnswers::unexpectedClassNeverLeavesHyphen()
{
    QFETCH(QByteArray, classNumber);
    SubjectAnswers page(SubjectQuestions::Homework);
    for (int p = 1; p <= 10 && !page.continueVisible(); ++p)
        QVERIFY(page.answer(p, 1, classNumber));
    QVERIFY(page.continueVisible());
    QVERIFY(!page.segment(classNumber).contains('-'));
    QCOMPARE(page.segment(classNumber).size(), 120);
}

QTEST_GUILESS_MAIN(TestSubjectAnswers)
#include "tst_subjectanswers.moc"
