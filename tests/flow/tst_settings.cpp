#include "Text1251.h"
#include "flow/Cp1251.h"
#include "flow/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class SettingsTest : public QObject
{
    Q_OBJECT
private slots:
    void firstLineIsThePrefix_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("prefix");
        QTest::newRow("empty file") << QByteArray() << QByteArray();
        QTest::newRow("one line") << QByteArray("D:\\Results\\") << QByteArray("D:\\Results\\");
        QTest::newRow("several lines, CR LF") << QByteArray("res/\r\nsecond\r\n") << QByteArray("res/");
        QTest::newRow("first line empty") << QByteArray("\r\nsecond\r\n") << QByteArray();
        QTest::newRow("CR only") << QByteArray("abc\rdef\r") << QByteArray("abc");
        QTest::newRow("LF only") << QByteArray("abc\ndef") << QByteArray("abc");
        QTest::newRow("spaces kept") << QByteArray(" a b \n") << QByteArray(" a b ");
        QTest::newRow("Windows-1251 byte for byte") << cp("Школа\r\n") << cp("Школа");
        QTest::newRow("UTF-8 taken as UTF-8") << QByteArray("Школа\n") << cp("Школа");
        QTest::newRow("UTF-8 with byte order mark") << QByteArray("\xEF\xBB\xBFШкола/\r\n") << cp("Школа/");
        QTest::newRow("byte order mark, ASCII") << QByteArray("\xEF\xBB\xBFres/\r\n") << QByteArray("res/");
        QTest::newRow("UTF-8 character Windows-1251 lacks") << QByteArray("a✓b") << QByteArray("a?b");
        QTest::newRow("binary") << QByteArray("\x00\x01\xff\xfe\x80", 5) << QByteArray("\x00\x01\xff\xfe\x80", 5);
        QTest::newRow("very long line") << QByteArray(300000, 'x') + "\nnext" << QByteArray(300000, 'x');
    }
    void firstLineIsThePrefix()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, prefix);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Save.txt"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        const Settings::PrefixResult r = Settings::ReadSavePrefix(path);
        QVERIFY(r.ok);
        QVERIFY(r.error.isEmpty());
        QCOMPARE(r.prefix, prefix);
    }

    void unreadableFileIsReported_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("missing") << false;
        QTest::newRow("a folder of that name") << true;
    }
    void unreadableFileIsReported()
    {
        QFETCH(bool, folder);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Save.txt"));
        if (folder)
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Save.txt")));
        const Settings::PrefixResult r = Settings::ReadSavePrefix(path);
        QVERIFY(!r.ok);
        QVERIFY(r.prefix.isEmpty());
        QVERIFY2(r.error.contains(QStringLiteral("Save.txt")), qPrintable(r.error));
        QVERIFY2(r.error.contains(QStringLiteral("Не удалось открыть")), qPrintable(r.error));
    }
};

QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_settings.moc"
