// On a screen too small for the pages as they are, every page is shrunk by
// the factor chosen for that screen: each lies within the screen, its frame
// included, every button the pupil presses is on the screen, and a whole run
// with a class list stores the same record as at the pages' own size. Where
// the pages fit, nothing moves. The screen is the offscreen platform's, sized
// by tests/data/screens/<name>.json; the name is the first argument
// (1024x768 by default). Given "-platform xcb" after it, the test runs on the
// X screen of DISPLAY instead, which must have the named size.
#include "ManualClock.h"
#include "ScriptedRun.h"
#include "TestMessages.h"
#include "Text1251.h"
#include "app/Questionnaire.h"
#include "app/ScreenScale.h"
#include "classlist/pages/ClassListGrid.h"
#include "flow/TestClock.h"
#include "ui/PageBase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>
#include <vector>

namespace
{
// The factor each screen gets: the classmate choice page, 1134 × 815 with a
// frame, decides on the small ones.
const std::map<QByteArray, double> FactorOfScreen {
    { "1024x768", 0.89 },
    { "1366x768", 0.89 },
    { "1280x1024", 1.0 },
};

// The first answer button of each row on the subject pages of class 9, in
// screen order, and their continue buttons.
struct SubjectPage {
    PageId id;
    std::vector<int> firstButtons;
    int column;
    const char *continueButton;
};
const SubjectPage SubjectPages[] = {
    { PageId::Grades, { 1, 16, 21, 26, 31, 36, 41, 46, 6, 11 }, 2, "Button51" },
    { PageId::Homework, { 1, 22, 29, 36, 43, 50, 57, 64, 8, 15 }, 3, "Button100" },
    { PageId::Distraction, { 1, 19, 25, 31, 37, 43, 49, 55, 7, 13 }, 1, "Button100" },
    { PageId::Interest, { 1, 28, 37, 46, 55, 64, 73, 82, 10, 19 }, 4, "Button100" },
    { PageId::Extra, { 1, 10, 19, 28, 37 }, 6, "Button100" },
};
} // namespace

class TestPagesFit : public QObject
{
    Q_OBJECT
public:
    explicit TestPagesFit(const QByteArray &screen)
        : m_screen(screen)
    {
    }

private:
    QByteArray m_screen;
    double m_factor = 0;
    ManualClock m_clock { 1'750'000'000'000 };
    TestMessages m_messages;
    std::unique_ptr<Questionnaire> m_run;
    // Whether the pages of the run are fitted to the screen.
    bool m_fitted = false;

    QRect screen() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
    PageBase *page(PageId id) { return m_run->flow().page(id); }

    void start(double factor)
    {
        m_messages = TestMessages();
        m_fitted = factor == m_factor;
        m_run = std::make_unique<Questionnaire>(m_clock, m_messages, [] {});
        ScreenScale::fitPages(m_run->flow(), factor);
        m_run->start();
    }

    void press(PageId id, const QString &name)
    {
        PageBase *p = page(id);
        auto *b = p->findChild<QPushButton *>(name);
        QVERIFY2(b && p->isVisible() && b->isVisible() && b->isEnabled(), qPrintable(name));
        // The reference run at the pages' own size need not fit the screen.
        const QRect onScreen(b->mapToGlobal(QPoint(0, 0)), b->size());
        if (m_fitted)
            QVERIFY2(screen().contains(onScreen),
                qPrintable(p->windowTitle() + QLatin1Char(' ') + name + QStringLiteral(" at ")
                    + QString::fromLatin1(QTest::toString(onScreen))));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void press(PageId id, const char *name) { press(id, QString::fromLatin1(name)); }

    void pickName(PageId id, const char *grid, int row)
    {
        auto *g = page(id)->findChild<ClassListGrid *>(QString::fromLatin1(grid));
        QVERIFY2(g && g->isVisible(), grid);
        const QModelIndex index = g->model()->index(row, 0);
        g->scrollTo(index);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(index).center());
    }

    // A whole run of a pupil of class 9 Б with a class list; returns the results file.
    QByteArray wholeRun(double factor)
    {
        QTemporaryDir dir;
        QDir::setCurrent(dir.path());
        QFile::copy(QStringLiteral(ANKETA_TEST_DATA "/classlist/plain.xls"), QStringLiteral("9Б.xls"));
        start(factor);
        // The pages before the class coordinates (the intro) as the scripted pupil passes them.
        ScriptedRun::playPages(
            m_run->flow(), ScriptedRun::Script,
            [this](PageBase *p, const ScriptedRun::Step &step) { press(p->id(), step.control); },
            [](PageBase *front) { return front && front->id() == PageId::Coordinates; });
        for (const char *b : { "Button9", "Button13", "Button21", "AdvGlassButton1" })
            press(PageId::Coordinates, b);
        QApplication::processEvents();
        pickName(PageId::Surname, "AdvStringGrid1", 1);
        press(PageId::Surname, "AdvGlassButton1");
        for (const SubjectPage &s : SubjectPages) {
            for (int first : s.firstButtons)
                press(s.id, QStringLiteral("Button%1").arg(first + s.column));
            press(s.id, s.continueButton);
        }
        for (int b : { 4, 5, 9 })
            press(PageId::Favourite, QStringLiteral("Button%1").arg(b));
        press(PageId::Favourite, "Button100");
        for (int b : { 10, 1, 8 })
            press(PageId::Demanding, QStringLiteral("Button%1").arg(b));
        press(PageId::Demanding, "Button100");
        QApplication::processEvents();
        const PageId q = PageId::Classmates;
        for (int row : { 2, 0, 4 })
            pickName(q, "AdvStringGrid1", row);
        press(q, "AdvGlassButton1");
        for (int row : { 1, 3, 0 })
            pickName(q, "AdvStringGrid2", row);
        press(q, "AdvGlassButton2");
        for (int row : { 3, 4 })
            pickName(q, "AdvStringGrid3", row);
        press(q, "AdvGlowButton3");
        press(q, "AdvGlassButton3");
        for (int row : { 4, 3, 2 })
            pickName(q, "AdvStringGrid4", row);
        press(q, "AdvGlassButton4");
        QApplication::processEvents();
        press(PageId::Completion, "AdvGlassButton1");
        m_run.reset();
        QFile results(QStringLiteral("920.14c"));
        const QByteArray stored = results.open(QIODevice::ReadOnly) ? results.readAll() : QByteArray();
        QDir::setCurrent(QDir::tempPath());
        return stored;
    }

private slots:
    void initTestCase()
    {
        QTemporaryDir dir;
        QDir::setCurrent(dir.path());
        Questionnaire run(m_clock, m_messages, [] {});
        const ScreenScale::Result chosen = ScreenScale::choose(std::nullopt, run.flow());
        QDir::setCurrent(QDir::tempPath());
        QVERIFY2(chosen.refusal.isEmpty(), qPrintable(chosen.refusal));
        m_factor = chosen.factor;
    }

    void factorIsChosenForTheScreen()
    {
        QVERIFY2(FactorOfScreen.count(m_screen), m_screen.constData());
        QCOMPARE(m_factor, FactorOfScreen.at(m_screen));
    }

    void everyPageLiesWithinTheScreen()
    {
        QTemporaryDir dir;
        QDir::setCurrent(dir.path());
        m_run = std::make_unique<Questionnaire>(m_clock, m_messages, [] {});
        std::vector<QPoint> centred;
        for (const PageBase *p : m_run->flow().pages())
            centred.push_back(p->pos());
        ScreenScale::fitPages(m_run->flow(), m_factor);

        for (qsizetype i = 0; i < m_run->flow().pages().size(); ++i) {
            PageBase *p = m_run->flow().pages()[i];
            p->show();
            // The window system reports the frame once it has framed the window.
            if (!p->windowFlags().testFlag(Qt::FramelessWindowHint))
                QVERIFY(QTest::qWaitFor([p] { return p->frameGeometry() != p->geometry(); }));
            const QString where = p->windowTitle() + QStringLiteral(": frame ")
                + QString::fromLatin1(QTest::toString(p->frameGeometry())) + QStringLiteral(" on ")
                + QString::fromLatin1(QTest::toString(screen()));
            QVERIFY2(screen().contains(p->frameGeometry()), qPrintable(where));
            if (m_factor == 1.0)
                QCOMPARE(p->pos(), centred[size_t(i)]);
            p->hide();
        }
        m_run.reset();
        QDir::setCurrent(QDir::tempPath());
    }

    // The class list grids keep the share of each column: the marks column
    // is shrunk like the rest, and the names keep their share of the width.
    void gridColumnsAreShrunkAlike()
    {
        QTemporaryDir dir;
        QDir::setCurrent(dir.path());
        Questionnaire own(m_clock, m_messages, [] {});
        Questionnaire fitted(m_clock, m_messages, [] {});
        ScreenScale::fitPages(fitted.flow(), m_factor);
        int grids = 0;
        for (qsizetype i = 0; i < own.flow().pages().size(); ++i) {
            PageBase *ownPage = own.flow().pages()[i];
            PageBase *fittedPage = fitted.flow().pages()[i];
            const QList<ClassListGrid *> before = ownPage->findChildren<ClassListGrid *>();
            const QList<ClassListGrid *> after = fittedPage->findChildren<ClassListGrid *>();
            QCOMPARE(after.size(), before.size());
            // Shown, so that the names column has stretched to its width.
            ownPage->show();
            fittedPage->show();
            for (qsizetype g = 0; g < before.size(); ++g, ++grids) {
                const QString where = before[g]->window()->windowTitle() + QLatin1Char(' ') + before[g]->objectName();
                // The frame is not shrunk; no scroll bar appears that was not there.
                QVERIFY2(after[g]->columnWidth(0) >= before[g]->columnWidth(0) * m_factor - 2,
                    qPrintable(where
                        + QStringLiteral(": names %1 of %2")
                              .arg(after[g]->columnWidth(0))
                              .arg(before[g]->columnWidth(0))));
                QVERIFY2(qAbs(after[g]->columnWidth(1) - before[g]->columnWidth(1) * m_factor) <= 1,
                    qPrintable(where
                        + QStringLiteral(": marks %1 of %2")
                              .arg(after[g]->columnWidth(1))
                              .arg(before[g]->columnWidth(1))));
            }
            ownPage->hide();
            fittedPage->hide();
        }
        QCOMPARE(grids, 5);
        QDir::setCurrent(QDir::tempPath());
    }

    void wholeRunStoresTheSameRecord()
    {
        const QByteArray full = wholeRun(1.0);
        // Picked from the list: Петрова, the second name of the workbook.
        QVERIFY2(full.startsWith("1\r\n" + cp(QStringLiteral("Петрова     "))), full.left(20).constData());
        QCOMPARE(wholeRun(m_factor), full);
    }
};

int main(int argc, char **argv)
{
    std::vector<char *> args { argv[0] };
    QByteArray screen = "1024x768";
    int first = 1;
    if (argc > 1 && argv[1][0] != '-') {
        screen = argv[1];
        first = 2;
    }
    QByteArray platform = "-platform";
    QByteArray config = "offscreen:configfile=" ANKETA_TEST_DATA "/screens/" + screen + ".json";
    args.push_back(platform.data());
    args.push_back(config.data());
    for (int i = first; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    int count = int(args.size()) - 1;

    QApplication app(count, args.data());
    TestPagesFit test(screen);
    return QTest::qExec(&test, count, args.data());
}

#include "tst_pagesfit.moc"
