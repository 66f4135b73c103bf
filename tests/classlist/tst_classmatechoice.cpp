#include "Text1251.h"
#include "classlist/ClassListCells.h"
#include "classlist/ClassListLoad.h"
#include "classlist/ClassmateChoice.h"
#include "codec/Cp1251.h"

#include <QTest>

namespace
{

QByteArray spaces(int n)
{
    return QByteArray(n, ' ');
}

// "Ученик01".."Ученик<n>" as the loads leave them: 12 bytes each.
ClassListReader::ClassList pupils(int n)
{
    ClassListReader::ClassList list;
    for (int i = 1; i <= n; ++i)
        list.names.append(cp("Ученик") + QByteArray::number(i).rightJustified(2, '0'));
    return list;
}

ClassmateChoice choiceOf(int rows)
{
    ClassmateChoice choice;
    const ClassListReader::ClassList list = pupils(rows);
    for (int q = 0; q < ClassmateChoice::Questions; ++q)
        ClassListLoad::fillClassmates(list, choice.cells(q));
    return choice;
}

QByteArray nameOfRow(int row)
{
    return ClassListLoad::nameCell(cp("Ученик") + QByteArray::number(row + 1).rightJustified(2, '0'));
}

QList<int> markedRows(const ClassmateChoice &choice, int q)
{
    QList<int> rows;
    for (int r = 0; r < choice.cells(q).rowCount(); ++r) {
        if (!ClassmateChoice::isBlank(choice.cells(q).marks.at(r)))
            rows << r;
    }
    return rows;
}

} // namespace

class TestClassmateChoice : public QObject
{
    Q_OBJECT
private slots:
    void nameCell_data();
    void nameCell();
    void surnameLoadFillsClassmateRowsTheyHave();
    void classmateLoadTakesEveryRowAndKeepsMarks();
    void isBlank_data();
    void isBlank();

    void picksAreNumberedInOrder();
    void fourthPickIsIgnored();
    void pressingAMarkedRowResets_data();
    void pressingAMarkedRowResets();
    void picksAfterAResetNumberFromOne();
    void nobody_data();
    void nobody();
    void emptyNamePicksTwelveSpaces();
    void classmatesTextLayout();
    void resetClearsRowsBeyondThe36th();
    void clearPicksClearsCountsAndMarks();
    void panelsAreRevealedInOrder();
};

void TestClassmateChoice::nameCell_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("cell");
    QTest::newRow("six letters") << cp("Иванов") << cp("Иванов") + spaces(6);
    QTest::newRow("two letters") << cp("Ли") << cp("Ли") + spaces(10);
    QTest::newRow("twelve") << cp("Александрова") << cp("Александрова");
    QTest::newRow("twenty cut") << cp("Преображенская-Ильина") << cp("Преображенск");
    QTest::newRow("spaces kept") << cp(" Ким Ю") << cp(" Ким Ю") + spaces(6);
    QTest::newRow("number text") << QByteArray("1234") << QByteArray("1234") + spaces(8);
    QTest::newRow("empty stays empty") << QByteArray() << QByteArray();
}

void TestClassmateChoice::nameCell()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, cell);
    QCOMPARE(ClassListLoad::nameCell(text), cell);
}

void TestClassmateChoice::surnameLoadFillsClassmateRowsTheyHave()
{
    ClassListCells surname;
    std::array<ClassListCells, 4> classmates;
    QCOMPARE(surname.rowCount(), 33);

    // A first list with a name in row 1, then a 40-row list whose row 1 is empty.
    ClassListReader::ClassList first;
    first.names = { cp("Первый"), cp("Старый") };
    ClassListLoad::fillFromList(first, surname, { &classmates[0], &classmates[1], &classmates[2], &classmates[3] });

    ClassListReader::ClassList list = pupils(40);
    list.names[1] = std::nullopt;
    list.names[2] = QByteArray();
    classmates[0].marks[4] = "1";
    ClassListLoad::fillFromList(list, surname, { &classmates[0], nullptr, &classmates[2], &classmates[3] });

    QCOMPARE(surname.rowCount(), 40);
    QCOMPARE(surname.names.at(0), nameOfRow(0));
    QCOMPARE(surname.names.at(39), nameOfRow(39));
    QCOMPARE(surname.names.at(1), ClassListLoad::nameCell(cp("Старый")));
    QCOMPARE(surname.names.at(2), QByteArray());
    for (int q : { 0, 2, 3 }) {
        QCOMPARE(classmates[size_t(q)].rowCount(), 33);
        QCOMPARE(classmates[size_t(q)].names.at(32), nameOfRow(32));
        QCOMPARE(classmates[size_t(q)].names.at(1), ClassListLoad::nameCell(cp("Старый")));
    }
    QCOMPARE(classmates[1].names.at(5), QByteArray());
    QCOMPARE(classmates[0].marks.at(4), QByteArray("1"));
    QCOMPARE(surname.name(40), QByteArray());
    QCOMPARE(surname.name(-1), QByteArray());
}

void TestClassmateChoice::classmateLoadTakesEveryRowAndKeepsMarks()
{
    ClassListCells cells;
    cells.setRowCount(36);
    cells.marks[3] = "2";
    cells.marks[35] = "1";
    ClassListReader::ClassList list = pupils(36);
    list.names[7] = std::nullopt;
    ClassListLoad::fillClassmates(list, cells);
    QCOMPARE(cells.rowCount(), 36);
    QCOMPARE(cells.names.at(35), nameOfRow(35));
    QCOMPARE(cells.names.at(7), QByteArray());
    QCOMPARE(cells.marks.at(3), QByteArray("2"));
    QCOMPARE(cells.marks.at(35), QByteArray("1"));

    ClassListLoad::fillClassmates(pupils(5), cells);
    QCOMPARE(cells.rowCount(), 5);
    QCOMPARE(cells.marks.size(), 5);
}

void TestClassmateChoice::isBlank_data()
{
    QTest::addColumn<QByteArray>("mark");
    QTest::addColumn<bool>("blank");
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("twelve spaces") << spaces(12) << true;
    QTest::newRow("control characters") << QByteArray("\t\r\n ") << true;
    QTest::newRow("digit") << QByteArray("1") << false;
    QTest::newRow("padded digit") << QByteArray("  3 ") << false;
    QTest::newRow("cyrillic") << cp("я") << false;
}

void TestClassmateChoice::isBlank()
{
    QFETCH(QByteArray, mark);
    QFETCH(bool, blank);
    QCOMPARE(ClassmateChoice::isBlank(mark), blank);
}

void TestClassmateChoice::picksAreNumberedInOrder()
{
    ClassmateChoice choice = choiceOf(10);
    QCOMPARE(choice.press(1, 5), ClassmateChoice::Press::Picked);
    QCOMPARE(choice.press(1, 2), ClassmateChoice::Press::Picked);
    QVERIFY(!choice.continueOffered(1));
    QCOMPARE(choice.press(1, 9), ClassmateChoice::Press::Picked);

    QCOMPARE(choice.cells(1).marks.at(5), QByteArray("1"));
    QCOMPARE(choice.cells(1).marks.at(2), QByteArray("2"));
    QCOMPARE(choice.cells(1).marks.at(9), QByteArray("3"));
    QCOMPARE(markedRows(choice, 1), QList<int>({ 2, 5, 9 }));
    QCOMPARE(choice.pick(1, 0), nameOfRow(5));
    QCOMPARE(choice.pick(1, 1), nameOfRow(2));
    QCOMPARE(choice.pick(1, 2), nameOfRow(9));
    QCOMPARE(choice.PickCount(1), 3);
    QVERIFY(choice.continueOffered(1));
    // The other questions are untouched.
    for (int q : { 0, 2, 3 }) {
        QCOMPARE(choice.PickCount(q), 0);
        QVERIFY(markedRows(choice, q).isEmpty());
    }
}

void TestClassmateChoice::fourthPickIsIgnored()
{
    ClassmateChoice choice = choiceOf(10);
    for (int row : { 5, 2, 9 })
        choice.press(0, row);
    const QByteArray before = choice.ClassmatesText();
    QCOMPARE(choice.press(0, 7), ClassmateChoice::Press::Ignored);
    QCOMPARE(choice.ClassmatesText(), before);
    QCOMPARE(choice.PickCount(0), 3);
    QCOMPARE(markedRows(choice, 0), QList<int>({ 2, 5, 9 }));
    QCOMPARE(choice.press(0, 10), ClassmateChoice::Press::Ignored); // beyond the list
    QCOMPARE(choice.press(0, -1), ClassmateChoice::Press::Ignored);
}

void TestClassmateChoice::pressingAMarkedRowResets_data()
{
    QTest::addColumn<int>("picks");
    QTest::addColumn<int>("pressed");
    QTest::newRow("first of three") << 3 << 5;
    QTest::newRow("second of three") << 3 << 2;
    QTest::newRow("third of three") << 3 << 9;
    QTest::newRow("only pick") << 1 << 5;
}

void TestClassmateChoice::pressingAMarkedRowResets()
{
    QFETCH(int, picks);
    QFETCH(int, pressed);
    ClassmateChoice choice = choiceOf(12);
    const int rows[] = { 5, 2, 9 };
    for (int i = 0; i < picks; ++i)
        choice.press(2, rows[i]);
    const bool offered = choice.continueOffered(2);

    QCOMPARE(choice.press(2, pressed), ClassmateChoice::Press::Reset);
    QCOMPARE(choice.PickCount(2), 0);
    QVERIFY(markedRows(choice, 2).isEmpty());
    QCOMPARE(choice.ClassmatesText(), spaces(144));
    // A continue already offered stays offered.
    QCOMPARE(choice.continueOffered(2), offered);
}

void TestClassmateChoice::picksAfterAResetNumberFromOne()
{
    ClassmateChoice choice = choiceOf(12);
    for (int row : { 5, 2, 9 })
        choice.press(3, row);
    choice.press(3, 2);
    QCOMPARE(choice.press(3, 11), ClassmateChoice::Press::Picked);
    QCOMPARE(choice.press(3, 5), ClassmateChoice::Press::Picked);
    QCOMPARE(choice.cells(3).marks.at(11), QByteArray("1"));
    QCOMPARE(choice.cells(3).marks.at(5), QByteArray("2"));
    QCOMPARE(markedRows(choice, 3), QList<int>({ 5, 11 }));
    QCOMPARE(choice.pick(3, 0), nameOfRow(11));
    QCOMPARE(choice.pick(3, 1), nameOfRow(5));
    QCOMPARE(choice.pick(3, 2), spaces(12));
}

void TestClassmateChoice::nobody_data()
{
    QTest::addColumn<int>("picks");
    QTest::newRow("no picks") << 0;
    QTest::newRow("two picks") << 2;
}

void TestClassmateChoice::nobody()
{
    QFETCH(int, picks);
    ClassmateChoice choice = choiceOf(10);
    for (int i = 0; i < picks; ++i)
        choice.press(0, i + 3);
    QVERIFY(!choice.continueOffered(0));
    choice.nobody(0);
    QVERIFY(choice.continueOffered(0));
    QCOMPARE(choice.PickCount(0), picks);
    QByteArray expected;
    for (int k = 0; k < 3; ++k)
        expected += k < picks ? nameOfRow(k + 3) : spaces(12);
    QCOMPARE(choice.ClassmatesText(), expected + spaces(108));
    // The question can still be answered after it.
    QCOMPARE(choice.press(0, 0), ClassmateChoice::Press::Picked);
}

void TestClassmateChoice::emptyNamePicksTwelveSpaces()
{
    ClassmateChoice choice; // 33 empty rows, as before any load
    QCOMPARE(choice.press(1, 0), ClassmateChoice::Press::Picked);
    QCOMPARE(choice.cells(1).marks.at(0), QByteArray("1"));
    QCOMPARE(choice.pick(1, 0), spaces(12));
    // A short name is padded, never cut.
    choice.cells(1).names[4] = cp("Ли");
    choice.press(1, 4);
    QCOMPARE(choice.pick(1, 1), cp("Ли") + spaces(10));
}

void TestClassmateChoice::classmatesTextLayout()
{
    ClassmateChoice choice = choiceOf(20);
    QCOMPARE(choice.ClassmatesText(), spaces(144));
    choice.press(0, 0);
    choice.press(0, 1);
    choice.press(0, 2);
    choice.press(1, 10);
    choice.press(3, 19);
    choice.press(3, 18);

    const QByteArray text = choice.ClassmatesText();
    QCOMPARE(text.size(), 144);
    const QByteArray expected = nameOfRow(0) + nameOfRow(1) + nameOfRow(2) // question 1
        + nameOfRow(10) + spaces(24) // question 2
        + spaces(36) // question 3
        + nameOfRow(19) + nameOfRow(18) + spaces(12); // question 4
    QCOMPARE(text, expected);
}

void TestClassmateChoice::resetClearsRowsBeyondThe36th()
{
    ClassmateChoice choice = choiceOf(40);
    choice.press(0, 38);
    choice.press(0, 1);
    QCOMPARE(choice.press(0, 1), ClassmateChoice::Press::Reset);
    QVERIFY(markedRows(choice, 0).isEmpty());
    // Row 38 is picked again rather than resetting once more.
    QCOMPARE(choice.press(0, 38), ClassmateChoice::Press::Picked);
    QCOMPARE(choice.cells(0).marks.at(38), QByteArray("1"));
    QCOMPARE(choice.pick(0, 0), nameOfRow(38));
}

void TestClassmateChoice::clearPicksClearsCountsAndMarks()
{
    ClassmateChoice choice = choiceOf(40);
    for (int q = 0; q < 4; ++q) {
        choice.press(q, 39);
        choice.press(q, q);
    }
    choice.nobody(2);
    choice.continueFrom(0);
    choice.clearPicks();
    QCOMPARE(choice.ClassmatesText(), spaces(144));
    for (int q = 0; q < 4; ++q) {
        QCOMPARE(choice.PickCount(q), 0);
        QVERIFY(markedRows(choice, q).isEmpty());
        QCOMPARE(choice.cells(q).names.at(39), nameOfRow(39));
    }
    // What the pupil has already unlocked stays.
    QVERIFY(choice.continueOffered(2));
    QVERIFY(choice.revealed(1));
    // Picks start again from "1".
    QCOMPARE(choice.press(0, 39), ClassmateChoice::Press::Picked);
    QCOMPARE(choice.cells(0).marks.at(39), QByteArray("1"));
}

void TestClassmateChoice::panelsAreRevealedInOrder()
{
    ClassmateChoice choice;
    QCOMPARE(QList<bool>({ choice.revealed(0), choice.revealed(1), choice.revealed(2), choice.revealed(3) }),
        QList<bool>({ true, false, false, false }));
    choice.continueFrom(0);
    choice.continueFrom(0);
    QCOMPARE(QList<bool>({ choice.revealed(0), choice.revealed(1), choice.revealed(2), choice.revealed(3) }),
        QList<bool>({ true, true, false, false }));
    choice.continueFrom(1);
    choice.continueFrom(2);
    choice.continueFrom(3);
    QVERIFY(choice.revealed(3));
    for (int q = 0; q < 4; ++q)
        QVERIFY(!choice.continueOffered(q));
}

QTEST_GUILESS_MAIN(TestClassmateChoice)
#include "tst_classmatechoice.moc"
