// A run without a mouse: the keys alone take the pupil through every page,
// the focus lands where the next answer is, and a ring shows where it is.
#include "ScriptedRun.h"
#include "ui/widgets/FocusFrame.h"

#include <QDir>
#include <QTemporaryDir>

using namespace ScriptedRun;

class TestKeyboard : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    static QByteArray readFile(const QString &name)
    {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Presses a key on whatever has the focus.
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
    }

    static QString focusName()
    {
        const QWidget *w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }

private slots:
    void init()
    {
        enterEmptyFolder(m_dir);
        QVERIFY(prepareFolder());
    }

    // The same presses made with the mouse and with the keys store the same record.
    void wholeRunStoresTheMouseRunsRecord_data()
    {
        QTest::addColumn<bool>("keys");
        QTest::newRow("mouse") << false;
        QTest::newRow("keys") << true;
    }
    void wholeRunStoresTheMouseRunsRecord()
    {
        QFETCH(bool, keys);
        Run run;
        run.start();
        play(run, keys ? keyStep : mouseStep);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(run.ended);
        QCOMPARE(readFile(QStringLiteral("920.14c")), "1\r\n" + expectedRecord() + "\r\n");
    }

    // Tab and Shift+Tab walk the class coordinates page row by row, then to
    // continue, and round again.
    void tabWalksInReadingOrder()
    {
        Run run;
        run.start();
        play(run, keyStep, {}, PageId::Coordinates);
        QVERIFY(waitForPage(run.page(PageId::Coordinates)));
        for (Qt::Key k : { Qt::Key_Space, Qt::Key_Space, Qt::Key_Space }) // "5", "А", "Мужской"
            key(k);
        QCOMPARE(focusName(), QStringLiteral("AdvGlassButton1"));
        const QStringList walk { "Button5", "Button6", "Button7", "Button8", "Button9", "Button10", "Button11",
            "Button12", "Button13", "Button14", "Button15", "Button16", "Button17", "Button18", "Button20", "Button21",
            "AdvGlassButton1" };
        QStringList forward;
        for (int i = 0; i < walk.size(); ++i) {
            key(Qt::Key_Tab);
            forward << focusName();
        }
        QCOMPARE(forward, walk);
        QStringList backward;
        for (int i = 0; i < walk.size(); ++i) {
            backward.prepend(focusName());
            key(Qt::Key_Backtab, Qt::ShiftModifier);
        }
        QCOMPARE(backward, walk);
    }

    // The ring stands around the focused control while the keys are used, in
    // its bright colour on the dark page; a mouse press takes it away.
    void focusRingShowsWhileTheKeysAreUsed()
    {
        Run run;
        run.start();
        play(run, keyStep, {}, PageId::Coordinates);
        PageBase *page = run.page(PageId::Coordinates);
        QVERIFY(waitForPage(page));
        key(Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        QCOMPARE(focused->objectName(), QStringLiteral("Button6"));
        auto *ring = page->findChild<FocusFrame *>();
        QVERIFY(ring);
        QCOMPARE(ring->target(), focused);
        QVERIFY(ring->isVisible());
        QCOMPARE(ring->geometry(), focused->geometry().adjusted(-3, -3, 3, 3));
        // Left of the button: the bright ring, then its dark inner edge.
        const QPoint left = focused->mapTo(page, QPoint(0, focused->height() / 2));
        QImage image = page->grab().toImage();
        QCOMPARE(QColor(image.pixel(left - QPoint(3, 0))), QColor(0xFF, 0xD4, 0x00));
        QCOMPARE(QColor(image.pixel(left - QPoint(1, 0))), QColor(Qt::black));

        // The mouse: no ring, the row's own colour beside the button, and the
        // focus stays where the pupil clicked.
        QTest::mouseClick(PageDriver::button(page, "Button9"), Qt::LeftButton);
        QCOMPARE(focusName(), QStringLiteral("Button9"));
        QVERIFY(!ring->isVisible());
        image = page->grab().toImage();
        QCOMPARE(QColor(image.pixel(left - QPoint(3, 0))), QColor(0x37, 0x5F, 0x79));
        // The next key brings the ring back, around the control that has the focus.
        key(Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("Button10"));
        QVERIFY(ring->isVisible());
        QCOMPARE(ring->target(), QApplication::focusWidget());
    }

    // The class list's current name carries a bold frame while the keys are used.
    void currentNameIsFramedForTheKeys()
    {
        Run run;
        run.start();
        play(run, keyStep, {}, PageId::Surname);
        if (QTest::currentTestFailed())
            return;
        PageBase *page = run.page(PageId::Surname);
        QVERIFY(waitForPage(page));
        auto *grid = qobject_cast<ClassListGrid *>(QApplication::focusWidget());
        QVERIFY(grid);
        key(Qt::Key_Down);
        QCOMPARE(grid->currentRow(), 1);
        const QColor frame(0xE0, 0x5A, 0x00);
        const auto edgeOf = [grid](int row) {
            const QRect name = grid->visualRect(grid->model()->index(row, 0));
            return grid->viewport()->grab().toImage().pixelColor(name.left() + 2, name.center().y());
        };
        QCOMPARE(edgeOf(1), frame);
        // The pick offers continue and the focus goes there; a second name
        // picked with the mouse keeps the focus in the list, without that frame.
        key(Qt::Key_Space);
        QCOMPARE(focusName(), QStringLiteral("AdvGlassButton1"));
        QVERIFY(PageDriver::pick(page, "AdvStringGrid1", 2));
        QCOMPARE(QApplication::focusWidget(), grid);
        QCOMPARE(grid->currentRow(), 2);
        QVERIFY(edgeOf(2) != frame);
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
