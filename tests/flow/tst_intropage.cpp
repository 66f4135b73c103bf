// The intro page: it reads the settings on each activation from another page.
#include "StandInPage.h"
#include "TestSession.h"
#include "Text1251.h"
#include "codec/Cp1251.h"
#include "flow/AnswerSheet.h"
#include "flow/TestClock.h"
#include "flow/pages/IntroPage.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace
{

using Fixture = TestSession;

} // namespace

class TestIntroPage : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void init() { enterEmptyFolder(m_dir); }

    void introReadsSettingsOnEachActivationFromAnotherPage()
    {
        Fixture f;
        IntroPage intro(f.session);
        StandIn other(f.session, PageId::Coordinates);
        f.pages.add(&intro);
        f.pages.add(&other);
        writeFile(QStringLiteral("Save.txt"), cp("Школа\r\n"));
        f.pages.ShowPage(PageId::Intro);
        QCOMPARE(f.sheet.SavePrefix, cp("Школа"));
        QVERIFY(f.messages.errors.isEmpty());

        // A message box closing over the page is not an activation.
        writeFile(QStringLiteral("Save.txt"), "changed\r\n");
        intro.noteActivated();
        QCOMPARE(f.sheet.SavePrefix, cp("Школа"));

        f.pages.ShowPage(PageId::Coordinates);
        intro.noteActivated();
        QCOMPARE(f.sheet.SavePrefix, QByteArray("changed"));
    }

    void introWithoutSettingsShowsOneErrorAndGoesOn()
    {
        Fixture f;
        IntroPage intro(f.session);
        StandIn coordinates(f.session, PageId::Coordinates);
        f.pages.add(&intro);
        f.pages.add(&coordinates);
        f.messages.onError = [&] { intro.noteActivated(); }; // the box closes, the page gets the focus back
        f.pages.ShowPage(PageId::Intro);
        QCOMPARE(f.messages.errors.size(), 1);
        QVERIFY(f.messages.errors.first().contains(QStringLiteral("Save.txt")));
        QVERIFY(f.sheet.SavePrefix.isEmpty());

        QTest::mouseClick(intro.findChild<QPushButton *>(QStringLiteral("AdvGlassButton1")), Qt::LeftButton);
        QCOMPARE(f.pages.shown().last(), PageId::Coordinates);
        QVERIFY(coordinates.isVisible());
        QVERIFY(!intro.isEnabled()); // shown modally over the intro page
        QCOMPARE(f.messages.errors.size(), 1);
    }
};

QTEST_MAIN(TestIntroPage)
#include "tst_intropage.moc"
