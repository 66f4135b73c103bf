// The scale factor chosen for a screen, where a page is placed on it, and the
// factors a school may force.
#include "ManualClock.h"
#include "TestMessages.h"
#include "app/Questionnaire.h"
#include "app/ScreenScale.h"

#include <QTest>

// Each test reads its data rows and compares ScreenScale's result exactly, so any change to
// rounding in choose or place shows up as a mismatch of one percent or one pixel.
class TestScreenScaleRules : public QObject
{
    Q_OBJECT
    // The questionnaire's page windows as its pages are built.
    std::vector<ScreenScale::Window> m_pages;

private slots:
    // Builds a Questionnaire with a manual clock, test messages and an empty callback only to
    // reach its flow. windowsOf gives one Window per page, and the size check guards every choose
    // call below, since they all measure against m_pages.
    void initTestCase()
    {
        ManualClock clock;
        TestMessages messages;
        Questionnaire run(clock, messages, [] {});
        m_pages = ScreenScale::windowsOf(run.flow());
        QCOMPARE(m_pages.size(), size_t(run.flow().pages().size()));
    }

    // Available areas are in the screen's device-independent pixels; the pages
    // need 1134 × 815 with a frame (classmates) and 1134 × 767 without one
    // (completion), and a frame is taken to add 8 × 40.
    void factorForScreen_data()
    {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("fits");
        // The rows show that the frame is added without scaling. 1024 × 768 leaves 1016 × 728 for
        // the page; 1016 / 1134 ≈ 0.896 and 728 / 815 ≈ 0.893, and the smaller, cut down to a
        // whole percent, gives 89.
        QTest::newRow("1024 x 768 projector") << QSize(1024, 768) << 1.0 << 89 << true;
        // Height decides here: (720 − 40) / 815 ≈ 0.834 gives 83, while the width alone would
        // allow more than 100.
        QTest::newRow("1280 x 720") << QSize(1280, 720) << 1.0 << 83 << true;
        QTest::newRow("1366 x 768 laptop") << QSize(1366, 768) << 1.0 << 89 << true;
        QTest::newRow("1366 x 768 with a 32 pixel panel") << QSize(1366, 736) << 1.0 << 85 << true;
        // (1024 − 40) / 815 ≈ 1.21, so a screen with room to spare stays at 100 and never goes
        // above it.
        QTest::newRow("1280 x 1024") << QSize(1280, 1024) << 1.0 << 100 << true;
        QTest::newRow("1920 x 1080") << QSize(1920, 1080) << 1.0 << 100 << true;
        QTest::newRow("3840 x 2160 at ratio 2") << QSize(1920, 1080) << 2.0 << 100 << true;
        // At ratio 2 the area is given in device-independent pixels, 960 × 540. (540 − 40) / 815 ≈
        // 0.613 gives 61, and 61 per cent at ratio 2 is 1.22 device pixels per page pixel.
        QTest::newRow("1920 x 1080 at ratio 2, still sharp at 1.22") << QSize(960, 540) << 2.0 << 61 << true;
        // The smallest accepted percent lies between this row's 68, which fits, and the next row's
        // 65, which does not. A percent is still reported when fits is false.
        QTest::newRow("800 x 600, the smallest that fits") << QSize(800, 600) << 1.0 << 68 << true;
        QTest::newRow("800 x 600 with a panel") << QSize(800, 570) << 1.0 << 65 << false;
        QTest::newRow("640 x 480") << QSize(640, 480) << 1.0 << 53 << false;
        // An area no larger than the frame leaves nothing for the page, which gives 0.
        QTest::newRow("no room for a frame") << QSize(8, 40) << 1.0 << 0 << false;
    }
    void factorForScreen()
    {
        QFETCH(QSize, available);
        QFETCH(double, ratio);
        QFETCH(int, percent);
        QFETCH(bool, fits);
        const ScreenScale::Choice choice = ScreenScale::choose(available, ratio, m_pages);
        QCOMPARE(choice.percent, percent);
        QCOMPARE(choice.fits, fits);
    }

    void tooSmallScreenIsNamedWithTheSizeNeeded()
    {
        const ScreenScale::Choice choice = ScreenScale::choose(QSize(640, 480), 1.0, m_pages);
        // The expected size is the framed page at 68 per cent, rounded up, plus the frame: 1134 ×
        // 0.68 ≈ 771.1 gives 772 + 8 = 780, and 815 × 0.68 ≈ 554.2 gives 555 + 40 = 595.
        QCOMPARE(choice.needed, QSize(780, 595));
        const QString text = ScreenScale::tooSmallMessage(QSize(640, 480), choice);
        QVERIFY2(text.contains(QStringLiteral("640 × 480")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("780 × 595")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("--scale")), qPrintable(text));
    }

    void windowsOfTheirOwn_data()
    {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<int>("percent");
        // One framed window of 1000 × 500, a frameless one of 1100 × 400.
        QTest::newRow("both fit") << QSize(1108, 540) << 100;
        // With the 8 × 40 frame, the framed window gets (290 − 40) / 500 = 0.5 of its height, and
        // the frameless one gets 290 / 400, which is larger.
        QTest::newRow("the framed one's height decides") << QSize(1200, 290) << 50;
        // The frameless window gets 550 / 1100 = 0.5 of its width, and the framed one gets (550 −
        // 8) / 1000 ≈ 0.54, so the smaller value, 50, is chosen.
        QTest::newRow("the frameless one's width decides") << QSize(550, 1000) << 50;
    }
    void windowsOfTheirOwn()
    {
        QFETCH(QSize, available);
        QFETCH(int, percent);
        const ScreenScale::Window windows[] = { { QSize(1000, 500), true }, { QSize(1100, 400), false } };
        // This overload takes its own windows and frame size, so these rows do not depend on the
        // questionnaire's pages.
        QCOMPARE(ScreenScale::choose(available, 1.0, windows, QSize(8, 40)).percent, percent);
    }

    void placement_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("room to spare: centred")
            << QRect(0, 0, 1280, 1024) << QSize(1134, 815) << QSize(8, 40) << QPoint(72, 104);
        QTest::newRow("intro page centred")
            << QRect(0, 0, 1280, 1024) << QSize(1024, 738) << QSize(8, 40) << QPoint(127, 142);
        QTest::newRow("tight: moved up and left to keep the frame inside")
            << QRect(0, 0, 1151, 863) << QSize(1134, 815) << QSize(9, 45) << QPoint(8, 3);
        // With no frame the client is centred: (1151 − 1134) / 2 = 8.5, kept as 8, and (863 − 767)
        // / 2 = 48.
        QTest::newRow("frameless: centred")
            << QRect(0, 0, 1151, 863) << QSize(1134, 767) << QSize(0, 0) << QPoint(8, 48);
        // The 738 pixel page is taller than the 736 pixel area, so the top-left takes the area's
        // top, y = 32, just below the 32 pixel panel, while x stays near the centre.
        QTest::newRow("too tall: the title bar stays below the panel")
            << QRect(0, 32, 1366, 736) << QSize(1024, 738) << QSize(8, 40) << QPoint(170, 32);
    }
    void placement()
    {
        QFETCH(QRect, available);
        QFETCH(QSize, client);
        QFETCH(QSize, frame);
        QFETCH(QPoint, topLeft);
        QCOMPARE(ScreenScale::place(available, client, frame), topLeft);
    }

    void forcedFactor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("factor"); // 0: refused
        QTest::newRow("decimal point") << QStringLiteral("0.8") << 0.8;
        QTest::newRow("decimal comma") << QStringLiteral("0,75") << 0.75;
        QTest::newRow("spaces around") << QStringLiteral(" 1.25 ") << 1.25;
        QTest::newRow("larger for a projector") << QStringLiteral("2") << 2.0;
        // 0.3 is accepted and 0.2 refused, and 2 is accepted and 5 refused; these rows bound the
        // lowest and highest factor parseForced allows.
        QTest::newRow("lowest") << QStringLiteral("0.3") << 0.3;
        QTest::newRow("too small") << QStringLiteral("0.2") << 0.0;
        QTest::newRow("too large") << QStringLiteral("5") << 0.0;
        QTest::newRow("zero") << QStringLiteral("0") << 0.0;
        QTest::newRow("negative") << QStringLiteral("-1") << 0.0;
        QTest::newRow("not a number") << QStringLiteral("abc") << 0.0;
        QTest::newRow("nan") << QStringLiteral("nan") << 0.0;
        QTest::newRow("empty") << QString() << 0.0;
    }
    void forcedFactor()
    {
        QFETCH(QString, text);
        QFETCH(double, factor);
        const std::optional<double> parsed = ScreenScale::parseForced(text);
        // A 0 in the data column stands for a refusal, so those rows expect an empty optional. In
        // the other rows, value_or(0) makes an unexpected refusal fail the compare.
        if (factor == 0)
            QVERIFY(!parsed);
        else
            QCOMPARE(parsed.value_or(0), factor);
    }
};

QTEST_MAIN(TestScreenScaleRules)
#include "tst_screenscalerules.moc"
