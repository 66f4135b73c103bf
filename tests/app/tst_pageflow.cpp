// The page flow: close rules, modal showings, the end, and which activations
// the window system reports run a page's activation.
#include "StandInPage.h"
#include "TestSession.h"
#include "Text1251.h"
#include "codec/Cp1251.h"
#include "flow/AnswerSheet.h"
#include "flow/TestClock.h"
#include "ui/Messages.h"
#include "ui/PageBase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace
{

using Fixture = TestSession;

// The window system activates the page's window (the pupil clicked it, or a
// late report comes in) and Qt delivers the spontaneous WindowActivate; the
// offscreen platform does so.
void windowActivates(PageBase &page)
{
    page.activateWindow();
    QApplication::processEvents();
}

} // namespace

class TestPageFlow : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void init() { enterEmptyFolder(m_dir); }

    void closeRules()
    {
        Fixture f;
        StandIn ends(f.session, PageId::Grades);
        StandIn hides(f.session, PageId::Surname);
        f.pages.add(&ends);
        f.pages.add(&hides);
        f.pages.ShowPage(PageId::Surname);
        hides.close();
        QVERIFY(!hides.isVisible());
        QCOMPARE(f.ends, 0);

        f.pages.ShowPage(PageId::Grades);
        f.pages.ShowPageModal(PageId::Surname);
        QVERIFY(!ends.isEnabled());
        ends.close(); // unusable under the modal page: it cannot be closed either
        QVERIFY(ends.isVisible());
        QCOMPARE(f.ends, 0);

        ends.setEnabled(true);
        ends.close();
        QCOMPARE(f.ends, 1);
        f.pages.RequestEnd();
        QCOMPARE(f.ends, 1); // asking twice is harmless
    }

    // The window system's own activation events, not direct reports: which
    // of them run the page's activation.
    void windowSystemActivation()
    {
        Fixture f;
        StandIn intro(f.session, PageId::Intro);
        StandIn coordinates(f.session, PageId::Coordinates);
        f.pages.add(&intro);
        f.pages.add(&coordinates);

        // First showing: once, although the window system reports it as well.
        f.pages.ShowPage(PageId::Intro);
        QApplication::processEvents();
        QVERIFY(intro.isActiveWindow());
        QCOMPARE(intro.activations, 1);

        // The intro page hands over; its own late report of the click that
        // did so is ignored, and the next page is activated once.
        f.pages.ShowPage(PageId::Coordinates);
        QApplication::processEvents();
        QCOMPARE(coordinates.activations, 1);
        windowActivates(intro);
        QVERIFY(intro.isActiveWindow());
        QCOMPARE(intro.activations, 1);
        // The next page's own report after that: it kept the focus all along.
        windowActivates(coordinates);
        QCOMPARE(coordinates.activations, 1);

        // The focus comes from another page: each time.
        windowActivates(intro);
        QCOMPARE(intro.activations, 2);
        windowActivates(coordinates);
        QCOMPARE(coordinates.activations, 2);
        windowActivates(intro);
        QCOMPARE(intro.activations, 3);

        // A message box over the page closes and the focus comes back to the page.
        bool boxShown = false;
        QTimer::singleShot(0, [&boxShown] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                boxShown = true;
                box->close();
            }
        });
        BoxMessages().error(&intro, QStringLiteral("Ошибка"));
        QVERIFY(boxShown);
        QVERIFY(!intro.isActiveWindow());
        windowActivates(intro);
        QVERIFY(intro.isActiveWindow());
        QCOMPARE(intro.activations, 3);
        QCOMPARE(coordinates.activations, 2);

        // Hidden and shown again: activated again, once, also when no other
        // page had the focus in between.
        intro.hide();
        QApplication::processEvents();
        f.pages.ShowPage(PageId::Intro);
        QApplication::processEvents();
        QCOMPARE(intro.activations, 4);
        // Hidden, the page underneath gets the focus, then shown again.
        intro.hide();
        QApplication::processEvents();
        windowActivates(coordinates);
        QCOMPARE(coordinates.activations, 3);
        f.pages.ShowPage(PageId::Intro);
        QApplication::processEvents();
        QVERIFY(intro.isActiveWindow());
        QCOMPARE(intro.activations, 5);
        QCOMPARE(coordinates.activations, 3);
        QCOMPARE(f.pages.shown(), (QList<PageId> { PageId::Intro, PageId::Coordinates, PageId::Intro, PageId::Intro }));
    }

    void activationPassingThePupilOn_data()
    {
        QTest::addColumn<bool>("list");
        QTest::addColumn<int>("activations");
        QTest::addColumn<QList<PageId>>("shownFirst");
        QTest::addColumn<QList<PageId>>("shownAfterClick");
        QTest::newRow("no class list") << false << 0 << QList<PageId> { PageId::Surname, PageId::Grades }
                                       << QList<PageId> { PageId::Surname, PageId::Grades, PageId::Grades };
        QTest::newRow("class list") << true << 1 << QList<PageId> { PageId::Surname }
                                    << QList<PageId> { PageId::Surname };
    }
    // Without a class list the surname page passes the pupil straight on to
    // the grades page: its activation never runs, neither when it is shown
    // nor when the pupil clicks it again.
    void activationPassingThePupilOn()
    {
        QFETCH(bool, list);
        QFETCH(int, activations);
        QFETCH(QList<PageId>, shownFirst);
        QFETCH(QList<PageId>, shownAfterClick);
        Fixture f;
        f.sheet.ClassNumber = "9";
        f.sheet.StreamLetter = "\xC1"; // Б
        f.sheet.formClassListFile();
        if (list) {
            QFile workbook(QStringLiteral("9Б.xls"));
            QVERIFY(workbook.open(QIODevice::WriteOnly));
        }
        StandIn surname(f.session, PageId::Surname);
        StandIn grades(f.session, PageId::Grades);
        f.pages.add(&surname);
        f.pages.add(&grades);

        f.pages.ShowPage(PageId::Surname);
        QApplication::processEvents();
        QCOMPARE(surname.activations, activations);
        QCOMPARE(f.pages.shown(), shownFirst);
        QCOMPARE(grades.isActiveWindow(), !list);

        windowActivates(surname);
        QApplication::processEvents();
        QCOMPARE(surname.activations, activations);
        QCOMPARE(f.pages.shown(), shownAfterClick);
        QCOMPARE(grades.isActiveWindow(), !list);
        QCOMPARE(grades.activations, list ? 0 : 2);
    }
};

QTEST_MAIN(TestPageFlow)
#include "tst_pageflow.moc"
