#include "TestSession.h"
#include "Text1251.h"
#include "codec/Cp1251.h"
#include "flow/AnswerSheet.h"
#include "flow/Coordinates.h"
#include "flow/TestClock.h"
#include "flow/pages/CoordinatesPage.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TestCoordinates : public QObject
{
    Q_OBJECT
private:
    struct Fixture : TestSession {
        CoordinatesPage page { session };
        Fixture() { pages.add(&page); }
        void press(const char *name)
        {
            auto *b = page.findChild<QPushButton *>(QString::fromLatin1(name));
            QVERIFY2(b, name);
            QVERIFY2(b->isVisibleTo(&page) && b->isEnabled(), name);
            QTest::mouseClick(b, Qt::LeftButton);
        }
        bool shown(const char *name)
        {
            return page.findChild<QWidget *>(QString::fromLatin1(name))->isVisibleTo(&page);
        }
        QString text(const char *name) { return page.findChild<QLabel *>(QString::fromLatin1(name))->text(); }
    };

private slots:
    void choicesFillTheSheet_data()
    {
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<QByteArray>("classNumber");
        QTest::addColumn<QByteArray>("streamCode");
        QTest::addColumn<QByteArray>("streamLetter");
        QTest::addColumn<QByteArray>("sex");
        QTest::addColumn<QByteArray>("listFile");
        QTest::addColumn<QString>("streamEcho");
        const QByteArray female = "0" + QByteArray(11, ' ');
        const QByteArray male = "1" + QByteArray(11, ' ');
        QTest::newRow("9 Б female") << QStringList { "Button9", "Button13", "Button21" } << QByteArray("9")
                                    << QByteArray("2") << cp("Б") << female << cp("9Б.xls") << "Б";
        QTest::newRow("11 other") << QStringList { "Button11", "Button18", "Button20" } << QByteArray("11")
                                  << QByteArray("7") << QByteArray() << male << QByteArray("11.xls") << "др";
        QTest::newRow("other keeps the letter")
            << QStringList { "Button7", "Button12", "Button18", "Button20" } << QByteArray("7") << QByteArray("7")
            << cp("А") << male << cp("7А.xls") << "др";
        QTest::newRow("last class counts")
            << QStringList { "Button5", "Button10", "Button17", "Button20" } << QByteArray("10") << QByteArray("6")
            << cp("Е") << male << cp("10Е.xls") << "Е";
        QTest::newRow("class changed after sex")
            << QStringList { "Button5", "Button16", "Button20", "Button21", "Button8" } << QByteArray("8")
            << QByteArray("5") << cp("Д") << female << cp("8Д.xls") << "Д";
    }
    void choicesFillTheSheet()
    {
        QFETCH(QStringList, presses);
        QFETCH(QByteArray, classNumber);
        QFETCH(QByteArray, streamCode);
        QFETCH(QByteArray, streamLetter);
        QFETCH(QByteArray, sex);
        QFETCH(QByteArray, listFile);
        QFETCH(QString, streamEcho);
        QTemporaryDir dir;
        QDir::setCurrent(dir.path());
        Fixture f;
        for (const QString &p : presses)
            f.press(qPrintable(p));
        QCOMPARE(f.sheet.StreamCode, streamCode);
        QCOMPARE(f.sheet.StreamLetter, streamLetter);
        QCOMPARE(f.sheet.SexField, sex);
        QVERIFY(f.sheet.ClassNumber.isEmpty());
        QCOMPARE(f.text("Label5"), streamEcho);
        f.press("AdvGlassButton1");
        QCOMPARE(f.sheet.ClassNumber, classNumber);
        QCOMPARE(f.sheet.ClassListFile, listFile);
        QCOMPARE(f.pages.shown(), QList<PageId> { PageId::Grades });
    }

    void rowsAreRevealedInOrder()
    {
        Fixture f;
        const char *hidden[]
            = { "Label2", "Panel4", "Panel5", "Label6", "Panel1", "Panel6", "Panel2", "AdvGlassButton1" };
        for (const char *name : hidden)
            QVERIFY2(!f.shown(name), name);
        for (const char *name : { "Button1", "Button2", "Button3", "Button4" }) {
            auto *b = f.page.findChild<QPushButton *>(QString::fromLatin1(name));
            QVERIFY(b->isVisibleTo(&f.page));
            QVERIFY(!b->isEnabled());
        }
        f.press("Button9");
        QVERIFY(f.shown("Label2") && f.shown("Panel4") && f.shown("Panel5"));
        QVERIFY(!f.shown("Panel1") && !f.shown("Label6"));
        QCOMPARE(f.text("Label4"), QStringLiteral("9"));
        f.press("Button13");
        QVERIFY(f.shown("Panel6") && f.shown("Panel1") && f.shown("Label6"));
        QVERIFY(!f.shown("AdvGlassButton1"));
        f.press("Button21");
        QVERIFY(f.shown("AdvGlassButton1") && f.shown("Panel2"));
        QCOMPARE(f.text("Label7"), QStringLiteral("Женский"));
    }

    void branchesOnTheClassListInTheWorkingDirectory()
    {
        QTemporaryDir dir;
        QDir::setCurrent(dir.path());
        Fixture f;
        f.press("Button9");
        f.press("Button13");
        f.press("Button21");
        QFile list(QStringLiteral("9Б.xls"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.close();
        f.press("AdvGlassButton1");
        QVERIFY(list.remove());
        f.press("AdvGlassButton1");
        QCOMPARE(f.pages.shown(), (QList<PageId> { PageId::Surname, PageId::Grades }));
    }
};

QTEST_MAIN(TestCoordinates)
#include "tst_coordinates.moc"
