#include "PageRun.h"

#include "ui/ClockBox.h"
#include "ui/widgets/GlowLabel.h"
#include "ui/widgets/GradientPanel.h"

#include <QScrollBar>

class TestSurnamePage : public QObject
{
    Q_OBJECT
private slots:
    void layout();
    void pickSetsSurnameEverywhere();
    void emptyRowPick();
    void fortyRowList();
    void missingWorkbookGoesToGrades();
    void failingLoadPassesThePupilOn_data();
    void failingLoadPassesThePupilOn();
    void repeatedActivationKeepsThePick();
    void closingHidesThePage();
};

void TestSurnamePage::layout()
{
    PageRun run(PageRun::Surname);
    SurnamePage *page = run.surname.get();
    QCOMPARE(page->windowTitle(), QStringLiteral("Form_FamFile"));
    QCOMPARE(page->size(), QSize(1023, 738));
    QCOMPARE(page->id(), PageId::Surname);

    auto *shader = page->findChild<GradientPanel *>(QStringLiteral("Shader1"));
    QVERIFY(shader);
    QCOMPARE(shader->geometry(), QRect(0, 1, 1022, 735));
    auto *label = page->findChild<GlowLabel *>(QStringLiteral("sLabelFX3"));
    QVERIFY(label);
    QCOMPARE(label->geometry(), QRect(177, 16, 601, 92));
    QCOMPARE(
        label->text(), QStringLiteral("  Выделите свою фамилию в таблице, \nотметив свое участие в исследованиях."));
    auto *box = page->findChild<QLineEdit *>(QStringLiteral("Edit1"));
    QVERIFY(box);
    QCOMPARE(box->geometry(), QRect(344, 224, 225, 35));
    QVERIFY(!box->isEnabled());
    QVERIFY(box->text().isEmpty());
    ClassListGrid *g = grid(page, "AdvStringGrid1");
    QVERIFY(g);
    QCOMPARE(g->geometry(), QRect(825, 32, 154, 665));
    QCOMPARE(g->rowCount(), 33);
    QCOMPARE(g->columnWidth(1), 1);
    QCOMPARE(g->alignment(0), Qt::AlignHCenter);
    QCOMPARE(g->alignment(1), Qt::AlignHCenter);
    auto *next = page->findChild<QPushButton *>(QStringLiteral("AdvGlassButton1"));
    QVERIFY(next);
    QCOMPARE(next->geometry(), QRect(316, 628, 280, 37));
    QCOMPARE(next->text(), QStringLiteral("Продолжить"));
    QVERIFY(next->isHidden());
    // No clock on this page.
    QVERIFY(page->findChildren<ClockBox *>().isEmpty());
}

void TestSurnamePage::pickSetsSurnameEverywhere()
{
    PageRun run;
    QVERIFY(run.workbook("plain.xls"));
    run.show(PageId::Surname);
    SurnamePage *page = run.surname.get();
    QVERIFY(run.sheet.SurnameFromList);
    QVERIFY(run.messages.errors.isEmpty());
    ClassListGrid *g = grid(page, "AdvStringGrid1");
    QCOMPARE(names(g), QStringList({ "Иванов      ", "Петрова     ", "Сидоров     ", "Кузнецова   ", "Смирнов     " }));
    // The classmate grids got the names in the rows they have.
    const ClassListCells &q4 = run.classList.classmates.cells(3);
    QCOMPARE(q4.rowCount(), 33);
    QCOMPARE(q4.names.at(4), cp("Смирнов     "));
    QVERIFY(q4.names.at(5).isEmpty());

    QVERIFY(!press(page, "AdvGlassButton1"));
    QVERIFY(pick(page, "AdvStringGrid1", 1));
    auto *box = page->findChild<QLineEdit *>(QStringLiteral("Edit1"));
    QCOMPARE(box->text(), QStringLiteral("Петрова     "));
    QCOMPARE(run.classList.pickedSurname, cp("Петрова     "));
    QCOMPARE(run.sheet.Surname, cp("Петрова     "));

    // A later pick replaces the earlier one.
    QVERIFY(pick(page, "AdvStringGrid1", 3));
    QCOMPARE(box->text(), QStringLiteral("Кузнецова   "));
    QCOMPARE(run.classList.pickedSurname, cp("Кузнецова   "));
    QCOMPARE(run.sheet.Surname, cp("Кузнецова   "));

    QVERIFY(press(page, "AdvGlassButton1"));
    QCOMPARE(run.pages.shown().last(), PageId::Grades);
    // The page stays open beneath the next one.
    QVERIFY(page->isVisible());
}

void TestSurnamePage::emptyRowPick()
{
    PageRun run(PageRun::Surname | PageRun::Completion);
    QVERIFY(run.workbook("gap.xls"));
    run.show(PageId::Surname);
    SurnamePage *page = run.surname.get();
    QCOMPARE(names(grid(page, "AdvStringGrid1")), QStringList({ "Андреев     ", "", "Белова      " }));
    QVERIFY(pick(page, "AdvStringGrid1", 0));
    QCOMPARE(run.sheet.Surname, cp("Андреев     "));
    QVERIFY(pick(page, "AdvStringGrid1", 1));
    QVERIFY(page->findChild<QLineEdit *>(QStringLiteral("Edit1"))->text().isEmpty());
    QVERIFY(run.classList.pickedSurname.isEmpty());
    QVERIFY(run.sheet.Surname.isEmpty());
    QVERIFY(press(page, "AdvGlassButton1"));
}

void TestSurnamePage::fortyRowList()
{
    PageRun run;
    QVERIFY(run.workbook("long40.xls"));
    run.show(PageId::Surname);
    ClassListGrid *g = grid(run.surname.get(), "AdvStringGrid1");
    QCOMPARE(g->rowCount(), 40);
    QCOMPARE(g->name(39), QStringLiteral("Ученик40    "));
    QVERIFY(g->verticalScrollBar()->isVisible());
    QVERIFY(pick(run.surname.get(), "AdvStringGrid1", 39));
    QCOMPARE(run.sheet.Surname, cp("Ученик40    "));

    // The classmate grids hold 33 rows until their own page loads all 40.
    for (int q = 0; q < ClassmateChoice::Questions; ++q) {
        const ClassListCells &c = run.classList.classmates.cells(q);
        QCOMPARE(c.rowCount(), 33);
        QCOMPARE(c.names.at(32), cp("Ученик33    "));
    }
    run.show(PageId::Classmates);
    for (const char *name : { "AdvStringGrid1", "AdvStringGrid2", "AdvStringGrid3", "AdvStringGrid4" }) {
        ClassListGrid *c = grid(run.classmates.get(), name);
        QCOMPARE(c->rowCount(), 40);
        QCOMPARE(c->name(39), QStringLiteral("Ученик40    "));
    }
}

void TestSurnamePage::missingWorkbookGoesToGrades()
{
    PageRun run;
    run.show(PageId::Surname);
    QCOMPARE(run.pages.shown().first(), PageId::Surname);
    QCOMPARE(run.pages.shown().last(), PageId::Grades);
    QVERIFY(!run.sheet.SurnameFromList);
    QVERIFY(run.messages.errors.isEmpty());
    QCOMPARE(grid(run.surname.get(), "AdvStringGrid1")->rowCount(), 33);
}

void TestSurnamePage::failingLoadPassesThePupilOn_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("not a workbook") << "not_a_workbook.xls";
    QTest::newRow("damaged") << "damaged.xls";
}

// A list that cannot be read costs the pupil nothing: one error box, then
// the run goes on as for a class without a list, the surname typed at the end.
void TestSurnamePage::failingLoadPassesThePupilOn()
{
    QFETCH(QString, fixture);
    PageRun run;
    QVERIFY(run.workbook(fixture.toLatin1().constData()));
    SurnamePage *page = run.surname.get();
    // While the box is open the pupil clicks another page and comes back.
    run.messages.onError = [&] {
        run.completion->noteActivated();
        page->noteActivated();
        QApplication::processEvents();
    };
    run.show(PageId::Surname);
    QCOMPARE(run.messages.errors.size(), 1);
    QVERIFY(run.messages.errors.first().contains(QStringLiteral("9Б.xls")));
    QVERIFY(!run.sheet.SurnameFromList);
    QVERIFY(!page->isVisible());
    QCOMPARE(run.pages.shown().last(), PageId::Grades);
    // Later branches treat the class as one without a list.
    QVERIFY(!run.pages.ClassListExists());
    QCOMPARE(run.messages.errors.size(), 1);
}

void TestSurnamePage::repeatedActivationKeepsThePick()
{
    PageRun run;
    QVERIFY(run.workbook("plain.xls"));
    run.show(PageId::Surname);
    SurnamePage *page = run.surname.get();
    QVERIFY(pick(page, "AdvStringGrid1", 2));

    // The workbook changes; coming back to the page reads it again and keeps the pick.
    QVERIFY(run.workbook("long40.xls"));
    run.show(PageId::Completion);
    run.show(PageId::Surname);
    QCOMPARE(grid(page, "AdvStringGrid1")->rowCount(), 40);
    QCOMPARE(page->findChild<QLineEdit *>(QStringLiteral("Edit1"))->text(), QStringLiteral("Сидоров     "));
    QCOMPARE(run.sheet.Surname, cp("Сидоров     "));
    QVERIFY(page->findChild<QPushButton *>(QStringLiteral("AdvGlassButton1"))->isVisible());
    QVERIFY(run.messages.errors.isEmpty());
}

void TestSurnamePage::closingHidesThePage()
{
    PageRun run;
    QVERIFY(run.workbook("plain.xls"));
    run.show(PageId::Surname);
    QVERIFY(run.surname->close());
    QVERIFY(!run.surname->isVisible());
    QCOMPARE(run.ends, 0);
    // Shown again, the page is activated and loads again, even when no other
    // page had the focus in between.
    QVERIFY(run.workbook("gap.xls"));
    run.show(PageId::Surname);
    QVERIFY(run.surname->isVisible());
    QCOMPARE(grid(run.surname.get(), "AdvStringGrid1")->rowCount(), 3);
}

QTEST_MAIN(TestSurnamePage)
#include "tst_surnamepage.moc"
