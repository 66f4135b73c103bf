#include "teachers/TeacherChoice.h"

#include <QTest>

namespace
{

QByteArray code(int subject)
{
    return QByteArray::number(subject) + QByteArray(subject == 10 ? 10 : 11, ' ');
}

QList<QByteArray> codes(const QList<int> &subjects)
{
    QList<QByteArray> out;
    for (int s : subjects)
        out << code(s);
    return out;
}

} // namespace

class TestTeacherChoice : public QObject
{
    Q_OBJECT
private slots:
    void startsEmpty();
    void teacherCodes();
    void toggleSequences_data();
    void toggleSequences();
    void classRules_data();
    void classRules();
    void hidingAMarkedRowUnmarksIt();
    void segmentAlwaysThirtySixBytes();
};

void TestTeacherChoice::startsEmpty()
{
    TeacherChoice choice;
    QCOMPARE(choice.SelectedCount(), 0);
    QCOMPARE(choice.counterText(), QStringLiteral("Выделено 0"));
    QVERIFY(!choice.counterRed());
    QVERIFY(!choice.continueVisible());
    for (int s = 1; s <= 10; ++s) {
        QVERIFY(choice.isOffered(s));
        QVERIFY(!choice.isMarked(s));
    }
}

void TestTeacherChoice::teacherCodes()
{
    for (int s = 1; s <= 9; ++s)
        QCOMPARE(TeacherChoice::teacherCode(s), QByteArray::number(s) + QByteArray(11, ' '));
    QCOMPARE(TeacherChoice::teacherCode(10), QByteArray("10          "));
    QCOMPARE(TeacherChoice::teacherCode(10).size(), 12);
}

// Each press is a subject number; the expected codes are in slot order.
void TestTeacherChoice::toggleSequences_data()
{
    QTest::addColumn<QList<int>>("presses");
    QTest::addColumn<QList<int>>("selected");

    QTest::newRow("history, biology, geography") << QList<int> { 4, 5, 9 } << QList<int> { 4, 5, 9 };
    QTest::newRow("unmark first, mark another") << QList<int> { 1, 4, 5, 1, 6 } << QList<int> { 4, 5, 6 };
    QTest::newRow("unmark middle keeps order") << QList<int> { 1, 4, 5, 4, 2 } << QList<int> { 1, 5, 2 };
    QTest::newRow("unmark last, mark another") << QList<int> { 1, 4, 5, 5, 9 } << QList<int> { 1, 4, 9 };
    QTest::newRow("fourth refused") << QList<int> { 7, 8, 9, 10 } << QList<int> { 7, 8, 9 };
    QTest::newRow("fourth refused, then room made") << QList<int> { 7, 8, 9, 10, 8, 10 } << QList<int> { 7, 9, 10 };
    QTest::newRow("marked again after unmarking") << QList<int> { 3, 3, 3 } << QList<int> { 3 };
    QTest::newRow("unmark all") << QList<int> { 2, 3, 2, 3 } << QList<int> {};
    QTest::newRow("informatics") << QList<int> { 10, 1 } << QList<int> { 10, 1 };
}

void TestTeacherChoice::toggleSequences()
{
    QFETCH(QList<int>, presses);
    QFETCH(QList<int>, selected);

    TeacherChoice choice;
    for (int s : presses)
        choice.toggle(s);

    QCOMPARE(choice.SelectedCodes(), codes(selected));
    QCOMPARE(choice.SelectedCount(), selected.size());
    for (int s = 1; s <= 10; ++s)
        QCOMPARE(choice.isMarked(s), selected.contains(s));
    for (int slot = 1; slot <= 3; ++slot)
        QCOMPARE(choice.slot(slot), slot <= selected.size() ? code(selected[slot - 1]) : QByteArray());
    QCOMPARE(choice.counterText(), QStringLiteral("Выделено %1").arg(selected.size()));
    QCOMPARE(choice.counterRed(), selected.size() == 3);
    QCOMPARE(choice.continueVisible(), selected.size() == 3);
}

void TestTeacherChoice::classRules_data()
{
    QTest::addColumn<QByteArray>("classNumber");
    QTest::addColumn<QList<int>>("hidden");

    QTest::newRow("5") << QByteArray("5") << QList<int> { 2, 3 };
    QTest::newRow("6") << QByteArray("6") << QList<int> { 2, 3 };
    QTest::newRow("7") << QByteArray("7") << QList<int> { 3 };
    QTest::newRow("8") << QByteArray("8") << QList<int> {};
    QTest::newRow("9") << QByteArray("9") << QList<int> {};
    QTest::newRow("10") << QByteArray("10") << QList<int> {};
    QTest::newRow("11") << QByteArray("11") << QList<int> {};
}

void TestTeacherChoice::classRules()
{
    QFETCH(QByteArray, classNumber);
    QFETCH(QList<int>, hidden);

    TeacherChoice choice;
    choice.applyClass(classNumber);
    for (int s = 1; s <= 10; ++s) {
        QCOMPARE(choice.isOffered(s), !hidden.contains(s));
        QCOMPARE(TeacherChoice::offeredTo(s, classNumber), !hidden.contains(s));
    }

    // A hidden row cannot be marked, whatever else is marked.
    for (int s : hidden) {
        QVERIFY(!choice.toggle(s));
        QVERIFY(!choice.isMarked(s));
    }
    QCOMPARE(choice.SelectedCount(), 0);
    choice.toggle(1);
    for (int s : hidden)
        QVERIFY(!choice.toggle(s));
    QCOMPARE(choice.SelectedCodes(), codes({ 1 }));

    // Every offered row can take a mark.
    int offered = 0;
    for (int s = 1; s <= 10; ++s) {
        if (!choice.isOffered(s))
            continue;
        ++offered;
        TeacherChoice single;
        single.applyClass(classNumber);
        QVERIFY(single.toggle(s));
        QVERIFY(single.isMarked(s));
    }
    QCOMPARE(offered, 10 - hidden.size());
}

void TestTeacherChoice::hidingAMarkedRowUnmarksIt()
{
    TeacherChoice choice;
    for (int s : { 2, 3, 4 })
        choice.toggle(s);
    choice.applyClass("7");
    QCOMPARE(choice.SelectedCodes(), codes({ 2, 4 }));
    QVERIFY(!choice.continueVisible());
    choice.applyClass("5");
    QCOMPARE(choice.SelectedCodes(), codes({ 4 }));
}

void TestTeacherChoice::segmentAlwaysThirtySixBytes()
{
    TeacherChoice choice;
    QCOMPARE(choice.segment(), QByteArray(36, ' '));
    for (int s : { 10, 4, 5 })
        choice.toggle(s);
    const QByteArray full = code(10) + code(4) + code(5);
    QCOMPARE(choice.segment(), full);
    QCOMPARE(choice.segment(), full);
    choice.toggle(10);
    QCOMPARE(choice.segment(), code(4) + code(5) + QByteArray(12, ' '));
    choice.toggle(1);
    QCOMPARE(choice.segment(), code(4) + code(5) + code(1));
    QCOMPARE(choice.segment().size(), 36);
}

QTEST_APPLESS_MAIN(TestTeacherChoice)
#include "tst_teacherchoice.moc"
