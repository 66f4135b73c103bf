#include "Text1251.h"
#include "codec/Cp1251.h"
#include "flow/AnswerSheet.h"
#include "results/ResultRecord.h"

#include <QTest>

using namespace ResultRecord;

namespace
{

QByteArray field(const QByteArray &value)
{
    return value.leftJustified(12, ' ');
}

// A class 9 pupil with a distinct value in every field, so that a field out of
// place shows. Grades, interest and extra disciplines are single digits.
AnswerSheet usualSheet()
{
    AnswerSheet s;
    s.Surname = NormaliseSurname(cp(QStringLiteral("Сидоренко")));
    s.SexField = field("0");
    const char *homework[] = { "10", "20", "30", "40", "60", "90", "0 ", "10", "20", "30" };
    const char *distraction[] = { "0 ", "5 ", "10", "20", "30", "40", "5 ", "10", "20", "30" };
    for (int k = 0; k < 10; ++k) {
        s.GradesText += field(QByteArray::number(2 + k % 4));
        s.HomeworkText += field(homework[k]);
        s.DistractionText += field(distraction[k]);
        s.InterestText += field(QByteArray::number(9 - k));
    }
    for (int k = 0; k < 5; ++k)
        s.ExtraText += field(QByteArray::number(k + 3));
    s.FavouriteText = field("1") + field("7") + field("10");
    s.DemandingText = field("2") + field("8") + field("6");
    s.ClassmatesText = QByteArray();
    for (int k = 0; k < 12; ++k)
        s.ClassmatesText += field(cp(QStringLiteral("Ученик%1").arg(k)));
    s.GradeSeconds = 75;
    s.TotalSeconds = 640;
    return s;
}

// One field of the record: where it starts when no grade is "нет".
struct Place {
    const char *name;
    int start;
    int width;
    QByteArray AnswerSheet::*segment;
};

const Place places[] = {
    { "surname", 0, 12, &AnswerSheet::Surname },
    { "sex", 12, 12, &AnswerSheet::SexField },
    { "grades", 24, 120, &AnswerSheet::GradesText },
    { "homework", 144, 120, &AnswerSheet::HomeworkText },
    { "distraction", 264, 120, &AnswerSheet::DistractionText },
    { "interest", 384, 120, &AnswerSheet::InterestText },
    { "favourite", 504, 36, &AnswerSheet::FavouriteText },
    { "demanding", 540, 36, &AnswerSheet::DemandingText },
    { "extra", 576, 60, &AnswerSheet::ExtraText },
    { "classmates", 636, 144, &AnswerSheet::ClassmatesText },
};

} // namespace

class TestResultRecord : public QObject
{
    Q_OBJECT

private slots:
    void secondsField_data();
    void secondsField();
    void surname_data();
    void surname();
    void layoutPositions();
    void recordLength_data();
    void recordLength();
    void classFiveFields();
    void controlCharactersNeverBreakTheLine();
    void fileName_data();
    void fileName();
};

void TestResultRecord::secondsField_data()
{
    QTest::addColumn<qint32>("seconds");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("0") << 0 << QByteArray("0") + QByteArray(11, ' ');
    QTest::newRow("7") << 7 << QByteArray("7") + QByteArray(11, ' ');
    QTest::newRow("10") << 10 << QByteArray("10") + QByteArray(10, ' ');
    QTest::newRow("99") << 99 << QByteArray("99") + QByteArray(10, ' ');
    QTest::newRow("100") << 100 << QByteArray("100") + QByteArray(9, ' ');
    QTest::newRow("999") << 999 << QByteArray("999") + QByteArray(9, ' ');
    QTest::newRow("1000 left out") << 1000 << QByteArray();
    QTest::newRow("huge left out") << qint32(INT_MAX) << QByteArray();
    // The clock was set back: the sign stays and 11 spaces follow whatever the width.
    QTest::newRow("-5") << -5 << QByteArray("-5") + QByteArray(11, ' ');
    QTest::newRow("-1234") << -1234 << QByteArray("-1234") + QByteArray(11, ' ');
    QTest::newRow("lowest") << qint32(INT_MIN) << QByteArray("-2147483648") + QByteArray(11, ' ');
}

void TestResultRecord::secondsField()
{
    QFETCH(qint32, seconds);
    QFETCH(QByteArray, expected);
    QCOMPARE(SecondsField(seconds), expected);
}

void TestResultRecord::surname_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("Иванов padded") << cp(QStringLiteral("Иванов")) << cp(QStringLiteral("Иванов      "));
    QTest::newRow("15 characters keep 12")
        << cp(QStringLiteral("Константинополь")) << cp(QStringLiteral("Константиноп"));
    QTest::newRow("exactly 12") << cp(QStringLiteral("Абвгдеёжзийк")) << cp(QStringLiteral("Абвгдеёжзийк"));
    QTest::newRow("empty") << QByteArray() << QByteArray(12, ' ');
    QTest::newRow("spaces and case kept") << cp(QStringLiteral(" ван Дер  ")) << cp(QStringLiteral(" ван Дер    "));
    QTest::newRow("line break and tab") << cp(QStringLiteral("Ив\r\nа\tнов")) << cp(QStringLiteral("Ив  а нов   "));
    QTest::newRow("NUL and DEL") << QByteArray("Pe\0tr\x7f", 6) << QByteArray("Pe tr       ");
    QTest::newRow("control past 12 is cut")
        << cp(QStringLiteral("Абвгдеёжзийкл\n")) << cp(QStringLiteral("Абвгдеёжзийк"));
}

void TestResultRecord::surname()
{
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, expected);
    const QByteArray name = NormaliseSurname(typed);
    QCOMPARE(name.size(), 12);
    QCOMPARE(name, expected);
}

void TestResultRecord::layoutPositions()
{
    const AnswerSheet sheet = usualSheet();
    const Assembled r = AssembleRecord(sheet);
    QCOMPARE(r.text.size(), 804);
    QVERIFY(!r.gradeSecondsLeftOut);
    QVERIFY(!r.totalSecondsLeftOut);
    for (const Place &p : places) {
        QCOMPARE((sheet.*p.segment).size(), p.width);
        QVERIFY2(r.text.mid(p.start, p.width) == sheet.*p.segment, p.name);
    }
    QCOMPARE(r.text.mid(780, 12), field("75"));
    QCOMPARE(r.text.mid(792, 12), field("640"));
    // Subject k of a ten-field part starts 12 × (k − 1) after the part.
    QCOMPARE(r.text.mid(384 + 12 * 9, 12), field("0"));
    QCOMPARE(r.text.mid(144 + 12 * 5, 12), field("90"));
    // Extra disciplines follow both teacher parts.
    QCOMPARE(r.text.mid(576, 12), field("3"));
    QVERIFY(r.text.startsWith(cp(QStringLiteral("Сидоренко   0           "))));
}

void TestResultRecord::recordLength_data()
{
    QTest::addColumn<int>("noGrades");
    QTest::addColumn<qint32>("gradeSeconds");
    QTest::addColumn<qint32>("totalSeconds");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("tail");
    QTest::newRow("usual") << 0 << 75 << 640 << 804 << field("75") + field("640");
    QTest::newRow("two нет") << 2 << 75 << 640 << 808 << field("75") + field("640");
    QTest::newRow("total 1000") << 0 << 60 << 1000 << 792 << field("60");
    QTest::newRow("total 1100, grade 60") << 0 << 60 << 1100 << 792 << field("60");
    QTest::newRow("grade 1000 only") << 0 << 1000 << 640 << 792 << field("640");
    QTest::newRow("both 1000 or more") << 0 << 1200 << 1500 << 780 << field(cp(QStringLiteral("Ученик11")));
    QTest::newRow("clock set back") << 0 << 3 << -5 << 805 << field("3") + "-5" + QByteArray(11, ' ');
    QTest::newRow("three нет, total 1000") << 3 << 0 << 1000 << 798 << field("0");
}

void TestResultRecord::recordLength()
{
    QFETCH(int, noGrades);
    QFETCH(qint32, gradeSeconds);
    QFETCH(qint32, totalSeconds);
    QFETCH(int, length);
    QFETCH(QByteArray, tail);
    AnswerSheet sheet = usualSheet();
    const QByteArray none = cp(QStringLiteral("нет")) + QByteArray(11, ' ');
    for (int k = 0; k < noGrades; ++k)
        sheet.GradesText.replace(12 * (2 * k + 1) + 2 * k, 12, none);
    sheet.GradeSeconds = gradeSeconds;
    sheet.TotalSeconds = totalSeconds;
    const Assembled r = AssembleRecord(sheet);
    QCOMPARE(r.text.size(), length);
    QVERIFY(r.text.endsWith(tail));
    QCOMPARE(r.gradeSecondsLeftOut, gradeSeconds >= 1000);
    QCOMPARE(r.totalSecondsLeftOut, totalSeconds >= 1000);
    // Every "нет" moves what follows by two: the homework part starts later.
    QCOMPARE(r.text.mid(144 + 2 * noGrades, 12), field("10"));
    QCOMPARE(r.text.count(cp(QStringLiteral("нет"))), noGrades);
}

void TestResultRecord::classFiveFields()
{
    AnswerSheet sheet = usualSheet();
    // Physics and chemistry, subjects 2 and 3, are not studied in class 5.
    for (int k : { 1, 2 }) {
        sheet.GradesText.replace(12 * k, 12, field("0"));
        sheet.HomeworkText.replace(12 * k, 12, field("0 "));
        sheet.DistractionText.replace(12 * k, 12, field("0 "));
        sheet.InterestText.replace(12 * k, 12, field("0"));
    }
    const QByteArray r = AssembleRecord(sheet).text;
    QCOMPARE(r.size(), 804);
    const QByteArray zero = QByteArray("0") + QByteArray(11, ' ');
    const QByteArray zeroSpace = QByteArray("0 ") + QByteArray(10, ' ');
    for (int k : { 1, 2 }) {
        QCOMPARE(r.mid(24 + 12 * k, 12), zero);
        QCOMPARE(r.mid(144 + 12 * k, 12), zeroSpace);
        QCOMPARE(r.mid(264 + 12 * k, 12), zeroSpace);
        QCOMPARE(r.mid(384 + 12 * k, 12), zero);
    }
}

void TestResultRecord::controlCharactersNeverBreakTheLine()
{
    AnswerSheet sheet = usualSheet();
    // A class list cell may hold a line break typed in the workbook.
    sheet.ClassmatesText.replace(12, 12, QByteArray("Ann\nBell\r\t  "));
    sheet.Surname = QByteArray("Kim\r\n", 5).leftJustified(12);
    const QByteArray r = AssembleRecord(sheet).text;
    QCOMPARE(r.size(), 804);
    QVERIFY(!r.contains('\r'));
    QVERIFY(!r.contains('\n'));
    QVERIFY(!r.contains('\t'));
    QCOMPARE(r.left(12), QByteArray("Kim         "));
    QCOMPARE(r.mid(636 + 12, 12), QByteArray("Ann Bell    "));
}

void TestResultRecord::fileName_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QByteArray>("classNumber");
    QTest::addColumn<QByteArray>("streamCode");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Школа") << QStringLiteral("Школа") << QByteArray("11") << QByteArray("7")
                           << QStringLiteral("Школа1170.14c");
    QTest::newRow("empty prefix") << QString() << QByteArray("7") << QByteArray("3") << QStringLiteral("730.14c");
    QTest::newRow("class 10") << QString() << QByteArray("10") << QByteArray("2") << QStringLiteral("1020.14c");
    QTest::newRow("folder prefix") << QStringLiteral("/srv/итоги/") << QByteArray("9") << QByteArray("2")
                                   << QStringLiteral("/srv/итоги/920.14c");
}

void TestResultRecord::fileName()
{
    QFETCH(QString, prefix);
    QFETCH(QByteArray, classNumber);
    QFETCH(QByteArray, streamCode);
    QFETCH(QString, expected);
    AnswerSheet sheet;
    sheet.SavePrefix = cp(prefix);
    sheet.ClassNumber = classNumber;
    sheet.StreamCode = streamCode;
    const QByteArray name = ResultsFileName(sheet);
    QCOMPARE(name, cp(expected));
    QCOMPARE(Cp1251::fileName(name), expected);
}

QTEST_GUILESS_MAIN(TestResultRecord)
#include "tst_resultrecord.moc"
