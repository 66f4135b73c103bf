// The completion page: its two variants, the surname box and the store on "Выход".
#include "StandInPage.h"
#include "StoreWorker.h"
#include "TestSession.h"
#include "Text1251.h"
#include "TypeText.h"
#include "codec/Cp1251.h"
#include "flow/AnswerSheet.h"
#include "flow/TestClock.h"
#include "results/pages/CompletionPage.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace
{

using Fixture = TestSession;

QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestCompletionPage : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void init() { enterEmptyFolder(m_dir); }

    void completionVariants()
    {
        Fixture f;
        CompletionPage completion(f.session);
        StandIn classmates(f.session, PageId::Classmates);
        StandIn demanding(f.session, PageId::Demanding);
        f.pages.add(&completion);
        f.pages.add(&classmates);
        f.pages.add(&demanding);
        auto visible = [&](const char *name) {
            return completion.findChild<QWidget *>(QString::fromLatin1(name))->isVisibleTo(&completion);
        };

        f.pages.ShowPage(PageId::Classmates);
        f.pages.ShowPage(PageId::Completion);
        QVERIFY(!classmates.isVisible());
        QVERIFY(visible("sLabelFX1") && visible("sLabelFX2") && visible("Edit1"));
        QVERIFY(!visible("sLabelFX3"));
        QVERIFY(visible("AdvGlassButton1") && visible("Edit2") && visible("Label24"));

        f.sheet.SurnameFromList = true;
        f.pages.ShowPage(PageId::Demanding);
        f.pages.ShowPage(PageId::Completion);
        QVERIFY(visible("sLabelFX3"));
        QVERIFY(!visible("sLabelFX1") && !visible("sLabelFX2") && !visible("Edit1"));
    }

    void surnameBoxTakesOnlyWhatTheRecordCanHold()
    {
        Fixture f;
        CompletionPage completion(f.session);
        auto *box = completion.findChild<QLineEdit *>(QStringLiteral("Edit1"));
        typeText(box, QStringLiteral("Łuкаш✓ ё"));
        QCOMPARE(box->text(), QStringLiteral("uкаш ё"));
        box->insert(QStringLiteral("a\tb\nc"));
        QCOMPARE(box->text(), QStringLiteral("uкаш ё"));
        box->clear();
        typeText(box, QString(1000, QChar(0x042F)));
        QTest::mouseClick(completion.findChild<QPushButton *>(QStringLiteral("AdvGlassButton1")), Qt::LeftButton);
        QCOMPARE(f.sheet.Surname, cp("ЯЯЯЯЯЯЯЯЯЯЯЯ"));
    }

    void exitStoresTheRecord_data()
    {
        QTest::addColumn<int>("gradeSeconds");
        QTest::addColumn<int>("totalSeconds");
        QTest::addColumn<int>("waitingMessages");
        QTest::addColumn<int>("closedAtOnce");
        QTest::addColumn<int>("length");
        QTest::newRow("usual") << 60 << 999 << 0 << 0 << 804;
        QTest::newRow("total 1100") << 60 << 1100 << 1 << 0 << 792;
        QTest::newRow("grade 1000") << 1000 << 120 << 1 << 0 << 792;
        QTest::newRow("both") << 1200 << 1500 << 1 << 1 << 780;
        QTest::newRow("clock set back") << -3 << -70 << 0 << 0 << 807; // the sign adds to the fields
    }
    void exitStoresTheRecord()
    {
        QFETCH(int, gradeSeconds);
        QFETCH(int, totalSeconds);
        QFETCH(int, waitingMessages);
        QFETCH(int, closedAtOnce);
        QFETCH(int, length);
        Fixture f;
        f.sheet.ClassNumber = "8";
        f.sheet.StreamCode = "4";
        f.sheet.SexField = "1" + QByteArray(11, ' ');
        f.sheet.GradesText = QByteArray(120, 'g');
        f.sheet.HomeworkText = QByteArray(120, 'h');
        f.sheet.DistractionText = QByteArray(120, 'd');
        f.sheet.InterestText = QByteArray(120, 'i');
        f.sheet.FavouriteText = QByteArray(36, 'f');
        f.sheet.DemandingText = QByteArray(36, 't');
        f.sheet.ExtraText = QByteArray(60, 'e');
        f.sheet.GradeSeconds = gradeSeconds;
        f.sheet.TotalSeconds = totalSeconds;
        CompletionPage completion(f.session);
        f.pages.add(&completion);
        f.pages.ShowPage(PageId::Completion);
        typeText(completion.findChild<QLineEdit *>(QStringLiteral("Edit1")), QStringLiteral("Петров"));
        QTest::mouseClick(completion.findChild<QPushButton *>(QStringLiteral("AdvGlassButton1")), Qt::LeftButton);

        QCOMPARE(f.messages.messages.size(), waitingMessages);
        QCOMPARE(f.messages.flashes.size(), closedAtOnce);
        for (const QString &m : f.messages.messages + f.messages.flashes)
            QCOMPARE(m, QStringLiteral("Не реальное значение!"));
        QVERIFY(f.messages.errors.isEmpty());
        QCOMPARE(f.ends, 1);
        QVERIFY(!completion.isVisible());
        const QByteArray stored = readFile(QStringLiteral("840.14c"));
        QVERIFY(stored.startsWith("1\r\n" + cp("Петров      ") + "1           " + QByteArray(120, 'g')));
        QCOMPARE(stored.size(), 3 + length + 2);
    }

    // One pupil, one record, whatever the keyboard path: a press that comes
    // while a store runs or after a successful one stores nothing.
    void repeatedPressesStoreOneRecord_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Return three times") << "return";
        QTest::newRow("Выход three times") << "click";
        QTest::newRow("presses while the seconds message is open") << "message";
        QTest::newRow("presses queued while another computer holds the lock") << "locked";
    }
    void repeatedPressesStoreOneRecord()
    {
        QFETCH(QString, how);
        Fixture f;
        f.sheet.ClassNumber = "9";
        f.sheet.StreamCode = "2";
        f.sheet.TotalSeconds = how == "message" ? 1100 : 100;
        CompletionPage completion(f.session);
        f.pages.add(&completion);
        f.pages.ShowPage(PageId::Completion);
        auto *box = completion.findChild<QLineEdit *>(QStringLiteral("Edit1"));
        auto *exit = completion.findChild<QPushButton *>(QStringLiteral("AdvGlassButton1"));
        typeText(box, QStringLiteral("Петров"));

        if (how == "return") {
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(box, Qt::Key_Return);
        } else if (how == "click") {
            for (int i = 0; i < 3; ++i)
                QTest::mouseClick(exit, Qt::LeftButton);
        } else if (how == "message") {
            f.messages.onMessage = [&] {
                QTest::keyClick(box, Qt::Key_Return);
                exit->click();
            };
            QTest::keyClick(box, Qt::Key_Return);
        } else {
            // Another process holds the lock for a while; the pupil's presses
            // wait in the queue behind the first one's store.
            StoreWorker holder;
            // It lets go after 1.5 s, as a store on another computer ends.
            QVERIFY(holder.start({ QStringLiteral("--hold"), QStringLiteral("920.14c.lock"), QStringLiteral("1500") }));
            QByteArray said;
            QVERIFY(holder.readLine(said));
            QCOMPARE(said, QByteArray("locked"));
            for (int i = 0; i < 3; ++i) {
                QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
                QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
            }
            QCoreApplication::processEvents();
            QVERIFY(holder.succeeded());
        }
        QCoreApplication::processEvents();
        QCOMPARE(f.ends, 1);
        QVERIFY(f.messages.errors.isEmpty());
        const QByteArray stored = readFile(QStringLiteral("920.14c"));
        QVERIFY(stored.startsWith("1\r\n" + cp("Петров      ")));
        QCOMPARE(stored.count('\n'), 2);
    }

    // A store that fails keeps the page and the answers; the program ends only
    // once "Выход" has stored the record, also after a seconds message.
    void failedStoreKeepsThePage()
    {
        Fixture f;
        f.sheet.ClassNumber = "9";
        f.sheet.StreamCode = "2";
        f.sheet.TotalSeconds = 1100;
        writeFile(QStringLiteral("920.14c"), "letters\r\nold record\r\n");
        CompletionPage completion(f.session);
        f.pages.add(&completion);
        f.pages.ShowPage(PageId::Completion);
        auto *exit = completion.findChild<QPushButton *>(QStringLiteral("AdvGlassButton1"));

        QTest::mouseClick(exit, Qt::LeftButton);
        QCOMPARE(f.messages.errors.size(), 1);
        QVERIFY(f.messages.errors.first().contains(QStringLiteral("920.14c")));
        QCOMPARE(f.ends, 0);
        QVERIFY(completion.isVisible());
        QCOMPARE(readFile(QStringLiteral("920.14c")), QByteArray("letters\r\nold record\r\n"));

        QTest::mouseClick(exit, Qt::LeftButton);
        QCOMPARE(f.messages.errors.size(), 2);
        QCOMPARE(f.ends, 0);

        writeFile(QStringLiteral("920.14c"), "1\r\nold record\r\n");
        QTest::mouseClick(exit, Qt::LeftButton);
        QCOMPARE(f.messages.errors.size(), 2);
        QCOMPARE(f.ends, 1);
        const QByteArray stored = readFile(QStringLiteral("920.14c"));
        QVERIFY(stored.startsWith("2\r\nold record\r\n" + QByteArray(12, ' ')));
        QCOMPARE(f.messages.messages.size(), 3); // the seconds message on every press
    }
};

QTEST_MAIN(TestCompletionPage)
#include "tst_completionpage.moc"
