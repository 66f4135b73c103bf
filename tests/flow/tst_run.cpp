// Whole runs of the questionnaire in one process: the pupil's presses by
// control name, from the intro page to the stored results file.
#include "TestMessages.h"
#include "TypeText.h"
#include "flow/Cp1251.h"
#include "flow/Startup.h"
#include "flow/TestClock.h"
#include "ui/PageBase.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace
{

QByteArray cp(const QString &text)
{
    return Cp1251::fromUnicode(text);
}

QByteArray field(const QByteArray &value, int width = 12)
{
    return value.leftJustified(width, ' ');
}

// The first option button of each row in screen order, and how a column is named.
struct SubjectPageButtons {
    PageId page;
    std::array<int, 10> firstButton;
    const char *continueButton;
};

const SubjectPageButtons Grades { PageId::Grades, { 1, 16, 21, 26, 31, 36, 41, 46, 6, 11 }, "Button51" };
const SubjectPageButtons Homework { PageId::Homework, { 1, 22, 29, 36, 43, 50, 57, 64, 8, 15 }, "Button100" };
const SubjectPageButtons Distraction { PageId::Distraction, { 1, 19, 25, 31, 37, 43, 49, 55, 7, 13 }, "Button100" };
// Interest and extra disciplines: digits 1 to 9 from the first button; "0" has its own names.
const SubjectPageButtons Interest { PageId::Interest, { 1, 28, 37, 46, 55, 64, 73, 82, 10, 19 }, "Button100" };
const std::array<const char *, 10> InterestZero { "Button00", "Button03", "Button04", "Button05", "Button06",
    "Button07", "Button08", "Button09", "Button01", "Button02" };
const SubjectPageButtons Extra { PageId::Extra, { 1, 10, 19, 28, 37, 0, 0, 0, 0, 0 }, "Button100" };
const std::array<const char *, 5> ExtraZero { "Button00", "Button01", "Button02", "Button03", "Button04" };

// Screen position of each subject number.
constexpr std::array<int, 10> ScreenRowOfSubject { 0, 8, 9, 1, 2, 3, 4, 5, 6, 7 };

int rowsOffered(int classNumber)
{
    return classNumber < 7 ? 8 : classNumber == 7 ? 9 : 10;
}

} // namespace

class RunTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    ManualClock m_clock { 1'750'000'000'000 };
    TestMessages m_messages;
    bool m_ended = false;
    std::unique_ptr<Questionnaire> m_run;

    PageBase *page(PageId id) { return m_run->pages().page(id); }

    void press(PageId id, const QString &name)
    {
        PageBase *p = page(id);
        auto *b = p->findChild<QPushButton *>(name);
        QVERIFY2(b, qPrintable(name));
        QVERIFY2(p->isVisible(), qPrintable(name + " on a hidden page"));
        QVERIFY2(b->isVisible() && b->isEnabled(), qPrintable(name));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void press(PageId id, const char *name) { press(id, QString::fromLatin1(name)); }
    void pressNumbered(PageId id, int number) { press(id, QStringLiteral("Button%1").arg(number)); }

    // Answers the rows on screen from top to bottom with the given columns (0-based).
    void answer(const SubjectPageButtons &buttons, const QList<int> &columns)
    {
        for (int row = 0; row < columns.size(); ++row)
            pressNumbered(buttons.page, buttons.firstButton[size_t(row)] + columns[row]);
    }
    void answerDigits(const SubjectPageButtons &buttons, const char *const *zeros, const QList<int> &digits)
    {
        for (int row = 0; row < digits.size(); ++row) {
            if (digits[row] == 0)
                press(buttons.page, zeros[row]);
            else
                pressNumbered(buttons.page, buttons.firstButton[size_t(row)] + digits[row] - 1);
        }
    }

    void startRun()
    {
        m_ended = false;
        m_messages = TestMessages();
        m_run = std::make_unique<Questionnaire>(m_clock, m_messages, [this] { m_ended = true; });
        m_run->start();
    }

    QByteArray resultsFile(const QString &name)
    {
        QFile f(name);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir::setCurrent(m_dir.path());
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        QDir::setCurrent(m_dir.path());
    }
    void cleanup() { m_run.reset(); }

    void runsWithoutClassList_data()
    {
        QTest::addColumn<QString>("classButton");
        QTest::addColumn<int>("classNumber");
        QTest::addColumn<QString>("streamButton");
        QTest::addColumn<QByteArray>("streamCode");
        QTest::addColumn<QString>("sexButton");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("savePrefix");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("class 9 Б") << "Button9" << 9 << "Button13" << QByteArray("2") << "Button21"
                                   << QStringLiteral("Петров") << QString() << QStringLiteral("920.14c");
        QTest::newRow("class 5 Другое, prefix")
            << "Button5" << 5 << "Button18" << QByteArray("7") << "Button20" << QStringLiteral("Константинопольский")
            << QStringLiteral("Школа") << QStringLiteral("Школа570.14c");
        QTest::newRow("class 7 А, empty surname")
            << "Button7" << 7 << "Button12" << QByteArray("1") << "Button20" << QString() << QStringLiteral("res/")
            << QStringLiteral("res/710.14c");
    }
    void runsWithoutClassList()
    {
        QFETCH(QString, classButton);
        QFETCH(int, classNumber);
        QFETCH(QString, streamButton);
        QFETCH(QByteArray, streamCode);
        QFETCH(QString, sexButton);
        QFETCH(QString, typed);
        QFETCH(QString, savePrefix);
        QFETCH(QString, fileName);
        if (!savePrefix.isEmpty()) {
            QFile save(QStringLiteral("Save.txt"));
            QVERIFY(save.open(QIODevice::WriteOnly));
            save.write(cp(savePrefix) + "\r\nignored\r\n");
            save.close();
            if (savePrefix.endsWith(QLatin1Char('/')))
                QDir().mkpath(savePrefix);
        }

        startRun();
        QVERIFY(page(PageId::Intro)->isVisible());
        QCOMPARE(m_messages.errors.size(), savePrefix.isEmpty() ? 1 : 0); // no Save.txt
        press(PageId::Intro, "AdvGlassButton1");
        QVERIFY(!page(PageId::Intro)->isEnabled());
        press(PageId::Coordinates, classButton);
        press(PageId::Coordinates, streamButton);
        press(PageId::Coordinates, sexButton);
        press(PageId::Coordinates, "AdvGlassButton1");

        const int rows = rowsOffered(classNumber);
        const qint64 start = m_clock.localNowMs();
        // Grades: "5" everywhere but "НЕТ ОЦЕНКИ" on history and "3" then "4" on algebra.
        QList<int> grades(rows, 3);
        grades[1] = 4;
        grades[0] = 1;
        answer(Grades, grades);
        pressNumbered(PageId::Grades, Grades.firstButton[0] + 2);
        m_clock.set(start + 65'500); // rounds to 66
        press(PageId::Grades, Grades.continueButton);
        QVERIFY(!page(PageId::Coordinates)->isEnabled());
        QVERIFY(!page(PageId::Grades)->isEnabled());

        QList<int> homework(rows, 6); // "90 и больше" / "90 и более"
        homework[0] = 0;
        answer(Homework, homework);
        press(PageId::Homework, Homework.continueButton);
        QList<int> distraction(rows, 5); // "Весь урок"
        distraction[2] = 1;
        answer(Distraction, distraction);
        press(PageId::Distraction, Distraction.continueButton);
        QList<int> interest(rows, 7);
        interest[0] = 0;
        answerDigits(Interest, InterestZero.data(), interest);
        press(PageId::Interest, Interest.continueButton);
        answerDigits(Extra, ExtraZero.data(), { 1, 0, 9, 4, 2 });
        press(PageId::Extra, Extra.continueButton);

        // Favourite: history, biology, geography; unmark history, mark it again.
        for (int b : { 4, 5, 9, 4, 4 })
            pressNumbered(PageId::Favourite, b);
        press(PageId::Favourite, "Button100");
        for (int b : { 10, 1, 8 })
            pressNumbered(PageId::Demanding, b);
        m_clock.set(start + 600'400);
        press(PageId::Demanding, "Button100");

        PageBase *completion = page(PageId::Completion);
        QVERIFY(completion->isVisible());
        auto *surnameBox = completion->findChild<QLineEdit *>(QStringLiteral("Edit1"));
        QVERIFY(surnameBox->isVisible());
        typeText(surnameBox, typed);
        press(PageId::Completion, "AdvGlassButton1");
        QVERIFY(m_messages.errors.size() <= 1);
        QVERIFY(m_ended);

        // The expected record, field by field.
        QByteArray expected = field(cp(typed).left(12));
        expected += field(sexButton == "Button20" ? "1" : "0");
        auto bySubject = [&](auto valueOfSubject) {
            QByteArray segment;
            for (int subject = 1; subject <= 10; ++subject)
                segment += valueOfSubject(subject, ScreenRowOfSubject[size_t(subject - 1)]);
            return segment;
        };
        auto offered = [&](int row) { return row < rows; };
        const QByteArray gradeCaptions[] = { "2", "3", "4", "5", cp(QStringLiteral("нет")) };
        expected += bySubject([&](int, int row) {
            if (!offered(row))
                return field("0");
            const int column = row == 0 ? 2 : grades[row];
            return gradeCaptions[column] + QByteArray(11, ' ');
        });
        const QByteArray homeworkFields[] = { "0 ", "10", "20", "30", "40", "60", "90" };
        expected += bySubject([&](int, int row) { return field(offered(row) ? homeworkFields[homework[row]] : "0 "); });
        const QByteArray distractionFields[] = { "0 ", "5 ", "10", "20", "30", "40" };
        expected += bySubject(
            [&](int, int row) { return field(offered(row) ? distractionFields[distraction[row]] : "0 "); });
        expected
            += bySubject([&](int, int row) { return field(offered(row) ? QByteArray::number(interest[row]) : "0"); });
        expected += field("5") + field("9") + field("4");
        expected += field("10") + field("1") + field("8");
        expected += field("1") + field("0") + field("9") + field("4") + field("2");
        expected += QByteArray(144, ' ');
        expected += field("66") + field("600");
        QCOMPARE(expected.size(), 806);

        QCOMPARE(m_run->sheet().StreamCode, streamCode);
        const QByteArray stored = resultsFile(fileName);
        QCOMPARE(stored, "1\r\n" + expected + "\r\n");
    }
};

QTEST_MAIN(RunTest)
#include "tst_run.moc"
