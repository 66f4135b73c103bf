#include "PageRun.h"

#include "ui/ClockBox.h"

#include <QLabel>

namespace
{

QByteArray name12(const char *utf8)
{
    return cp(utf8).leftJustified(12, ' ');
}

QByteArray pupil(int row)
{
    return name12(QStringLiteral("Ученик%1").arg(row + 1, 2, 10, QLatin1Char('0')).toUtf8().constData());
}

QStringList marksWith(int rows, const QList<std::pair<int, const char *>> &set)
{
    QStringList out(rows);
    for (const auto &[row, mark] : set)
        out[row] = QString::fromLatin1(mark);
    return out;
}

} // namespace

class TestClassmatePage : public QObject
{
    Q_OBJECT
private slots:
    void layout();
    void fourQuestionsGiveClassmatesText();
    void missingWorkbookGoesToCompletion();
    void repeatedActivationClearsPicksAndMarks();
    void failingLoadPassesThePupilOn();
    void listAppearingLateStillShowsNames();
    void resetClearsMarksBeyondRow36();
    void closingHidesThePage();
};

void TestClassmatePage::layout()
{
    PageRun run(PageRun::Classmates);
    ClassmatePage *page = run.classmates.get();
    QCOMPARE(page->windowTitle(), QStringLiteral("Form_Psychology1"));
    QCOMPARE(page->size(), QSize(1134, 815));
    QCOMPARE(page->id(), PageId::Classmates);
    QCOMPARE(page->palette().color(QPalette::Window), QColor(0x1A, 0x21, 0x28));

    const struct {
        const char *name;
        QRect geometry;
        const char *text;
    } controls[] = {
        { "Panel1", { 1, 0, 1131, 34 }, "ВЫБЕРИТЕ 3-ех  ОДНОКЛАССНИКОВ НАЖАВ НА ИХ ФАМИЛИИ В ТАБЛИЦЕ" },
        { "Panel2", { 59, 37, 220, 767 }, nullptr },
        { "Panel3", { 328, 37, 225, 767 }, nullptr },
        { "Panel4", { 600, 37, 226, 768 }, nullptr },
        { "Panel5", { 872, 37, 225, 767 }, nullptr },
        { "Label1", { 19, 6, 187, 36 }, "  С кем бы Вы хотели\n сидеть за одной партой?" },
        { "Label2", { 30, 8, 158, 36 }, "Кого бы Вы выбрали\n  старостой класса?" },
        { "Label3", { 8, 8, 199, 36 }, "  Выберите учащихся для\nспортивных соревнований" },
        { "Label4", { 22, 4, 170, 36 }, "Выбирете учащихся на\n  научную олимпиаду" },
        { "AdvGlowButton1", { 29, 44, 150, 23 }, "Ни с кем" },
        { "AdvGlowButton2", { 30, 45, 150, 23 }, "Ни кого" },
        { "AdvGlowButton3", { 32, 46, 150, 23 }, "Ни кого" },
        { "AdvGlowButton4", { 30, 42, 150, 23 }, "Ни кого" },
        { "AdvStringGrid1", { 25, 70, 167, 665 }, nullptr },
        { "AdvStringGrid2", { 29, 71, 167, 665 }, nullptr },
        { "AdvStringGrid3", { 31, 72, 167, 665 }, nullptr },
        { "AdvStringGrid4", { 29, 70, 167, 665 }, nullptr },
        { "AdvGlassButton1", { 26, 736, 162, 25 }, "Продолжить" },
        { "AdvGlassButton2", { 31, 736, 160, 25 }, "Продолжить" },
        { "AdvGlassButton3", { 32, 736, 160, 25 }, "Продолжить" },
        { "AdvGlassButton4", { 32, 736, 160, 25 }, "Продолжить" },
        { "Edit1", { 8, 768, 45, 21 }, nullptr },
    };
    for (const auto &c : controls) {
        QWidget *w = page->findChild<QWidget *>(QString::fromLatin1(c.name));
        QVERIFY2(w, c.name);
        QCOMPARE(w->geometry(), c.geometry);
        if (!c.text)
            continue;
        if (auto *label = qobject_cast<QLabel *>(w))
            QCOMPARE(label->text(), QString::fromUtf8(c.text));
        else
            QCOMPARE(qobject_cast<QPushButton *>(w)->text(), QString::fromUtf8(c.text));
    }
    for (int q = 1; q <= 4; ++q) {
        ClassListGrid *g = grid(page, QStringLiteral("AdvStringGrid%1").arg(q).toLatin1().constData());
        QCOMPARE(g->rowCount(), 33);
        QCOMPARE(g->columnWidth(1), 13);
        QCOMPARE(g->alignment(0), Qt::AlignHCenter);
        QCOMPARE(g->alignment(1), Qt::AlignLeft);
    }
    auto *clock = page->findChild<ClockBox *>(QStringLiteral("Edit1"));
    QVERIFY(clock);
    QCOMPARE(clock->font().pixelSize(), 11);
    QVERIFY(!page->findChild<QLabel *>(QStringLiteral("Label24")));

    run.show(PageId::Classmates);
    const char *visible[] = { "Panel2", "AdvGlowButton1", "AdvStringGrid1" };
    const char *hidden[] = { "Panel3", "Panel4", "Panel5", "AdvGlassButton1" };
    for (const char *name : visible)
        QVERIFY2(page->findChild<QWidget *>(QString::fromLatin1(name))->isVisible(), name);
    for (const char *name : hidden)
        QVERIFY2(!page->findChild<QWidget *>(QString::fromLatin1(name))->isVisible(), name);
}

void TestClassmatePage::fourQuestionsGiveClassmatesText()
{
    PageRun run;
    QVERIFY(run.workbook("long40.xls"));
    run.show(PageId::Surname);
    run.show(PageId::Classmates);
    ClassmatePage *page = run.classmates.get();
    ClassListGrid *g1 = grid(page, "AdvStringGrid1");
    QCOMPARE(g1->rowCount(), 40);

    // Question 1: rows 5, 2, 9 are numbered 1, 2, 3; a fourth pick is ignored.
    QVERIFY(!press(page, "AdvGlassButton1"));
    for (int row : { 5, 2, 9 })
        QVERIFY(pick(page, "AdvStringGrid1", row));
    QVERIFY(pick(page, "AdvStringGrid1", 7));
    QCOMPARE(marks(g1), marksWith(40, { { 5, "1" }, { 2, "2" }, { 9, "3" } }));
    QVERIFY(!press(page, "AdvStringGrid2"));
    QVERIFY(press(page, "AdvGlassButton1"));

    // Question 2: two picks, a reset through a marked row, "Ни кого", one new pick.
    ClassListGrid *g2 = grid(page, "AdvStringGrid2");
    QVERIFY(pick(page, "AdvStringGrid2", 0));
    QVERIFY(pick(page, "AdvStringGrid2", 1));
    QVERIFY(pick(page, "AdvStringGrid2", 0));
    QCOMPARE(marks(g2), marksWith(40, {}));
    QVERIFY(!press(page, "AdvGlassButton2"));
    QVERIFY(press(page, "AdvGlowButton2"));
    QVERIFY(pick(page, "AdvStringGrid2", 12));
    QCOMPARE(marks(g2), marksWith(40, { { 12, "1" } }));
    QVERIFY(press(page, "AdvGlassButton2"));

    // Question 3: nobody.
    QVERIFY(press(page, "AdvGlowButton3"));
    QVERIFY(press(page, "AdvGlassButton3"));

    // Question 4: picks below row 33, reached by scrolling.
    for (int row : { 38, 39, 20 })
        QVERIFY(pick(page, "AdvStringGrid4", row));

    // Question 1 can still be changed: reset it and pick once more.
    QVERIFY(pick(page, "AdvStringGrid1", 2));
    QVERIFY(pick(page, "AdvStringGrid1", 30));
    QCOMPARE(marks(g1), marksWith(40, { { 30, "1" } }));

    // Every panel stays revealed.
    for (const char *panel : { "Panel2", "Panel3", "Panel4", "Panel5" })
        QVERIFY(page->findChild<QWidget *>(QString::fromLatin1(panel))->isVisible());

    QVERIFY(press(page, "AdvGlassButton4"));
    const QByteArray blank(12, ' ');
    const QByteArray expected = pupil(30) + blank + blank // question 1
        + pupil(12) + blank + blank // question 2
        + blank + blank + blank // question 3
        + pupil(38) + pupil(39) + pupil(20); // question 4
    QCOMPARE(run.sheet.ClassmatesText, expected);
    QCOMPARE(run.sheet.ClassmatesText.size(), 144);
    QCOMPARE(run.pages.shown().last(), PageId::Completion);
    QVERIFY(run.messages.errors.isEmpty());
}

void TestClassmatePage::missingWorkbookGoesToCompletion()
{
    PageRun run;
    run.show(PageId::Classmates);
    QVERIFY(run.pages.shown().contains(PageId::Completion));
    QCOMPARE(run.pages.shown().last(), PageId::Completion);
    QCOMPARE(run.sheet.ClassmatesText, QByteArray(144, ' '));
    QVERIFY(run.messages.errors.isEmpty());
    QCOMPARE(grid(run.classmates.get(), "AdvStringGrid1")->rowCount(), 33);
}

void TestClassmatePage::repeatedActivationClearsPicksAndMarks()
{
    PageRun run;
    QVERIFY(run.workbook("plain.xls"));
    run.show(PageId::Classmates);
    ClassmatePage *page = run.classmates.get();
    for (int row : { 4, 0, 1 })
        QVERIFY(pick(page, "AdvStringGrid1", row));
    QVERIFY(press(page, "AdvGlassButton1"));
    QVERIFY(pick(page, "AdvStringGrid2", 3));

    // The pupil goes to another page and comes back.
    run.show(PageId::Completion);
    run.show(PageId::Classmates);
    for (const char *name : { "AdvStringGrid1", "AdvStringGrid2" })
        QCOMPARE(marks(grid(page, name)), marksWith(5, {}));
    // What was unlocked stays: question 2's panel and question 1's continue.
    QVERIFY(page->findChild<QWidget *>(QStringLiteral("Panel3"))->isVisible());
    QVERIFY(page->findChild<QWidget *>(QStringLiteral("AdvGlassButton1"))->isVisible());

    // New picks number from 1 and are all that is stored.
    QVERIFY(pick(page, "AdvStringGrid2", 2));
    QCOMPARE(marks(grid(page, "AdvStringGrid2")), marksWith(5, { { 2, "1" } }));
    QVERIFY(press(page, "AdvGlowButton2"));
    QVERIFY(press(page, "AdvGlassButton2"));
    QVERIFY(press(page, "AdvGlowButton3"));
    QVERIFY(press(page, "AdvGlassButton3"));
    QVERIFY(press(page, "AdvGlowButton4"));
    QVERIFY(press(page, "AdvGlassButton4"));
    const QByteArray blank(12, ' ');
    QCOMPARE(run.sheet.ClassmatesText, blank + blank + blank + name12("Сидоров") + QByteArray(12 * 8, ' '));
}

// A list that cannot be read costs the pupil nothing: one error box, then
// the run goes on as for a class without a list.
void TestClassmatePage::failingLoadPassesThePupilOn()
{
    PageRun run;
    QVERIFY(run.workbook("plain.xls"));
    run.show(PageId::Surname);
    QVERIFY(run.workbook("damaged.xls"));
    ClassmatePage *page = run.classmates.get();
    // While the box is open the pupil clicks another page and comes back.
    run.messages.onError = [&] {
        run.completion->noteActivated();
        page->noteActivated();
        QApplication::processEvents();
    };
    run.show(PageId::Classmates);
    QCOMPARE(run.messages.errors.size(), 1);
    QVERIFY(run.messages.errors.first().contains(QStringLiteral("9Б.xls")));
    QVERIFY(!page->isVisible());
    QCOMPARE(run.pages.shown().last(), PageId::Completion);
    QCOMPARE(run.sheet.ClassmatesText, QByteArray(144, ' '));
    QVERIFY(!run.pages.ClassListExists());
}

void TestClassmatePage::listAppearingLateStillShowsNames()
{
    // No surname page was passed: the workbook appeared after the coordinates page.
    PageRun run(PageRun::Classmates | PageRun::Completion);
    QVERIFY(run.workbook("gap.xls"));
    run.show(PageId::Classmates);
    for (const char *name : { "AdvStringGrid1", "AdvStringGrid2", "AdvStringGrid3", "AdvStringGrid4" })
        QCOMPARE(names(grid(run.classmates.get(), name)), QStringList({ "Андреев     ", "", "Белова      " }));
}

void TestClassmatePage::resetClearsMarksBeyondRow36()
{
    PageRun run;
    QVERIFY(run.workbook("long40.xls"));
    run.show(PageId::Surname);
    run.show(PageId::Classmates);
    ClassmatePage *page = run.classmates.get();
    ClassListGrid *g = grid(page, "AdvStringGrid1");
    QVERIFY(pick(page, "AdvStringGrid1", 38));
    QVERIFY(pick(page, "AdvStringGrid1", 0));
    QCOMPARE(marks(g), marksWith(40, { { 38, "1" }, { 0, "2" } }));
    QVERIFY(pick(page, "AdvStringGrid1", 0));
    QCOMPARE(marks(g), marksWith(40, {}));
    QVERIFY(pick(page, "AdvStringGrid1", 38));
    QCOMPARE(marks(g), marksWith(40, { { 38, "1" } }));
    QCOMPARE(page->choice().pick(0, 0), pupil(38));
}

void TestClassmatePage::closingHidesThePage()
{
    PageRun run;
    QVERIFY(run.workbook("plain.xls"));
    run.show(PageId::Classmates);
    QVERIFY(run.classmates->close());
    QVERIFY(!run.classmates->isVisible());
    QCOMPARE(run.ends, 0);
}

QTEST_MAIN(TestClassmatePage)
#include "tst_classmatepage.moc"
