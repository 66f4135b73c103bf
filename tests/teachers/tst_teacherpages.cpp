#include "ManualClock.h"
#include "PageDriver.h"
#include "TestMessages.h"
#include "TestSession.h"
#include "Text1251.h"
#include "codec/Cp1251.h"
#include "flow/AnswerSheet.h"
#include "flow/TestClock.h"
#include "teachers/pages/DemandingTeachersPage.h"
#include "teachers/pages/FavouriteTeachersPage.h"
#include "ui/ClockBox.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace
{

QByteArray code(int subject)
{
    return QByteArray::number(subject).leftJustified(12, ' ');
}

QByteArray codes(std::initializer_list<int> subjects)
{
    QByteArray out;
    for (int s : subjects)
        out += code(s);
    return out;
}

// Stands for a page that follows the teacher pages; showing it takes a minute.
class SlowPage : public PageBase
{
public:
    SlowPage(Session &session, PageId id, ManualClock &clock)
        : PageBase(session, id, QString(), QSize(100, 100), Frame::Dialog)
        , m_clock(clock)
    {
    }

protected:
    void pageShown() override { m_clock.advance(60'000); }

private:
    ManualClock &m_clock;
};

// One run's shared state with both teacher pages, created before the class is
// known, as at start-up.
struct Run : TestSession {
    std::unique_ptr<FavouriteTeachersPage> love;
    std::unique_ptr<DemandingTeachersPage> treb;

    Run()
        : TestSession(5'000'000)
    {
        love = std::make_unique<FavouriteTeachersPage>(session);
        treb = std::make_unique<DemandingTeachersPage>(session);
        pages.add(love.get());
        pages.add(treb.get());
    }

    PageBase *show(PageId id, const QByteArray &classNumber = "9")
    {
        sheet.ClassNumber = classNumber;
        pages.ShowPage(id);
        return pages.page(id);
    }
};

template <typename T> T *child(QWidget *page, const QString &name)
{
    T *widget = page->findChild<T *>(name);
    if (!widget)
        qFatal("%s has no control %s", qPrintable(page->objectName()), qPrintable(name));
    return widget;
}

QPushButton *button(QWidget *page, int n)
{
    return child<QPushButton>(page, QStringLiteral("Button%1").arg(n));
}

QLabel *label(QWidget *page, int n)
{
    return child<QLabel>(page, QStringLiteral("Label%1").arg(n));
}

void press(QWidget *page, std::initializer_list<int> buttons)
{
    for (int n : buttons)
        QVERIFY2(PageDriver::pressNumbered(page, n), qPrintable(QString::number(n)));
}

// Clicks continue, which may be hidden: a hidden continue must do nothing.
void pressContinue(QWidget *page)
{
    QTest::mouseClick(PageDriver::button(page, "Button100"), Qt::LeftButton);
}

QColor textColour(QLabel *l)
{
    return l->palette().color(QPalette::WindowText);
}

const QString Marked = QStringLiteral("Выделен");

} // namespace

class TestTeacherPages : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void textsFitTheirBoxes_data();
    void textsFitTheirBoxes();
    void marking_data();
    void marking();
    void classRulesOnShow_data();
    void classRulesOnShow();
    void favouriteContinue();
    void continueNeedsThreeMarks_data();
    void continueNeedsThreeMarks();
    void pagesAreIndependent();
    void totalSeconds_data();
    void totalSeconds();
    void totalSecondsTakenBeforeTheNextPage();
    void branchOnClassListFile();
    void closingEndsTheProgram_data();
    void closingEndsTheProgram();

private:
    QString m_oldDir;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestTeacherPages::init()
{
    // The class list file is looked for in the working directory.
    m_oldDir = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void TestTeacherPages::cleanup()
{
    QDir::setCurrent(m_oldDir);
    m_dir.reset();
}

void TestTeacherPages::layout_data()
{
    QTest::addColumn<PageId>("id");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QList<int>>("tops");
    QTest::addColumn<QRect>("counter");
    QTest::addColumn<QRect>("continueRect");
    QTest::addColumn<int>("namesWidth");

    QTest::newRow("favourite") << PageId::Favourite << QStringLiteral("Наиболее любимые преподаватели")
                               << QList<int> { 32, 89, 144, 208, 264, 320, 368, 419, 478, 530 }
                               << QRect(869, 705, 117, 24) << QRect(500, 696, 280, 40) << 375;
    QTest::newRow("demanding") << PageId::Demanding << QStringLiteral("Наиболее требовательные преподаватели")
                               << QList<int> { 32, 89, 145, 201, 257, 310, 361, 417, 472, 528 }
                               << QRect(869, 701, 117, 24) << QRect(492, 696, 280, 40) << 376;
}

void TestTeacherPages::layout()
{
    QFETCH(PageId, id);
    QFETCH(QString, title);
    QFETCH(QList<int>, tops);
    QFETCH(QRect, counter);
    QFETCH(QRect, continueRect);
    QFETCH(int, namesWidth);

    Run run;
    PageBase *page = run.pages.page(id);
    QCOMPARE(page->windowTitle(), title);
    QCOMPARE(page->size(), QSize(1024, 749));
    QCOMPARE(child<QWidget>(page, "Panel3")->geometry().width(), namesWidth);

    // Rows in screen order: button N, subject label N+1, mark label N+11 on one line.
    const QList<int> screenOrder { 1, 4, 5, 6, 7, 8, 9, 10, 2, 3 };
    const QStringList names { "АЛГЕБРА", "ФИЗИКА", "ХИМИЯ", "ИСТОРИЯ", "БИОЛОГИЯ", "ИНОСТРАННЫЙ ЯЗЫК", "ЛИТЕРАТУРА",
        "РУССКИЙ ЯЗЫК", "ГЕОГРАФИЯ", "ИНФОРМАТИКА" };
    for (int row = 0; row < 10; ++row) {
        const int n = screenOrder[row];
        QCOMPARE(button(page, n)->geometry(), QRect(192, tops[row], 105, 25));
        QCOMPARE(button(page, n)->parentWidget()->objectName(), QStringLiteral("Panel2"));
        QVERIFY(button(page, n)->text().isEmpty());
        QCOMPARE(label(page, n + 1)->text(), names[n - 1]);
        QCOMPARE(label(page, n + 1)->parentWidget()->objectName(), QStringLiteral("Panel3"));
        QCOMPARE(label(page, n + 11)->text(), Marked);
        QCOMPARE(label(page, n + 11)->parentWidget()->objectName(), QStringLiteral("Panel4"));
        QVERIFY(label(page, n + 11)->isHidden());
        QVERIFY(qAbs(label(page, n + 1)->y() - tops[row]) <= 4);
        QVERIFY(qAbs(label(page, n + 11)->y() - tops[row]) <= 4);
    }

    QLabel *counterLabel = label(page, 22);
    QCOMPARE(counterLabel->geometry(), counter);
    QCOMPARE(counterLabel->text(), QStringLiteral("Выделено 0"));
    QCOMPARE(textColour(counterLabel), QColor(Qt::black));
    QCOMPARE(counterLabel->palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(counterLabel->autoFillBackground());

    auto *cont = child<QPushButton>(page, "Button100");
    QCOMPARE(cont->geometry(), continueRect);
    QCOMPARE(cont->text(), QStringLiteral("ПРОДОЛЖИТЬ"));
    QVERIFY(cont->isHidden());

    QCOMPARE(label(page, 23)->text(), QStringLiteral("(Повторное нажатие отменяет выбор)"));
    QVERIFY(label(page, 1)->text().startsWith(QStringLiteral("Отметьте  3-ех наиболее ")));
    QCOMPARE(child<ClockBox>(page, "Edit1")->geometry(), QRect(8, 704, 45, 24));
    QCOMPARE(label(page, 24)->text(), QStringLiteral("Время теста"));
    QCOMPARE(label(page, 24)->geometry(), QRect(61, 705, 97, 20));
}

void TestTeacherPages::textsFitTheirBoxes_data()
{
    marking_data();
}

// Whatever face stands in for the page's own, no text is cut off.
void TestTeacherPages::textsFitTheirBoxes()
{
    QFETCH(PageId, id);
    Run run;
    PageBase *page = run.show(id, "5");
    press(page, { 1, 4, 5 });
    const QList<QLabel *> labels = page->findChildren<QLabel *>();
    QVERIFY(labels.size() >= 24);
    for (QLabel *l : labels) {
        const QFontMetrics metrics(l->font());
        for (const QString &line : l->text().split(QLatin1Char('\n')))
            QVERIFY2(metrics.horizontalAdvance(line) <= l->width(), qPrintable(l->objectName() + ": " + line));
        QVERIFY2(l->parentWidget()->rect().contains(l->geometry()), qPrintable(l->objectName()));
    }
}

void TestTeacherPages::marking_data()
{
    QTest::addColumn<PageId>("id");
    QTest::newRow("favourite") << PageId::Favourite;
    QTest::newRow("demanding") << PageId::Demanding;
}

void TestTeacherPages::marking()
{
    QFETCH(PageId, id);
    Run run;
    PageBase *page = run.show(id);
    QLabel *counter = label(page, 22);
    auto *cont = child<QPushButton>(page, "Button100");

    press(page, { 4 });
    QCOMPARE(counter->text(), QStringLiteral("Выделено 1"));
    QCOMPARE(button(page, 4)->text(), Marked);
    QVERIFY(!label(page, 15)->isHidden());

    press(page, { 5, 9 });
    QCOMPARE(counter->text(), QStringLiteral("Выделено 3"));
    QCOMPARE(textColour(counter), QColor(0xFF, 0x00, 0x00));
    QVERIFY(cont->isVisible());
    for (int n : { 4, 5, 9 })
        QVERIFY(!label(page, n + 11)->isHidden());

    // A fourth subject is refused without a word.
    press(page, { 6 });
    QVERIFY(button(page, 6)->text().isEmpty());
    QVERIFY(label(page, 17)->isHidden());
    QCOMPARE(counter->text(), QStringLiteral("Выделено 3"));
    QVERIFY(run.messages.messages.isEmpty() && run.messages.errors.isEmpty() && run.messages.flashes.isEmpty());

    // Pressing a marked one again takes the mark away.
    press(page, { 5 });
    QVERIFY(button(page, 5)->text().isEmpty());
    QVERIFY(label(page, 16)->isHidden());
    QCOMPARE(counter->text(), QStringLiteral("Выделено 2"));
    QCOMPARE(textColour(counter), QColor(Qt::black));
    QVERIFY(cont->isHidden());

    press(page, { 6 });
    QCOMPARE(button(page, 6)->text(), Marked);
    QVERIFY(cont->isVisible());
    QCOMPARE(static_cast<TeacherPage *>(page)->choice().segment(), codes({ 4, 9, 6 }));
}

void TestTeacherPages::classRulesOnShow_data()
{
    QTest::addColumn<PageId>("id");
    QTest::addColumn<QByteArray>("classNumber");
    QTest::addColumn<QString>("topName");
    QTest::addColumn<QList<int>>("hidden");

    for (PageId id : { PageId::Favourite, PageId::Demanding }) {
        const char *page = id == PageId::Favourite ? "favourite" : "demanding";
        QTest::addRow("%s 5", page) << id << QByteArray("5") << QStringLiteral("МАТЕМАТИКА") << QList<int> { 2, 3 };
        QTest::addRow("%s 6", page) << id << QByteArray("6") << QStringLiteral("МАТЕМАТИКА") << QList<int> { 2, 3 };
        QTest::addRow("%s 7", page) << id << QByteArray("7") << QStringLiteral("АЛГЕБРА") << QList<int> { 3 };
        QTest::addRow("%s 8", page) << id << QByteArray("8") << QStringLiteral("АЛГЕБРА") << QList<int> {};
        QTest::addRow("%s 11", page) << id << QByteArray("11") << QStringLiteral("АЛГЕБРА") << QList<int> {};
    }
}

void TestTeacherPages::classRulesOnShow()
{
    QFETCH(PageId, id);
    QFETCH(QByteArray, classNumber);
    QFETCH(QString, topName);
    QFETCH(QList<int>, hidden);

    Run run;
    PageBase *page = run.show(id, classNumber);
    QCOMPARE(label(page, 2)->text(), topName);
    for (int n = 1; n <= 10; ++n) {
        QCOMPARE(button(page, n)->isVisible(), !hidden.contains(n));
        QCOMPARE(label(page, n + 1)->isVisible(), !hidden.contains(n));
    }

    // A hidden row takes no mark even when its button is triggered directly.
    for (int n : hidden) {
        button(page, n)->click();
        QVERIFY(button(page, n)->text().isEmpty());
        QVERIFY(label(page, n + 11)->isHidden());
    }
    QCOMPARE(label(page, 22)->text(), QStringLiteral("Выделено 0"));
}

void TestTeacherPages::favouriteContinue()
{
    Run run;
    PageBase *page = run.show(PageId::Favourite);
    press(page, { 4, 5, 9 });
    pressContinue(page);
    QCOMPARE(run.sheet.FavouriteText, codes({ 4, 5, 9 }));
    QCOMPARE(run.pages.shown().last(), PageId::Demanding);
    QVERIFY(page->isVisible());

    // Again, after changing the last mark: rebuilt, never longer.
    press(page, { 9, 10 });
    pressContinue(page);
    QCOMPARE(run.sheet.FavouriteText, QByteArray("4           5           10          "));
    QCOMPARE(run.pages.shown(), (QList<PageId> { PageId::Favourite, PageId::Demanding, PageId::Demanding }));
    QVERIFY(run.sheet.DemandingText.isEmpty());
}

void TestTeacherPages::continueNeedsThreeMarks_data()
{
    marking_data();
}

void TestTeacherPages::continueNeedsThreeMarks()
{
    QFETCH(PageId, id);
    Run run;
    PageBase *page = run.show(id);
    press(page, { 1, 2 });
    child<QPushButton>(page, "Button100")->click();
    QVERIFY(run.sheet.FavouriteText.isEmpty());
    QVERIFY(run.sheet.DemandingText.isEmpty());
    QCOMPARE(run.sheet.TotalSeconds, 0);
    QCOMPARE(run.pages.shown(), QList<PageId> { id });
}

void TestTeacherPages::pagesAreIndependent()
{
    Run run;
    run.sheet.TestStart = run.clock.localNowMs();
    PageBase *love = run.show(PageId::Favourite);
    press(love, { 1, 2, 3 });
    pressContinue(love);

    PageBase *treb = run.pages.page(PageId::Demanding);
    QVERIFY(treb->isVisible());
    QCOMPARE(label(treb, 22)->text(), QStringLiteral("Выделено 0"));
    QVERIFY(button(treb, 1)->text().isEmpty());
    QVERIFY(child<QPushButton>(treb, "Button100")->isHidden());

    // The same subject may be chosen on both pages; marks on one leave the other alone.
    press(treb, { 10, 1, 8 });
    QCOMPARE(label(love, 22)->text(), QStringLiteral("Выделено 3"));
    QVERIFY(button(love, 10)->text().isEmpty());
    pressContinue(treb);

    QCOMPARE(run.sheet.FavouriteText, codes({ 1, 2, 3 }));
    QCOMPARE(run.sheet.DemandingText, codes({ 10, 1, 8 }));
    QCOMPARE(run.sheet.FavouriteText + run.sheet.DemandingText,
        QByteArray("1           2           3           10          1           8           "));

    // Marks changed on the favourite page count only when its continue is pressed again.
    press(love, { 2 });
    pressContinue(treb);
    QCOMPARE(run.sheet.FavouriteText, codes({ 1, 2, 3 }));
}

void TestTeacherPages::totalSeconds_data()
{
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("tenSecondsLater");
    QTest::newRow("0.4 s") << qint64(400) << 0 << 10;
    QTest::newRow("2.5 s, tie to even") << qint64(2500) << 2 << 12;
    QTest::newRow("3.5 s, tie to even") << qint64(3500) << 4 << 14;
    QTest::newRow("16 min 40 s") << qint64(1'000'000) << 1000 << 1010;
    QTest::newRow("clock set back") << qint64(-7'200) << -7 << 3;
}

void TestTeacherPages::totalSeconds()
{
    QFETCH(qint64, elapsedMs);
    QFETCH(int, seconds);
    QFETCH(int, tenSecondsLater);
    Run run;
    run.sheet.TestStart = run.clock.localNowMs();
    PageBase *page = run.show(PageId::Demanding);
    press(page, { 1, 4, 5 });
    run.clock.advance(elapsedMs);
    pressContinue(page);
    QCOMPARE(run.sheet.TotalSeconds, seconds);

    // Pressed again later: measured anew.
    run.clock.advance(10'000);
    pressContinue(page);
    QCOMPARE(run.sheet.TotalSeconds, tenSecondsLater);
}

void TestTeacherPages::totalSecondsTakenBeforeTheNextPage()
{
    Run run;
    SlowPage completion(run.session, PageId::Completion, run.clock);
    run.pages.add(&completion);
    run.sheet.TestStart = run.clock.localNowMs();
    PageBase *page = run.show(PageId::Demanding);
    press(page, { 1, 4, 5 });
    run.clock.advance(300'000);
    pressContinue(page);
    QCOMPARE(run.pages.shown().last(), PageId::Completion);
    QCOMPARE(run.sheet.TotalSeconds, 300);
    QCOMPARE(run.clock.localNowMs() - *run.sheet.TestStart, qint64(360'000));
}

void TestTeacherPages::branchOnClassListFile()
{
    Run run;
    run.sheet.StreamLetter = cp("Б");
    run.sheet.ClassListFile = "stale.xls";
    PageBase *page = run.show(PageId::Demanding, "9");
    press(page, { 1, 4, 5 });

    pressContinue(page);
    QCOMPARE(run.sheet.ClassListFile, QByteArray("9\xC1.xls"));
    QCOMPARE(run.pages.shown().last(), PageId::Completion);

    const QString onDisk = Cp1251::fileName(run.sheet.ClassListFile);
    QCOMPARE(onDisk, QStringLiteral("9Б.xls"));
    QFile file(onDisk);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    pressContinue(page);
    QCOMPARE(run.pages.shown().last(), PageId::Classmates);

    QVERIFY(QFile::remove(onDisk));
    pressContinue(page);
    QCOMPARE(run.pages.shown().last(), PageId::Completion);

    // A workbook of another stream does not count.
    QVERIFY(QFile(QStringLiteral("9А.xls")).open(QIODevice::WriteOnly));
    pressContinue(page);
    QCOMPARE(run.pages.shown().last(), PageId::Completion);

    // "Другое" leaves no letter: the name is 9.xls.
    run.sheet.StreamLetter.clear();
    QVERIFY(QFile(QStringLiteral("9.xls")).open(QIODevice::WriteOnly));
    pressContinue(page);
    QCOMPARE(run.sheet.ClassListFile, QByteArray("9.xls"));
    QCOMPARE(run.pages.shown().last(), PageId::Classmates);
    QCOMPARE(run.sheet.DemandingText, codes({ 1, 4, 5 }));
}

void TestTeacherPages::closingEndsTheProgram_data()
{
    marking_data();
}

void TestTeacherPages::closingEndsTheProgram()
{
    QFETCH(PageId, id);
    Run run;
    PageBase *page = run.show(id);
    press(page, { 1, 4, 5 });
    page->close();
    QCOMPARE(run.ends, 1);
    QVERIFY(run.sheet.FavouriteText.isEmpty());
    QVERIFY(run.sheet.DemandingText.isEmpty());
}

QTEST_MAIN(TestTeacherPages)
#include "tst_teacherpages.moc"
