// The widget kit the pages are drawn with.
#include "ui/widgets/Controls.h"
#include "ui/widgets/GlassButton.h"
#include "ui/widgets/GradientPanel.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

class TestWidgets : public QObject
{
    Q_OBJECT
private slots:
    // Each row runs the keyboard test once, with that key.
    void glassButtonPressesFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    void glassButtonPressesFromTheKeyboard()
    {
        QFETCH(int, key);
        QWidget window;
        auto *button = new GlassButton(&window, "AdvGlassButton1", QStringLiteral("Продолжить"), QRect(10, 10, 280, 37),
            Controls::font(QStringLiteral("Arial"), 21, true));
        QCOMPARE(button->objectName(), QStringLiteral("AdvGlassButton1"));
        QCOMPARE(button->geometry(), QRect(10, 10, 280, 37));
        // Strong focus lets setFocus below give the button focus, so the key click goes to the
        // button.
        QCOMPARE(button->focusPolicy(), Qt::StrongFocus);
        QSignalSpy clicked(button, &QPushButton::clicked);
        window.show();
        button->setFocus();
        QTest::keyClick(button, Qt::Key(key));
        // QTRY_COMPARE keeps checking until its timeout, so a click that is emitted later from the
        // event loop still counts.
        QTRY_COMPARE(clicked.size(), 1);
    }

    void gradientRunsFromTopToBottom_data()
    {
        QTest::addColumn<int>("bands");
        // With 0 bands only the top colour, the black bottom and the never-rising brightness are
        // checked, not the step count.
        QTest::newRow("smooth") << 0;
        QTest::newRow("20 bands") << 20;
    }
    void gradientRunsFromTopToBottom()
    {
        QFETCH(int, bands);
        const QColor top(0x24, 0x33, 0x3E);
        GradientPanel panel(nullptr, "Shader1", QRect(0, 0, 100, 200), top, Qt::black, bands);
        // grab renders the panel into an image without it being shown.
        const QImage image = panel.grab().toImage();
        QCOMPARE(image.pixelColor(50, 0), top);
        // Black has HSV value 0, so the bottom row is checked by value alone.
        QCOMPARE(image.pixelColor(50, 199).value(), 0);
        // Starting above any value 0 to 255 makes the first row count as a step, so 20 bands give
        // that first step plus 19 band edges, 20 in all.
        int previous = 256;
        int steps = 0;
        for (int y = 0; y < 200; ++y) {
            const int v = image.pixelColor(50, y).value();
            QVERIFY(v <= previous);
            steps += v < previous ? 1 : 0;
            previous = v;
        }
        if (bands > 0)
            QCOMPARE(steps, bands); // flat bands, one step down into each
    }

    void labelsFitTheirBoxes()
    {
        QLabel label(QStringLiteral("Введите номер класса"));
        label.setFont(Controls::font(QStringLiteral("MS Sans Serif"), 32, true));
        label.resize(200, 37);
        // The test expects fitToLabel to bring the pixel size below the requested 32 and the text
        // width within the 200-pixel label.
        Controls::fitToLabel(&label);
        QVERIFY(label.font().pixelSize() < 32);
        QVERIFY(QFontMetrics(label.font()).horizontalAdvance(label.text()) <= 200);
    }
};

QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
