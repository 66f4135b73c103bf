#include "SubjectPageFixture.h"
#include "Text1251.h"
#include "ui/ClockBox.h"
#include "ui/widgets/GlassButton.h"

#include <QTest>
#include <vector>

namespace
{

// The controls of one row as the pages name them, in screen order.
struct RowControls {
    const char *name;
    const char *answer;
    int firstButton;
    int top;
    const char *zeroButton = nullptr;
};

struct PageControls {
    PageId id;
    const char *title;
    QSize client;
    const char *continueName;
    QRect continueRect;
    PageId next;
    QByteArray AnswerSheet::*segment;
    QList<const char *> captions;
    QList<const char *> stored;
    std::vector<RowControls> rows;
    // What each option leaves in its record field, before the padding spaces,
    // and what a subject the class does not study leaves.
    QList<const char *> recorded;
    int padding;
    const char *notStudied;
};

// Subject numbers (record places) of the rows in screen order.
const QList<int> SubjectsOnScreen { 1, 4, 5, 6, 7, 8, 9, 10, 2, 3 };
const QList<int> ExtraOnScreen { 1, 2, 3, 4, 5 };

const QList<const char *> Digits { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9" };

const std::vector<PageControls> &allPages()
{
    static const std::vector<PageControls> pages {
        { PageId::Grades, "Оценка за четверть (полугодие, триместр)", { 1024, 738 }, "Button51", { 444, 690, 280, 40 },
            PageId::Homework, &AnswerSheet::GradesText, { "2", "3", "4", "5", "НЕТ ОЦЕНКИ" },
            { "2", "3", "4", "5", "нет" },
            { { "Label2", "Label12", 1, 32 }, { "Label5", "Label15", 16, 84 }, { "Label6", "Label16", 21, 143 },
                { "Label7", "Label17", 26, 198 }, { "Label8", "Label18", 31, 256 }, { "Label9", "Label19", 36, 314 },
                { "Label10", "Label20", 41, 365 }, { "Label11", "Label21", 46, 416 }, { "Label3", "Label13", 6, 467 },
                { "Label4", "Label14", 11, 521 } },
            { "2", "3", "4", "5", "нет" }, 11, "0" },
        { PageId::Homework, "Домашняя загруженность", { 1024, 738 }, "Button100", { 476, 690, 280, 40 },
            PageId::Distraction, &AnswerSheet::HomeworkText,
            { "0 мин", "10 мин", "20 мин", "30 мин", "40 мин", "60 мин", "90 и больше" },
            { "0 мин", "10 мин", "20 мин", "30 мин", "40 мин", "60 мин", "90 мин" },
            { { "Label2", "Label12", 1, 32 }, { "Label5", "Label15", 22, 78 }, { "Label6", "Label16", 29, 133 },
                { "Label7", "Label17", 36, 189 }, { "Label8", "Label18", 43, 243 }, { "Label9", "Label19", 50, 299 },
                { "Label10", "Label20", 57, 358 }, { "Label11", "Label21", 64, 414 }, { "Label3", "Label13", 8, 472 },
                { "Label4", "Label14", 15, 524 } },
            { "0 ", "10", "20", "30", "40", "60", "90" }, 10, "0 " },
        { PageId::Distraction, "Время", { 1024, 738 }, "Button100", { 468, 691, 280, 40 }, PageId::Interest,
            &AnswerSheet::DistractionText, { "Не отвлекаюсь", "5 мин", "10 мин", "20 мин", "30 мин", "Весь урок" },
            { "0 мин", "5 мин", "10 мин", "20 мин", "30 мин", "40(45) мин" },
            { { "Label2", "Label12", 1, 27 }, { "Label5", "Label15", 19, 82 }, { "Label6", "Label16", 25, 138 },
                { "Label7", "Label17", 31, 194 }, { "Label8", "Label18", 37, 250 }, { "Label9", "Label19", 43, 306 },
                { "Label10", "Label20", 49, 362 }, { "Label11", "Label21", 55, 418 }, { "Label3", "Label13", 7, 476 },
                { "Label4", "Label14", 13, 532 } },
            { "0 ", "5 ", "10", "20", "30", "40" }, 10, "0 " },
        { PageId::Interest, "Отношение к предмету", { 1022, 738 }, "Button100", { 492, 691, 280, 40 }, PageId::Extra,
            &AnswerSheet::InterestText, Digits, Digits,
            { { "Label2", "Label12", 1, 32, "Button00" }, { "Label5", "Label15", 28, 81, "Button03" },
                { "Label6", "Label16", 37, 132, "Button04" }, { "Label7", "Label17", 46, 188, "Button05" },
                { "Label8", "Label18", 55, 244, "Button06" }, { "Label9", "Label19", 64, 300, "Button07" },
                { "Label10", "Label20", 73, 359, "Button08" }, { "Label11", "Label21", 82, 414, "Button09" },
                { "Label3", "Label13", 10, 468, "Button01" }, { "Label4", "Label14", 19, 520, "Button02" } },
            Digits, 11, "0" },
        { PageId::Extra, "Form_Dop", { 1022, 738 }, "Button100", { 444, 690, 280, 40 }, PageId::Favourite,
            &AnswerSheet::ExtraText, Digits, Digits,
            { { "Label2", "Label12", 1, 32, "Button00" }, { "Label3", "Label13", 10, 80, "Button01" },
                { "Label4", "Label14", 19, 136, "Button02" }, { "Label5", "Label15", 28, 192, "Button03" },
                { "Label6", "Label16", 37, 248, "Button04" } },
            Digits, 11, "" },
    };
    return pages;
}

const PageControls &controls(PageId id)
{
    for (const PageControls &p : allPages()) {
        if (p.id == id)
            return p;
    }
    return allPages().front();
}

QByteArray buttonName(const RowControls &row, int column)
{
    if (row.zeroButton)
        return column == 0 ? QByteArray(row.zeroButton) : "Button" + QByteArray::number(row.firstButton + column - 1);
    return "Button" + QByteArray::number(row.firstButton + column);
}

int offeredRows(PageId id, const QByteArray &classNumber)
{
    if (id == PageId::Extra)
        return 5;
    const int value = classNumber.toInt();
    return value < 7 ? 8 : value == 7 ? 9 : 10;
}

const char *pageName(PageId id)
{
    switch (id) {
    case PageId::Grades:
        return "grades";
    case PageId::Homework:
        return "homework";
    case PageId::Distraction:
        return "distraction";
    case PageId::Interest:
        return "interest";
    default:
        return "extra";
    }
}

int centreY(const QWidget *w, const QWidget *page)
{
    return w->mapTo(page, QPoint(0, w->height() / 2)).y();
}

} // namespace

class TestSubjectForms : public QObject
{
    Q_OBJECT
private slots:
    void frame_data();
    void frame();
    void walkThrough_data();
    void walkThrough();
    void segmentBytes_data();
    void segmentBytes();
    void gradesClock_data();
    void gradesClock();
    void gradesAnswerChangedBeforeContinue();
    void continueAgainRebuildsSegment_data();
    void continueAgainRebuildsSegment();
    void hiddenContinueDoesNothing_data();
    void hiddenContinueDoesNothing();
    void closingEndsProgram();
    void classChangesKeepTheRules_data();
    void classChangesKeepTheRules();
};

void TestSubjectForms::frame_data()
{
    QTest::addColumn<PageId>("id");
    for (const PageControls &p : allPages())
        QTest::newRow(pageName(p.id)) << p.id;
}

// Window, clock, continue button and every row's controls where the page puts
// them, with the row's name and answer level with its buttons.
void TestSubjectForms::frame()
{
    QFETCH(PageId, id);
    const PageControls &c = controls(id);
    SubjectPageFixture f(id, "5");
    QWidget *page = f.page.get();

    QCOMPARE(page->windowTitle(), QString::fromUtf8(c.title));
    QCOMPARE(page->size(), c.client);
    QCOMPARE(page->minimumSize(), page->maximumSize());

    auto *cont = page->findChild<GlassButton *>(QString::fromLatin1(c.continueName));
    QVERIFY(cont);
    QCOMPARE(cont->geometry(), c.continueRect);
    QCOMPARE(cont->text(), QStringLiteral("ПРОДОЛЖИТЬ"));

    auto *clock = page->findChild<ClockBox *>(QStringLiteral("Edit1"));
    QVERIFY(clock);
    QCOMPARE(clock->geometry(), QRect(8, 704, 45, 24));
    QCOMPARE(clock->font().pixelSize(), 13);
    QLabel *clockLabel = f.label("Label24");
    QVERIFY(clockLabel);
    QCOMPARE(clockLabel->text(), QStringLiteral("Время теста"));
    QCOMPARE(clockLabel->geometry(), QRect(61, 705, 97, 20));
    QVERIFY(clockLabel->font().pixelSize() <= 16);
    QVERIFY(f.label("Label1"));

    const int columns = int(c.captions.size());
    int buttons = 0;
    for (int i = 0; i < int(c.rows.size()); ++i) {
        const RowControls &row = c.rows[size_t(i)];
        QLabel *name = f.label(row.name);
        QLabel *answer = f.label(row.answer);
        QVERIFY2(name && answer, row.name);
        for (int col = 0; col < columns; ++col) {
            QPushButton *b = f.button(buttonName(row, col));
            QVERIFY2(b, buttonName(row, col).constData());
            ++buttons;
            QCOMPARE(b->y(), row.top);
            QCOMPARE(b->height(), 25);
            // The homework page words its last button differently in rows 6 to 8.
            const bool more = id == PageId::Homework && col == columns - 1 && i >= 5 && i <= 7;
            QCOMPARE(b->text(), more ? QStringLiteral("90 и более") : QString::fromUtf8(c.captions[col]));
            if (col == 0) {
                QVERIFY(qAbs(centreY(name, page) - centreY(b, page)) <= 8);
                QVERIFY(qAbs(centreY(answer, page) - centreY(b, page)) <= 8);
            }
        }
    }
    // No other push buttons than the options and the continue button.
    QCOMPARE(int(page->findChildren<QPushButton *>().size()), buttons + 1);

    // Whatever face stands in for the page's own, no text is cut off.
    f.show();
    QCOMPARE(f.label("Label2")->text(), QString::fromUtf8(id == PageId::Extra ? "ЭКОНОМИКА И ФИНАНСЫ" : "МАТЕМАТИКА"));
    for (const QLabel *l : page->findChildren<QLabel *>()) {
        const QFontMetrics m(l->font());
        if (l->wordWrap())
            QVERIFY2(
                m.boundingRect(QRect(0, 0, l->width(), 100000), Qt::TextWordWrap, l->text()).height() <= l->height(),
                qPrintable(l->objectName()));
        else
            QVERIFY2(m.horizontalAdvance(l->text()) <= l->width(), qPrintable(l->objectName()));
    }
    for (const QPushButton *b : page->findChildren<QPushButton *>())
        QVERIFY2(QFontMetrics(b->font()).horizontalAdvance(b->text()) < b->width(), qPrintable(b->objectName()));
}

void TestSubjectForms::walkThrough_data()
{
    QTest::addColumn<PageId>("id");
    QTest::addColumn<QByteArray>("classNumber");
    for (const PageControls &p : allPages()) {
        for (const char *classNumber : { "5", "6", "7", "8", "11" })
            QTest::addRow("%s, class %s", pageName(p.id), classNumber) << p.id << QByteArray(classNumber);
    }
}

// The pupil walks down the page: only the top row at first, each answer
// reveals its answer label and the next row, continue appears with the last
// offered row, then writes the page's segment and shows the next page.
void TestSubjectForms::walkThrough()
{
    QFETCH(PageId, id);
    QFETCH(QByteArray, classNumber);
    const PageControls &c = controls(id);
    SubjectPageFixture f(id, classNumber);
    f.show();
    QVERIFY(f.page->isVisible());

    const char *topName = id == PageId::Extra ? "ЭКОНОМИКА И ФИНАНСЫ"
        : classNumber.toInt() < 7             ? "МАТЕМАТИКА"
                                              : "АЛГЕБРА";
    QCOMPARE(f.label("Label2")->text(), QString::fromUtf8(topName));

    const int rows = int(c.rows.size());
    const int offered = offeredRows(id, classNumber);
    const int columns = int(c.captions.size());
    QPushButton *cont = f.button(c.continueName);
    auto rowVisible = [&](int i) { return f.label(c.rows[size_t(i)].name)->isVisible(); };

    for (int i = 0; i < rows; ++i) {
        QCOMPARE(rowVisible(i), i == 0);
        QCOMPARE(f.button(buttonName(c.rows[size_t(i)], columns - 1))->isVisible(), i == 0);
        QLabel *answer = f.label(c.rows[size_t(i)].answer);
        QVERIFY(!answer->isVisible());
        QCOMPARE(answer->text(), QStringLiteral("-"));
    }
    QVERIFY(!cont->isVisible());

    for (int i = 0; i < offered; ++i) {
        const int col = i % columns;
        QTest::mouseClick(f.button(buttonName(c.rows[size_t(i)], col)), Qt::LeftButton);
        QLabel *answer = f.label(c.rows[size_t(i)].answer);
        QVERIFY(answer->isVisible());
        QCOMPARE(answer->text(), QString::fromUtf8(c.stored[col]));
        for (int r = 0; r < rows; ++r)
            QCOMPARE(rowVisible(r), r <= qMin(i + 1, offered - 1));
        QCOMPARE(cont->isVisible(), i == offered - 1);
    }
    for (int r = offered; r < rows; ++r)
        QVERIFY(!f.label(c.rows[size_t(r)].answer)->isVisible());

    QVERIFY((f.sheet.*c.segment).isEmpty());
    QTest::mouseClick(cont, Qt::LeftButton);
    // Row i was answered with column i % columns; the rows not offered hold
    // the not-studied text. The segment lists them by subject number.
    const QList<int> &onScreen = id == PageId::Extra ? ExtraOnScreen : SubjectsOnScreen;
    QByteArray expected;
    for (int subject = 1; subject <= rows; ++subject) {
        const int i = int(onScreen.indexOf(subject));
        expected += cp(i < offered ? c.recorded[i % columns] : c.notStudied) + QByteArray(c.padding, ' ');
    }
    QCOMPARE(f.sheet.*c.segment, expected);
    QCOMPARE(f.pages.shown(), (QList<PageId> { id, c.next }));
}

void TestSubjectForms::segmentBytes_data()
{
    QTest::addColumn<PageId>("id");
    QTest::addColumn<QByteArray>("classNumber");
    QTest::addColumn<QList<QByteArray>>("presses");
    QTest::addColumn<QByteArray>("segment");

    QTest::newRow("grades, class 6, no grade in algebra")
        << PageId::Grades << QByteArray("6")
        << QList<QByteArray> { "Button5", "Button18", "Button23", "Button28", "Button33", "Button38", "Button43",
               "Button48" }
        << fields({ "нет", "0", "0", "4", "4", "4", "4", "4", "4", "4" }, 11);
    QTest::newRow("grades, class 7, history 2") << PageId::Grades << QByteArray("7")
                                                << QList<QByteArray> { "Button4", "Button16", "Button24", "Button29",
                                                       "Button34", "Button39", "Button44", "Button49", "Button7" }
                                                << fields({ "5", "3", "0", "2", "5", "5", "5", "5", "5", "5" }, 11);
    QTest::newRow("homework, class 10, all 90")
        << PageId::Homework << QByteArray("10")
        << QList<QByteArray> { "Button7", "Button28", "Button35", "Button42", "Button49", "Button56", "Button63",
               "Button70", "Button14", "Button21" }
        << fields({ "90", "90", "90", "90", "90", "90", "90", "90", "90", "90" }, 10);
    QTest::newRow("homework, class 5, informatics 60")
        << PageId::Homework << QByteArray("5")
        << QList<QByteArray> { "Button1", "Button22", "Button29", "Button36", "Button43", "Button50", "Button57",
               "Button69" }
        << fields({ "0 ", "0 ", "0 ", "0 ", "0 ", "0 ", "0 ", "0 ", "0 ", "60" }, 10);
    QTest::newRow("distraction, class 8, whole lesson")
        << PageId::Distraction << QByteArray("8")
        << QList<QByteArray> { "Button6", "Button24", "Button30", "Button36", "Button42", "Button48", "Button54",
               "Button60", "Button12", "Button18" }
        << fields({ "40", "40", "40", "40", "40", "40", "40", "40", "40", "40" }, 10);
    QTest::newRow("distraction, class 9, not distracted and 5 min")
        << PageId::Distraction << QByteArray("9")
        << QList<QByteArray> { "Button1", "Button20", "Button25", "Button32", "Button37", "Button44", "Button49",
               "Button56", "Button7", "Button14" }
        << fields({ "0 ", "0 ", "5 ", "5 ", "0 ", "5 ", "0 ", "5 ", "0 ", "5 " }, 10);
    QTest::newRow("interest, class 7") << PageId::Interest << QByteArray("7")
                                       << QList<QByteArray> { "Button00", "Button28", "Button38", "Button48",
                                              "Button58", "Button68", "Button78", "Button88", "Button18" }
                                       << fields({ "0", "9", "0", "1", "2", "3", "4", "5", "6", "7" }, 11);
    QTest::newRow("extra") << PageId::Extra << QByteArray("5")
                           << QList<QByteArray> { "Button3", "Button10", "Button22", "Button28", "Button04" }
                           << fields({ "3", "1", "4", "1", "0" }, 11);
}

void TestSubjectForms::segmentBytes()
{
    QFETCH(PageId, id);
    QFETCH(QByteArray, classNumber);
    QFETCH(QList<QByteArray>, presses);
    QFETCH(QByteArray, segment);
    const PageControls &c = controls(id);

    SubjectPageFixture f(id, classNumber);
    f.show();
    for (const QByteArray &name : presses) {
        QPushButton *b = f.button(name);
        QVERIFY2(b && b->isVisible(), name.constData());
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QTest::mouseClick(f.button(c.continueName), Qt::LeftButton);
    QCOMPARE(f.sheet.*c.segment, segment);
}

void TestSubjectForms::gradesClock_data()
{
    QTest::addColumn<int>("elapsedMs");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text"); // the clock box after a tick
    QTest::newRow("0.4 s") << 400 << 0 << QStringLiteral("00:00");
    QTest::newRow("2.5 s, half to even") << 2500 << 2 << QStringLiteral("00:02");
    QTest::newRow("3.5 s, half to even") << 3500 << 4 << QStringLiteral("00:03");
    QTest::newRow("61.2 s") << 61200 << 61 << QStringLiteral("01:01");
}

// Showing the grades page starts the test clock; its continue takes the
// seconds, writes the grades and shows the homework page modally.
void TestSubjectForms::gradesClock()
{
    QFETCH(int, elapsedMs);
    QFETCH(int, seconds);
    QFETCH(QString, text);
    SubjectPageFixture f(PageId::Grades, "8");
    auto *clock = f.page->findChild<ClockBox *>(QStringLiteral("Edit1"));
    clock->setText(QStringLiteral("12:34"));
    f.show();
    QCOMPARE(clock->text(), QStringLiteral("00:00"));
    QCOMPARE(f.sheet.TestStart, std::optional<qint64>(SubjectPageFixture::StartMs));

    const PageControls &c = controls(PageId::Grades);
    for (const RowControls &row : c.rows)
        QTest::mouseClick(f.button(buttonName(row, 3)), Qt::LeftButton);
    f.clock.advance(elapsedMs);
    clock->tick();
    QCOMPARE(clock->text(), text);
    QTest::mouseClick(f.button("Button51"), Qt::LeftButton);

    QCOMPARE(f.sheet.GradeSeconds, seconds);
    QCOMPARE(f.sheet.GradesText, fields({ "5", "5", "5", "5", "5", "5", "5", "5", "5", "5" }, 11));
    QCOMPARE(f.pages.shown(), (QList<PageId> { PageId::Grades, PageId::Homework }));
    // The modal homework page leaves the grades page open but unusable.
    QVERIFY(f.page->isVisible());
    QVERIFY(!f.page->isEnabled());
    QCOMPARE(f.ends, 0);
}

void TestSubjectForms::gradesAnswerChangedBeforeContinue()
{
    SubjectPageFixture f(PageId::Grades, "9");
    f.show();
    const PageControls &c = controls(PageId::Grades);
    QTest::mouseClick(f.button("Button2"), Qt::LeftButton); // algebra "3"
    for (size_t i = 1; i < c.rows.size(); ++i)
        QTest::mouseClick(f.button(buttonName(c.rows[i], 3)), Qt::LeftButton);
    QVERIFY(f.button("Button51")->isVisible());
    QTest::mouseClick(f.button("Button3"), Qt::LeftButton); // algebra "4"
    QCOMPARE(f.label("Label12")->text(), QStringLiteral("4"));
    QVERIFY(f.button("Button51")->isVisible());
    QTest::mouseClick(f.button("Button51"), Qt::LeftButton);
    QVERIFY(f.sheet.GradesText.startsWith("4" + QByteArray(11, ' ') + "5"));
}

void TestSubjectForms::continueAgainRebuildsSegment_data()
{
    QTest::addColumn<PageId>("id");
    QTest::addColumn<int>("field"); // the record place of the second row
    QTest::newRow("homework") << PageId::Homework << 4;
    QTest::newRow("distraction") << PageId::Distraction << 4;
    QTest::newRow("interest") << PageId::Interest << 4;
    QTest::newRow("extra") << PageId::Extra << 2;
}

// The page stays usable beneath the next one: an answer changed afterwards
// reaches the segment on the next continue, which shows the next page again.
void TestSubjectForms::continueAgainRebuildsSegment()
{
    QFETCH(PageId, id);
    QFETCH(int, field);
    const PageControls &c = controls(id);
    SubjectPageFixture f(id, "8");
    f.show();
    for (const RowControls &row : c.rows)
        QTest::mouseClick(f.button(buttonName(row, 0)), Qt::LeftButton);
    QPushButton *cont = f.button(c.continueName);
    QTest::mouseClick(cont, Qt::LeftButton);
    const QByteArray first = f.sheet.*c.segment;

    const int last = int(c.captions.size()) - 1;
    QTest::mouseClick(f.button(buttonName(c.rows[1], last)), Qt::LeftButton);
    QCOMPARE(f.label(c.rows[1].answer)->text(), QString::fromUtf8(c.stored[last]));
    QVERIFY(cont->isVisible());
    QCOMPARE(f.sheet.*c.segment, first); // only continue writes
    QTest::mouseClick(cont, Qt::LeftButton);

    const QByteArray second = f.sheet.*c.segment;
    QCOMPARE(second.size(), first.size());
    const int at = (field - 1) * 12;
    QCOMPARE(second.left(at), first.left(at));
    QCOMPARE(second.mid(at + 12), first.mid(at + 12));
    QVERIFY(second.mid(at, 12) != first.mid(at, 12));
    QCOMPARE(f.pages.shown(), (QList<PageId> { id, c.next, c.next }));
}

void TestSubjectForms::hiddenContinueDoesNothing_data()
{
    frame_data();
}

void TestSubjectForms::hiddenContinueDoesNothing()
{
    QFETCH(PageId, id);
    const PageControls &c = controls(id);
    SubjectPageFixture f(id, "11");
    f.show();
    for (size_t i = 0; i + 2 < c.rows.size(); ++i)
        QTest::mouseClick(f.button(buttonName(c.rows[i], 1)), Qt::LeftButton);
    // A button of a row not yet offered is hidden and does nothing either.
    f.button(buttonName(c.rows.back(), 1))->click();
    QVERIFY(!f.label(c.rows.back().answer)->isVisible());
    QPushButton *cont = f.button(c.continueName);
    QVERIFY(!cont->isVisible());
    cont->click();
    QVERIFY((f.sheet.*c.segment).isEmpty());
    QCOMPARE(f.sheet.GradeSeconds, 0);
    QCOMPARE(f.pages.shown(), QList<PageId> { id });
}

void TestSubjectForms::closingEndsProgram()
{
    SubjectPageFixture f(PageId::Interest, "8");
    f.show();
    f.page->close();
    QCOMPARE(f.ends, 1);
    QVERIFY(f.sheet.InterestText.isEmpty());
}

void TestSubjectForms::classChangesKeepTheRules_data()
{
    QTest::addColumn<PageId>("id");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QString>("physics"); // "answer" or "n/a", as the segment records it
    QTest::addColumn<QString>("chemistry");
    // Steps: "cN" chooses class N on the coordinates page, "aR" or "aR-S"
    // answers screen rows R to S with the second option.
    struct Case {
        const char *name;
        const char *steps;
        bool complete;
        const char *physics;
        const char *chemistry;
    };
    const Case cases[] = {
        { "8 to 6, algebra again", "c8 a1-8 c6 a1", false, "", "" },
        { "8 to 6, then informatics", "c8 a1-8 c6 a1 a8", true, "n/a", "n/a" },
        { "8 to 7, physics again", "c8 a1-9 c7 a9", true, "answer", "n/a" },
        { "8 to 6, physics answered after informatics", "c8 a1-8 c6 a9 a8 a9", true, "n/a", "n/a" },
        { "6 to 9 after continue showed", "c6 a1-8 c9", true, "n/a", "n/a" },
        { "5 to 8 before informatics", "c5 a1-7 c8 a8-10", true, "answer", "answer" },
        { "5 to 8, informatics only", "c5 a1-7 c8 a8", false, "", "" },
        { "7 to 5 with physics offered", "c7 a1-8 c5 a9", false, "", "" },
        { "7 to 5, then informatics", "c7 a1-8 c5 a9 a8", true, "n/a", "n/a" },
        { "11 to 8 after every row", "c11 a1-10 c8", true, "answer", "answer" },
        { "8 to 11 with chemistry offered", "c8 a1-9 c11 a9", false, "", "" },
    };
    for (const PageControls &p : allPages()) {
        if (p.id == PageId::Extra)
            continue;
        for (const Case &c : cases)
            QTest::addRow("%s, %s", pageName(p.id), c.name)
                << p.id << QString::fromLatin1(c.steps) << c.complete << QString::fromLatin1(c.physics)
                << QString::fromLatin1(c.chemistry);
    }
}

// The class can change on the coordinates page while a subject page is open.
// Whatever it does, the continue button never shows over a row holding "-",
// and the segment records a subject the class does not study as not studied.
void TestSubjectForms::classChangesKeepTheRules()
{
    QFETCH(PageId, id);
    QFETCH(QString, steps);
    QFETCH(bool, complete);
    QFETCH(QString, physics);
    QFETCH(QString, chemistry);
    const PageControls &c = controls(id);
    SubjectPageFixture f(id, QByteArray());
    f.show();
    QPushButton *cont = f.button(c.continueName);
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        if (step.startsWith(QLatin1Char('c'))) {
            f.sheet.ClassNumber = step.mid(1).toLatin1();
        } else {
            const QStringList range = step.mid(1).split(QLatin1Char('-'));
            for (int r = range.first().toInt(); r <= range.last().toInt(); ++r) {
                QPushButton *b = f.button(buttonName(c.rows[size_t(r - 1)], 1));
                QVERIFY2(b->isVisible(), qPrintable(step));
                QTest::mouseClick(b, Qt::LeftButton);
            }
        }
        if (cont->isVisible()) {
            for (int r = 0; r < int(c.rows.size()); ++r)
                QVERIFY2(f.label(c.rows[size_t(r)].answer)->text() != QStringLiteral("-"), qPrintable(step));
        }
    }
    QCOMPARE(cont->isVisible(), complete);
    if (!complete)
        return;
    QTest::mouseClick(cont, Qt::LeftButton);
    const QByteArray segment = f.sheet.*c.segment;
    QCOMPARE(segment.size(), 120);
    QVERIFY(!segment.contains('-'));
    // Every row was answered with the second option; what that and "not
    // studied" leave in a field on each page.
    struct Fields {
        PageId id;
        const char *answer;
        const char *notStudied;
    };
    const Fields fields[] = {
        { PageId::Grades, "3           ", "0           " },
        { PageId::Homework, "10          ", "0           " },
        { PageId::Distraction, "5           ", "0           " },
        { PageId::Interest, "1           ", "0           " },
    };
    for (const Fields &f : fields) {
        if (f.id != id)
            continue;
        auto expected = [&](const QString &how) { return QByteArray(how == "answer" ? f.answer : f.notStudied); };
        QCOMPARE(segment.mid(12, 12), expected(physics)); // subject 2
        QCOMPARE(segment.mid(24, 12), expected(chemistry)); // subject 3
        QCOMPARE(segment.left(12), QByteArray(f.answer)); // subject 1
    }
}

QTEST_MAIN(TestSubjectForms)
#include "tst_subjectforms.moc"
