// Every label of every page shows its whole text in its rectangle: the
// rectangles were drawn for the Windows faces, and Debian's face is wider in
// places, so a text that would be cut at the right edge («…за одной партой?»
// without its question mark) is set smaller instead.
#include "ManualClock.h"
#include "TestMessages.h"
#include "app/Questionnaire.h"
#include "flow/TestClock.h"
#include "ui/PageBase.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

class TestLabelsFit : public QObject
{
    Q_OBJECT
private slots:
    void everyLabelShowsItsWholeText()
    {
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));
        ManualClock clock { 1'750'000'000'000 };
        TestMessages messages;
        Questionnaire run(clock, messages, [] {});
        int checked = 0;
        for (QWidget *page : run.flow().pages()) {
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
        }
        QVERIFY(checked > 20);
        QDir::setCurrent(QDir::tempPath());
    }
};

QTEST_MAIN(TestLabelsFit)
#include "tst_labelsfit.moc"
