#include "Text1251.h"
#include "codec/Cp1251.h"
#include "flow/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class TestSettings : public QObject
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

    // Read as absent, with a message; a pipe or a device must not hold the program up.
    void unreadableFileIsReported_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("cause");
        QTest::newRow("missing") << "missing" << QStringLiteral("файла нет");
        QTest::newRow("a folder of that name") << "folder" << QStringLiteral("папка");
        QTest::newRow("a pipe") << "pipe" << QStringLiteral("не обычный файл");
        QTest::newRow("a link to a pipe") << "link to a pipe" << QStringLiteral("не обычный файл");
        QTest::newRow("a link to /dev/zero") << "link to /dev/zero" << QStringLiteral("не обычный файл");
    }
    void unreadableFileIsReported()
    {
        QFETCH(QString, what);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Save.txt"));
        const QByteArray name = QFile::encodeName(path);
        const QByteArray pipe = QFile::encodeName(dir.filePath(QStringLiteral("pipe")));
        if (what == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Save.txt")));
        } else if (what == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(name.constData(), 0666), 0);
        } else if (what == QLatin1String("link to a pipe")) {
            QCOMPARE(::mkfifo(pipe.constData(), 0666), 0);
            QCOMPARE(::symlink(pipe.constData(), name.constData()), 0);
        } else if (what == QLatin1String("link to /dev/zero")) {
            QCOMPARE(::symlink("/dev/zero", name.constData()), 0);
        }
        const Settings::PrefixResult r = Settings::ReadSavePrefix(path);
        QVERIFY(!r.ok);
        QVERIFY(r.prefix.isEmpty());
        QVERIFY2(r.error.contains(QStringLiteral("Save.txt")), qPrintable(r.error));
        QVERIFY2(r.error.contains(QStringLiteral("Не удалось открыть")), qPrintable(r.error));
        QVERIFY2(r.error.contains(cause), qPrintable(r.error));
        QVERIFY2(r.error.contains(QStringLiteral("Ответы будут сохранены в текущую папку")), qPrintable(r.error));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
