// Every label of every page shows its whole text in its rectangle: the
// rectangles were drawn for the Windows faces, and Debian's face is wider in
// places, so a text that would be cut at the right edge («…за одной партой?»
// without its question mark) is set smaller instead. Every button's caption
// likewise shows whole, under Fusion and under the Windows style.
#include "ManualClock.h"
#include "TestMessages.h"
#include "app/Questionnaire.h"
#include "flow/TestClock.h"
#include "ui/PageBase.h"

#include "ui/widgets/GlassButton.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace
{

// Calls visit with every page of a questionnaire started in a folder of its own.
void forEachPage(const std::function<void(QWidget *page)> &visit)
{
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    {
        ManualClock clock { 1'750'000'000'000 };
        TestMessages messages;
        Questionnaire run(clock, messages, [] {});
        for (QWidget *page : run.flow().pages())
            visit(page);
    }
    QDir::setCurrent(QDir::tempPath());
}

} // namespace

class TestLabelsFit : public QObject
{
    Q_OBJECT
private slots:
    void everyLabelShowsItsWholeText()
    {
        int checked = 0;
        forEachPage([&](QWidget *page) {
            for (const QLabel *label : page->findChildren<QLabel *>()) {
                if (label->text().isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText)
                    continue;
                const QFontMetrics metrics(label->font());
                const int room = label->contentsRect().width() - 2 * qMax(0, label->indent());
                for (const QString &line : label->text().split(QLatin1Char('\n'))) {
                    const int width = metrics.horizontalAdvance(line);
                    QVERIFY2(width <= room,
                        qPrintable(QStringLiteral("%1 %2: «%3» is %4 px wide in %5 px")
                                       .arg(page->windowTitle(), label->objectName(), line)
                                       .arg(width)
                                       .arg(room)));
                }
                ++checked;
            }
        });
        QVERIFY(checked > 20);
    }

    // Every button's caption shows whole under the style the program runs
    // with: Fusion on Linux, a Windows style on Windows, whose frame and
    // margins around a caption are wider. The caption's width in the
    // button's font and what the style puts around it (measured on a caption
    // too wide for the style's least button size) fit in the button; the
    // glass continue buttons draw their caption on their whole face.
    void everyCaptionShowsWhole_data()
    {
        QTest::addColumn<QString>("style");
        QTest::newRow("Fusion") << QStringLiteral("Fusion");
        QTest::newRow("Windows") << QStringLiteral("Windows");
    }
    void everyCaptionShowsWhole()
    {
        QFETCH(QString, style);
        QStyle *chosen = QStyleFactory::create(style);
        QVERIFY2(chosen, qPrintable(style + QStringLiteral(" is not among ") + QStyleFactory::keys().join(u',')));
        QApplication::setStyle(chosen);
        int checked = 0;
        forEachPage([&](QWidget *page) {
            for (const QPushButton *b : page->findChildren<QPushButton *>()) {
                if (b->text().isEmpty())
                    continue;
                int padding = 0;
                if (!qobject_cast<const GlassButton *>(b)) {
                    QStyleOptionButton option;
                    option.initFrom(b);
                    option.text = b->text();
                    constexpr int Wide = 1000;
                    padding = b->style()
                                  ->sizeFromContents(
                                      QStyle::CT_PushButton, &option, QSize(Wide, b->fontMetrics().height()), b)
                                  .width()
                        - Wide;
                }
                const QFontMetrics metrics(b->font());
                for (const QString &line : b->text().split(QLatin1Char('\n'))) {
                    const int width = metrics.horizontalAdvance(line);
                    QVERIFY2(width + padding <= b->width(),
                        qPrintable(QStringLiteral("%1 %2: «%3» is %4 px wide and the style adds %5 px, in %6 px")
                                       .arg(page->windowTitle(), b->objectName(), line)
                                       .arg(width)
                                       .arg(padding)
                                       .arg(b->width())));
                }
                ++checked;
            }
        });
        QVERIFY(checked > 100);
    }
};

QTEST_MAIN(TestLabelsFit)
#include "tst_labelsfit.moc"
