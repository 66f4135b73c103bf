// Whole runs of the questionnaire in one process: the pupil's presses by
// control name, from the intro page to the stored results file.
#include "ManualClock.h"
#include "PageDriver.h"
#include "ScriptedRun.h"
#include "TestMessages.h"
#include "Text1251.h"
#include "TypeText.h"
#include "WorkingFolder.h"
#include "app/Questionnaire.h"
#include "classlist/pages/ClassListGrid.h"
#include "codec/Cp1251.h"
#include "flow/TestClock.h"
#include "ui/ClockBox.h"
#include "ui/PageBase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <map>
#include <set>
#include <vector>

namespace
{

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

// A page of rules between the intro and the class coordinates, added the way
// the README's «Adding a page that writes nothing to the record» says: its
// own class on PageBase with its continue, a PageId of its own (a value the
// program's pages do not use stands for the new value of PageId.h), the
// intro's continue row leading to it modally and its continue row leading on
// where the intro's led, and its factory in the list of pages.
class RulesPage : public PageBase
{
public:
    static constexpr PageId Id = PageId(100);

    explicit RulesPage(Session &session)
        : PageBase(session, Id, QStringLiteral("Правила"), QSize(640, 360), Frame::Dialog)
    {
        auto *rules = new QLabel(QStringLiteral("Отвечайте на вопросы честно: анкета анонимна."), this);
        rules->setObjectName(QStringLiteral("Label1"));
        rules->setGeometry(24, 24, 592, 40);
        placeContinue(this, Continue);
    }

private:
    static constexpr ContinuePlace Continue {
        .name = "AdvGlassButton1",
        .caption = "Далее",
        .rect = { 440, 280, 176, 56 },
        .fontPixels = 16,
    };
};

// The program's route with the rules page put after the intro.
std::vector<Route::Row> routeWithRules()
{
    using Route::Trigger;
    std::vector<Route::Row> rows;
    for (const Route::Row &row : Route::table()) {
        if (row.from == PageId::Intro && row.trigger == Trigger::Continue) {
            rows.push_back({ PageId::Intro, Trigger::Continue, Route::When::Always,
                { Route::Move::Kind::ShowModal, RulesPage::Id } });
            rows.push_back({ RulesPage::Id, Trigger::Continue, Route::When::Always, row.move });
        } else {
            rows.push_back(row);
        }
    }
    return rows;
}

// The program's pages with the rules page registered after them.
std::vector<Pages::Factory> pagesWithRules()
{
    std::vector<Pages::Factory> pages(Pages::all().begin(), Pages::all().end());
    pages.push_back([](Session &session) -> std::unique_ptr<PageBase> { return std::make_unique<RulesPage>(session); });
    return pages;
}

// Every page the route names is created at start-up, one page an id, and no
// page is created that the route never reaches.
bool routeAndPagesAgree(const PageFlow &flow, std::span<const Route::Row> route)
{
    std::set<PageId> named;
    for (const Route::Row &row : route) {
        named.insert(row.from);
        if (row.move.kind != Route::Move::Kind::End && row.move.kind != Route::Move::Kind::Stay)
            named.insert(row.move.page);
    }
    std::set<PageId> created;
    for (const PageBase *p : flow.pages())
        created.insert(p->id());
    return qsizetype(created.size()) == flow.pages().size() && created == named;
}

// Screen position of each subject number.
constexpr std::array<int, 10> ScreenRowOfSubject { 0, 8, 9, 1, 2, 3, 4, 5, 6, 7 };

int rowsOffered(int classNumber)
{
    return classNumber < 7 ? 8 : classNumber == 7 ? 9 : 10;
}

} // namespace

class TestRun : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    ManualClock m_clock { 1'750'000'000'000 };
    TestMessages m_messages;
    bool m_ended = false;
    std::unique_ptr<Questionnaire> m_run;

    PageBase *page(PageId id) { return m_run->flow().page(id); }

    void press(PageId id, const QString &name) { QVERIFY2(PageDriver::press(page(id), name), qPrintable(name)); }
    void press(PageId id, const char *name) { press(id, QString::fromLatin1(name)); }
    void pressNumbered(PageId id, int number) { press(id, QStringLiteral("Button%1").arg(number)); }

    // Goes through the pages in front of `target` as the scripted pupil does
    // (by the page in front: the intro, and whatever page the route puts
    // before the target) until `target` is in front.
    void reach(PageId target)
    {
        ScriptedRun::playPages(m_run->flow(), ScriptedRun::Script, ScriptedRun::mouseStep,
            [target](PageBase *front) { return front && front->id() == target; });
    }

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

    // With realEnd the run ends as the program does, by leaving the event loop.
    void startRun(bool realEnd = false)
    {
        m_ended = false;
        m_messages = TestMessages();
        std::function<void()> onEnd;
        if (!realEnd)
            onEnd = [this] { m_ended = true; };
        m_run = std::make_unique<Questionnaire>(m_clock, m_messages, onEnd);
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
    void init() { enterEmptyFolder(m_dir); }
    void cleanup() { m_run.reset(); }

    void theRouteAndThePagesCreatedAgree()
    {
        m_run = std::make_unique<Questionnaire>(m_clock, m_messages, [] {});
        QVERIFY(routeAndPagesAgree(m_run->flow(), Route::table()));
    }

    // A page added as the README says is shown where the route puts it, the
    // pages below it are unusable once it is shown modally, and the scripted
    // runs go through it with the mouse and with the keys, storing the same
    // record as without it.
    void anAddedPageIsWalkedThrough_data()
    {
        QTest::addColumn<bool>("keys");
        QTest::newRow("mouse") << false;
        QTest::newRow("keys") << true;
    }
    void anAddedPageIsWalkedThrough()
    {
        QFETCH(bool, keys);
        QVERIFY(ScriptedRun::prepareFolder());
        const std::vector<Route::Row> route = routeWithRules();
        const std::vector<Pages::Factory> pages = pagesWithRules();
        ScriptedRun::Run run;
        run.setup = { pages, route };
        run.start();
        QVERIFY(routeAndPagesAgree(run.questionnaire->flow(), route));
        std::vector<ScriptedRun::Step> script(std::begin(ScriptedRun::Script), std::end(ScriptedRun::Script));
        script.push_back({ RulesPage::Id, "AdvGlassButton1", 0, Qt::Key_Return });
        // Each page below the one in front was shown over modally: it stays
        // open and unusable, the intro below the rules, the rules below the
        // class coordinates.
        QSet<PageId> checked;
        const std::map<PageId, PageId> belowOf { { RulesPage::Id, PageId::Intro },
            { PageId::Coordinates, RulesPage::Id } };
        ScriptedRun::play(
            run, keys ? ScriptedRun::keyStep : ScriptedRun::mouseStep,
            [&](const ScriptedRun::Step &step) {
                if (!belowOf.count(step.page) || checked.contains(step.page))
                    return;
                checked.insert(step.page);
                PageBase *below = run.page(belowOf.at(step.page));
                QVERIFY(below->isVisible());
                QVERIFY(!below->isEnabled());
            },
            {}, script);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(checked.size(), 2);
        QVERIFY(run.ended);
        const QList<PageId> shown = run.questionnaire->flow().shown();
        QCOMPARE(shown.mid(0, 3), (QList<PageId> { PageId::Intro, RulesPage::Id, PageId::Coordinates }));
        QCOMPARE(shown.count(RulesPage::Id), 1);
        QCOMPARE(resultsFile(QStringLiteral("920.14c")), "1\r\n" + ScriptedRun::expectedRecord() + "\r\n");
    }

    void clockBoxes_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("box"); // empty: the page has no clock
        QTest::newRow("intro") << int(PageId::Intro) << QString();
        QTest::newRow("coordinates") << int(PageId::Coordinates) << QString();
        QTest::newRow("surname") << int(PageId::Surname) << QString();
        QTest::newRow("grades") << int(PageId::Grades) << QStringLiteral("Edit1");
        QTest::newRow("homework") << int(PageId::Homework) << QStringLiteral("Edit1");
        QTest::newRow("distraction") << int(PageId::Distraction) << QStringLiteral("Edit1");
        QTest::newRow("interest") << int(PageId::Interest) << QStringLiteral("Edit1");
        QTest::newRow("extra") << int(PageId::Extra) << QStringLiteral("Edit1");
        QTest::newRow("favourite") << int(PageId::Favourite) << QStringLiteral("Edit1");
        QTest::newRow("demanding") << int(PageId::Demanding) << QStringLiteral("Edit1");
        QTest::newRow("classmates") << int(PageId::Classmates) << QStringLiteral("Edit1");
        QTest::newRow("completion") << int(PageId::Completion) << QStringLiteral("Edit2");
    }
    // The pages from the grades page on carry one clock box each, whose
    // one-second timer runs from start-up; the pages before it carry none.
    void clockBoxes()
    {
        QFETCH(int, id);
        QFETCH(QString, box);
        m_run = std::make_unique<Questionnaire>(m_clock, m_messages, [] {});
        const QList<ClockBox *> boxes = page(PageId(id))->findChildren<ClockBox *>();
        if (box.isEmpty()) {
            QVERIFY(boxes.isEmpty());
            return;
        }
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first()->objectName(), box);
        QVERIFY(boxes.first()->timer()->isActive());
        QCOMPARE(boxes.first()->timer()->interval(), 1000);
    }

    // Answers every page from the grades to the demanding teachers the same way
    // and returns the record's middle, from the grades to the extra
    // disciplines, as the answers give it. The grades page shows history
    // "НЕТ ОЦЕНКИ" and algebra "3" changed to "4"; a favourite teacher is
    // unmarked and marked again.
    // With stopAt, the answering stops once that page is shown.
    QByteArray answerQuestionnaire(int classNumber, PageId expectedAfterDemanding, PageId stopAt = PageId::Intro)
    {
        const int rows = rowsOffered(classNumber);
        const qint64 start = m_clock.localNowMs();
        QList<int> grades(rows, 3);
        grades[1] = 4;
        grades[0] = 1;
        answer(Grades, grades);
        pressNumbered(PageId::Grades, Grades.firstButton[0] + 2);
        m_clock.set(start + 65'500); // rounds to 66
        press(PageId::Grades, Grades.continueButton);
        if (stopAt == PageId::Homework)
            return {};

        QList<int> homework(rows, 6); // "90 и больше" / "90 и более"
        homework[0] = 0;
        answer(Homework, homework);
        press(PageId::Homework, Homework.continueButton);
        if (stopAt == PageId::Distraction)
            return {};
        QList<int> distraction(rows, 5); // "Весь урок"
        distraction[2] = 1;
        answer(Distraction, distraction);
        press(PageId::Distraction, Distraction.continueButton);
        if (stopAt == PageId::Interest)
            return {};
        QList<int> interest(rows, 7);
        interest[0] = 0;
        answerDigits(Interest, InterestZero.data(), interest);
        press(PageId::Interest, Interest.continueButton);
        if (stopAt == PageId::Extra)
            return {};
        answerDigits(Extra, ExtraZero.data(), { 1, 0, 9, 4, 2 });
        press(PageId::Extra, Extra.continueButton);
        if (stopAt == PageId::Favourite)
            return {};

        for (int b : { 4, 5, 9, 4, 4 })
            pressNumbered(PageId::Favourite, b);
        press(PageId::Favourite, "Button100");
        if (stopAt == PageId::Demanding)
            return {};
        for (int b : { 10, 1, 8 })
            pressNumbered(PageId::Demanding, b);
        m_clock.set(start + 600'400);
        press(PageId::Demanding, "Button100");
        QApplication::processEvents();
        if (!page(expectedAfterDemanding)->isVisible())
            return {}; // the record comparison then fails

        auto bySubject = [&](auto valueOfRow) {
            QByteArray segment;
            for (int subject = 1; subject <= 10; ++subject)
                segment += valueOfRow(ScreenRowOfSubject[size_t(subject - 1)]);
            return segment;
        };
        auto offered = [&](int row) { return row < rows; };
        const QByteArray gradeCaptions[] = { "2", "3", "4", "5", cp(QStringLiteral("нет")) };
        QByteArray expected = bySubject([&](int row) {
            if (!offered(row))
                return field("0");
            return gradeCaptions[row == 0 ? 2 : grades[row]] + QByteArray(11, ' ');
        });
        const QByteArray homeworkFields[] = { "0 ", "10", "20", "30", "40", "60", "90" };
        expected += bySubject([&](int row) { return field(offered(row) ? homeworkFields[homework[row]] : "0 "); });
        const QByteArray distractionFields[] = { "0 ", "5 ", "10", "20", "30", "40" };
        expected
            += bySubject([&](int row) { return field(offered(row) ? distractionFields[distraction[row]] : "0 "); });
        expected += bySubject([&](int row) { return field(offered(row) ? QByteArray::number(interest[row]) : "0"); });
        expected += field("5") + field("9") + field("4");
        expected += field("10") + field("1") + field("8");
        expected += field("1") + field("0") + field("9") + field("4") + field("2");
        return expected;
    }

    void startAndChooseClass9B(bool listExpected, bool realEnd = false)
    {
        startRun(realEnd);
        reach(PageId::Coordinates);
        press(PageId::Coordinates, "Button9");
        press(PageId::Coordinates, "Button13");
        press(PageId::Coordinates, "Button21");
        press(PageId::Coordinates, "AdvGlassButton1");
        QApplication::processEvents();
        QCOMPARE(page(PageId::Surname)->isVisible(), listExpected);
    }

    void pickName(PageId id, const char *grid, int row) { QVERIFY2(PageDriver::pick(page(id), grid, row), grid); }

    void putWorkbook(const char *fixture)
    {
        QFile::remove(QStringLiteral("9Б.xls"));
        QVERIFY(QFile::copy(
            QStringLiteral(ANKETA_TEST_DATA "/classlist/") + QLatin1String(fixture), QStringLiteral("9Б.xls")));
    }

    void pressExit(bool typedVariant, const QString &typed = QString())
    {
        PageBase *completion = page(PageId::Completion);
        QVERIFY(completion->isVisible());
        auto *surnameBox = completion->findChild<QLineEdit *>(QStringLiteral("Edit1"));
        QCOMPARE(surnameBox->isVisibleTo(completion), typedVariant);
        QCOMPARE(completion->findChild<QWidget *>(QStringLiteral("sLabelFX3"))->isVisibleTo(completion), !typedVariant);
        if (typedVariant)
            typeText(surnameBox, typed);
        press(PageId::Completion, "AdvGlassButton1");
        QVERIFY(m_ended);
    }

private slots:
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
        reach(PageId::Coordinates);
        QVERIFY(!page(PageId::Intro)->isEnabled());
        press(PageId::Coordinates, classButton);
        press(PageId::Coordinates, streamButton);
        press(PageId::Coordinates, sexButton);
        press(PageId::Coordinates, "AdvGlassButton1");
        const QByteArray middle = answerQuestionnaire(classNumber, PageId::Completion);
        QVERIFY(!page(PageId::Coordinates)->isEnabled());
        QVERIFY(!page(PageId::Grades)->isEnabled());
        pressExit(true, typed);

        const QByteArray expected = field(cp(typed).left(12)) + field(sexButton == "Button20" ? "1" : "0") + middle
            + QByteArray(144, ' ') + field("66") + field("600");
        QCOMPARE(expected.size(), 806);
        QCOMPARE(m_run->sheet().StreamCode, streamCode);
        QCOMPARE(resultsFile(fileName), "1\r\n" + expected + "\r\n");
        QCOMPARE(m_messages.errors.size(), savePrefix.isEmpty() ? 1 : 0);
    }

    // The surname from the list, the four classmate questions with a reset and
    // "Ни кого", and the congratulation on the completion page.
    void runWithClassList()
    {
        putWorkbook("plain.xls"); // Иванов, Петрова, Сидоров, Кузнецова, Смирнов
        startAndChooseClass9B(true);
        pickName(PageId::Surname, "AdvStringGrid1", 3);
        pickName(PageId::Surname, "AdvStringGrid1", 1); // the last pick counts
        press(PageId::Surname, "AdvGlassButton1");
        const QByteArray middle = answerQuestionnaire(9, PageId::Classmates);

        const PageId q = PageId::Classmates;
        for (int row : { 2, 0, 4 })
            pickName(q, "AdvStringGrid1", row);
        press(q, "AdvGlassButton1");
        pickName(q, "AdvStringGrid2", 1);
        pickName(q, "AdvStringGrid2", 1); // a marked row resets the question
        press(q, "AdvGlowButton2"); // "Ни кого"
        press(q, "AdvGlassButton2");
        for (int row : { 3, 4 })
            pickName(q, "AdvStringGrid3", row);
        press(q, "AdvGlowButton3"); // two picks and nobody else
        press(q, "AdvGlassButton3");
        for (int row : { 4, 3, 2, 1 }) // the fourth pick is ignored
            pickName(q, "AdvStringGrid4", row);
        press(q, "AdvGlassButton4");
        QApplication::processEvents();
        QVERIFY(!page(PageId::Classmates)->isVisible());
        pressExit(false);

        const QByteArray ivanov = field(cp(QStringLiteral("Иванов")));
        const QByteArray petrova = field(cp(QStringLiteral("Петрова")));
        const QByteArray sidorov = field(cp(QStringLiteral("Сидоров")));
        const QByteArray kuznetsova = field(cp(QStringLiteral("Кузнецова")));
        const QByteArray smirnov = field(cp(QStringLiteral("Смирнов")));
        const QByteArray blank(12, ' ');
        const QByteArray classmates = sidorov + ivanov + smirnov + blank + blank + blank + kuznetsova + smirnov + blank
            + smirnov + kuznetsova + sidorov;
        const QByteArray expected = petrova + field("0") + middle + classmates + field("66") + field("600");
        QCOMPARE(resultsFile(QStringLiteral("920.14c")), "1\r\n" + expected + "\r\n");
    }

    // The workbook is removed after the surname was picked: the classmate
    // questions are skipped, and the surname stays the one from the list.
    void workbookVanishesMidway()
    {
        putWorkbook("plain.xls");
        startAndChooseClass9B(true);
        pickName(PageId::Surname, "AdvStringGrid1", 4);
        press(PageId::Surname, "AdvGlassButton1");
        QVERIFY(QFile::remove(QStringLiteral("9Б.xls")));
        const QByteArray middle = answerQuestionnaire(9, PageId::Completion);
        QVERIFY(!page(PageId::Classmates)->isVisible());
        QVERIFY(m_run->sheet().SurnameFromList);
        pressExit(false);
        const QByteArray expected = field(cp(QStringLiteral("Смирнов"))) + field("0") + middle + QByteArray(144, ' ')
            + field("66") + field("600");
        QCOMPARE(resultsFile(QStringLiteral("920.14c")), "1\r\n" + expected + "\r\n");
    }

    // Class lists as schools keep them: found in any letter case and under
    // .xlsx, .ods or .csv, and read by what they hold, not by their name.
    void runsWithListsOfEveryKind_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("listFile");
        QTest::addColumn<QString>("classButton");
        QTest::addColumn<int>("classNumber");
        QTest::addColumn<QString>("streamButton");
        QTest::addColumn<QString>("results");
        QTest::addColumn<QList<int>>("rows"); // the surname, then one pick per question
        QTest::addColumn<QStringList>("names"); // what those rows hold, as the record holds them
        QTest::newRow("6А.xls that is an xlsx")
            << "gnumeric.xlsx" << QStringLiteral("6А.xls") << "Button6" << 6 << "Button12" << QStringLiteral("610.14c")
            << QList<int> { 2, 0, 1, 3, 5 } << QStringList { "Никитин", "Лебедев", "Макарова", "Осипова", "Романова" };
        QTest::newRow("11б.ods") << "gnumeric.ods" << QStringLiteral("11б.ods") << "Button11" << 11 << "Button13"
                                 << QStringLiteral("1120.14c") << QList<int> { 4, 5, 3, 1, 0 }
                                 << QStringList { "Павлов", "Романова", "Осипова", "Макарова", "Лебедев" };
        QTest::newRow("7В.csv in Windows-1251")
            << "excel_1251.csv" << QStringLiteral("7В.csv") << "Button7" << 7 << "Button14" << QStringLiteral("730.14c")
            << QList<int> { 1, 2, 3, 5, 0 }
            << QStringList { "Абрамов", "Беляева; ста", "Гусев \"младш", "Дьякова", "Список 7В" };
    }
    void runsWithListsOfEveryKind()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, listFile);
        QFETCH(QString, classButton);
        QFETCH(int, classNumber);
        QFETCH(QString, streamButton);
        QFETCH(QString, results);
        QFETCH(QList<int>, rows);
        QFETCH(QStringList, names);
        QVERIFY(QFile::copy(QStringLiteral(ANKETA_TEST_DATA "/classlist/") + fixture, listFile));
        startRun();
        reach(PageId::Coordinates);
        press(PageId::Coordinates, classButton);
        press(PageId::Coordinates, streamButton);
        press(PageId::Coordinates, "Button20");
        press(PageId::Coordinates, "AdvGlassButton1");
        QApplication::processEvents();
        QVERIFY(page(PageId::Surname)->isVisible());
        pickName(PageId::Surname, "AdvStringGrid1", rows[0]);
        press(PageId::Surname, "AdvGlassButton1");
        const QByteArray middle = answerQuestionnaire(classNumber, PageId::Classmates);
        for (int q = 1; q <= 4; ++q) {
            pickName(PageId::Classmates, qPrintable(QStringLiteral("AdvStringGrid%1").arg(q)), rows[q]);
            press(PageId::Classmates, QStringLiteral("AdvGlowButton%1").arg(q));
            press(PageId::Classmates, QStringLiteral("AdvGlassButton%1").arg(q));
        }
        pressExit(false);
        QByteArray classmates;
        for (int q = 1; q <= 4; ++q)
            classmates += field(cp(names[q])) + QByteArray(24, ' ');
        const QByteArray expected = field(cp(names[0])) + field("1") + middle + classmates + field("66") + field("600");
        QCOMPARE(resultsFile(results), "1\r\n" + expected + "\r\n");
        QVERIFY(m_messages.errors.size() == 1); // only the missing Save.txt
    }

    // A class list that cannot be read costs the pupil nothing: one error box,
    // no list pages, the surname typed at the end.
    void unreadableListGoesOnWithoutIt()
    {
        putWorkbook("damaged.xls");
        startAndChooseClass9B(false);
        QCOMPARE(m_messages.errors.size(), 2); // Save.txt, then the list
        QVERIFY(m_messages.errors.last().contains(QStringLiteral("9Б.xls")));
        QVERIFY(page(PageId::Grades)->isVisible());
        const QByteArray middle = answerQuestionnaire(9, PageId::Completion);
        QVERIFY(!page(PageId::Classmates)->isVisible());
        pressExit(true, QStringLiteral("Орлов"));
        const QByteArray expected = field(cp(QStringLiteral("Орлов"))) + field("0") + middle + QByteArray(144, ' ')
            + field("66") + field("600");
        QCOMPARE(resultsFile(QStringLiteral("920.14c")), "1\r\n" + expected + "\r\n");
        QCOMPARE(m_messages.errors.size(), 2);
    }

    // Closing any page but the two list pages ends the run at once, as the
    // program does: the event loop ends with 0, every page is gone and nothing
    // is written. Pages shown modally are closed too.
    void closingAPageEndsTheRun_data()
    {
        QTest::addColumn<PageId>("closed");
        for (PageId id : { PageId::Intro, PageId::Coordinates, PageId::Grades, PageId::Homework, PageId::Distraction,
                 PageId::Interest, PageId::Extra, PageId::Favourite, PageId::Demanding, PageId::Completion })
            QTest::addRow("page %d", int(id)) << id;
    }
    void closingAPageEndsTheRun()
    {
        QFETCH(PageId, closed);
        putWorkbook("plain.xls");
        if (closed == PageId::Intro) {
            startRun(true);
        } else {
            startAndChooseClass9B(true, true);
            pickName(PageId::Surname, "AdvStringGrid1", 1);
            press(PageId::Surname, "AdvGlassButton1");
        }
        if (closed == PageId::Completion) {
            answerQuestionnaire(9, PageId::Classmates);
            for (const char *b : { "AdvGlowButton1", "AdvGlassButton1", "AdvGlowButton2", "AdvGlassButton2",
                     "AdvGlowButton3", "AdvGlassButton3", "AdvGlowButton4", "AdvGlassButton4" })
                press(PageId::Classmates, b);
        } else if (closed != PageId::Intro && closed != PageId::Coordinates && closed != PageId::Grades) {
            answerQuestionnaire(9, PageId::Classmates, closed);
        }
        QApplication::processEvents();
        PageBase *p = page(closed);
        QVERIFY(p->isVisible() && p->isEnabled());
        QTimer::singleShot(0, p, [p] { p->close(); });
        QTimer tooLate; // gone with this case, so it cannot end a later one
        tooLate.setSingleShot(true);
        connect(&tooLate, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        tooLate.start(1000);
        QCOMPARE(QCoreApplication::exec(), 0);
        for (PageId id : { PageId::Intro, PageId::Coordinates, PageId::Surname, PageId::Grades, PageId::Completion })
            QVERIFY(!page(id)->isVisible());
        QVERIFY(QDir().entryList({ QStringLiteral("*.14c") }, QDir::Files).isEmpty());
        // A press that still reaches the completion page stores nothing.
        page(PageId::Completion)->findChild<QPushButton *>(QStringLiteral("AdvGlassButton1"))->click();
        QVERIFY(QDir().entryList({ QStringLiteral("*.14c") }, QDir::Files).isEmpty());
    }

    // The workbook appears after the class was chosen: the classmate questions
    // are asked, and the surname is typed at the end.
    void workbookAppearsMidway()
    {
        startAndChooseClass9B(false);
        putWorkbook("plain.xls");
        const QByteArray middle = answerQuestionnaire(9, PageId::Classmates);
        for (const char *q : { "AdvGlowButton1", "AdvGlassButton1", "AdvGlowButton2", "AdvGlassButton2",
                 "AdvGlowButton3", "AdvGlassButton3" })
            press(PageId::Classmates, q);
        pickName(PageId::Classmates, "AdvStringGrid4", 0);
        press(PageId::Classmates, "AdvGlowButton4");
        press(PageId::Classmates, "AdvGlassButton4");
        pressExit(true, QStringLiteral("Орлов"));
        const QByteArray classmates
            = QByteArray(9 * 12, ' ') + field(cp(QStringLiteral("Иванов"))) + QByteArray(24, ' ');
        const QByteArray expected
            = field(cp(QStringLiteral("Орлов"))) + field("0") + middle + classmates + field("66") + field("600");
        QCOMPARE(resultsFile(QStringLiteral("920.14c")), "1\r\n" + expected + "\r\n");
    }
};

QTEST_MAIN(TestRun)
#include "tst_run.moc"
