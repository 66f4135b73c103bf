// The old code pages a class list workbook may be written in: the program's
// own tables read every byte as the system's converter does (Qt's with ICU on
// Linux, Windows' own on Windows), and every character they give is the one
// that converter writes back as that byte.
#include "SystemConverter.h"
#include "codec/CodePage.h"

#include <QTest>

class TestCodePage : public QObject
{
    Q_OBJECT
private slots:
    void readsEveryByteAsTheSystemDoes_data()
    {
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QByteArray>("converter");
        QTest::newRow("367") << 367 << QByteArray("US-ASCII");
        for (int ibm : { 437, 737, 775, 850, 852, 855, 857, 860, 861, 862, 863, 864, 865, 866, 869 })
            QTest::addRow("%d", ibm) << ibm << QByteArray("IBM") + QByteArray::number(ibm);
        QTest::newRow("874") << 874 << QByteArray("windows-874");
        for (int windows = 1250; windows <= 1258; ++windows)
            QTest::addRow("%d", windows) << windows << QByteArray("windows-") + QByteArray::number(windows);
        QTest::newRow("10000") << 10000 << QByteArray("macintosh");
        QTest::newRow("32768, Mac Roman as workbooks number it") << 32768 << QByteArray("macintosh");
        QTest::newRow("10007") << 10007 << QByteArray("x-mac-cyrillic");
        // Read as Windows-1252: Excel's own number for it, the multi-byte Asian code pages, unknown numbers.
        for (int other : { 32769, 932, 936, 949, 950, 1361, 20866, 0, 65535 })
            QTest::addRow("%d, read as 1252", other) << other << QByteArray("windows-1252");
    }
    void readsEveryByteAsTheSystemDoes()
    {
        QFETCH(int, codePage);
        QFETCH(QByteArray, converter);
        const int systemPage = converter == "windows-1252" ? 1252 : codePage == 32768 ? 10000 : codePage;
        const SystemConverter system(systemPage, converter);
        QVERIFY2(system.isValid(), "no converter here for " + converter);

        QByteArray everyByte(0x100, Qt::Uninitialized);
        for (int b = 0; b < 0x100; ++b)
            everyByte[b] = char(b);
        const QString read = CodePage(codePage).decode(everyByte);
        QCOMPARE(read.size(), 0x100);

        for (int b = 0; b < 0x100; ++b) {
            const QByteArray byte(1, char(b));
            const QString theirs = system.decode(char(b));
            char16_t expected = theirs.size() != 1 ? u'?' : theirs.at(0).unicode();
            // A byte the code page leaves undefined, or that stands only for the control character of its
            // own number, is '?'.
            if (expected == QChar::ReplacementCharacter || (expected >= 0x80 && expected < 0xA0))
                expected = u'?';
            // ICU's IBM tables swap three controls as IBM's host code pages do; in DOS, and here, the
            // lower half is ASCII.
            if (converter.startsWith("IBM") && (b == 0x1A || b == 0x1C || b == 0x7F))
                expected = char16_t(b);
            const char16_t got = read.at(b).unicode();
            QVERIFY2(got == expected,
                qPrintable(QStringLiteral("byte 0x%1 reads U+%2, the system's converter U+%3")
                               .arg(b, 2, 16, QLatin1Char('0'))
                               .arg(got, 4, 16, QLatin1Char('0'))
                               .arg(expected, 4, 16, QLatin1Char('0'))));

            if (b < 0x80 || got == u'?')
                continue;
            const QByteArray back = system.encode(QChar(got));
            QVERIFY2(back == byte,
                qPrintable(QStringLiteral("U+%1 of byte 0x%2 is written back as %3")
                               .arg(got, 4, 16, QLatin1Char('0'))
                               .arg(b, 2, 16, QLatin1Char('0'))
                               .arg(QString::fromLatin1(back.toHex()))));
        }
    }
};

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
