// The old code pages a class list workbook may be written in: the program's
// own tables read every byte as Qt's converter does on Linux (Qt with ICU),
// and every character they give is the one Qt's converter writes back as that
// byte. What Qt reads is also kept in tests/data/codec/code-pages.txt (a line
// per code page: its number and 256 code points, '?' for a byte it leaves
// undefined), checked against Qt here, so that the Windows build, whose Qt has
// no converters, checks its tables against the same reference.
#include "codec/CodePage.h"

#include <QFile>
#include <QHash>
#include <QTest>

#ifndef Q_OS_WIN
#include <QStringDecoder>
#include <QStringEncoder>
#endif

namespace
{

// The reference: code page number, then what each byte reads.
QHash<int, QList<char16_t>> reference()
{
    QHash<int, QList<char16_t>> pages;
    QFile f(QStringLiteral(ANKETA_TEST_DATA "/codec/code-pages.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return pages;
    while (!f.atEnd()) {
        const QList<QByteArray> fields = f.readLine().simplified().split(' ');
        QList<char16_t> bytes;
        for (qsizetype i = 1; i < fields.size(); ++i)
            bytes.append(char16_t(fields.at(i).toUShort(nullptr, 16)));
        if (bytes.size() == 0x100)
            pages.insert(fields.first().toInt(), bytes);
    }
    return pages;
}

} // namespace

class TestCodePage : public QObject
{
    Q_OBJECT
private slots:
    void readsEveryByteAsQtDoes_data()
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
    void readsEveryByteAsQtDoes()
    {
        QFETCH(int, codePage);
        QFETCH(QByteArray, converter);
        static const QHash<int, QList<char16_t>> pages = reference();
        QVERIFY2(pages.contains(codePage), "code-pages.txt has no line for this code page");
        const QList<char16_t> &kept = pages.value(codePage);
#ifndef Q_OS_WIN
        QVERIFY2(QStringDecoder(converter.constData()).isValid(), "Qt here has no converter " + converter);
#endif

        QByteArray everyByte(0x100, Qt::Uninitialized);
        for (int b = 0; b < 0x100; ++b)
            everyByte[b] = char(b);
        const QString read = CodePage(codePage).decode(everyByte);
        QCOMPARE(read.size(), 0x100);

        for (int b = 0; b < 0x100; ++b) {
            const char16_t got = read.at(b).unicode();
#ifdef Q_OS_WIN
            QCOMPARE(got, kept.at(b));
            (void)converter;
#else
            const QByteArray byte(1, char(b));
            QStringDecoder decoder(converter.constData(), QStringConverter::Flag::Stateless);
            const QString qt = decoder.decode(byte);
            char16_t expected = decoder.hasError() || qt.size() != 1 ? u'?' : qt.at(0).unicode();
            // A byte the code page leaves undefined, or that stands only for the control character of its
            // own number, is '?'.
            if (expected == QChar::ReplacementCharacter || (expected >= 0x80 && expected < 0xA0))
                expected = u'?';
            // ICU's IBM tables swap three controls as IBM's host code pages do; in DOS, and here, the
            // lower half is ASCII.
            if (converter.startsWith("IBM") && (b == 0x1A || b == 0x1C || b == 0x7F))
                expected = char16_t(b);
            QCOMPARE(kept.at(b), expected);
            QVERIFY2(got == expected,
                qPrintable(QStringLiteral("byte 0x%1 reads U+%2, Qt's converter U+%3")
                               .arg(b, 2, 16, QLatin1Char('0'))
                               .arg(got, 4, 16, QLatin1Char('0'))
                               .arg(expected, 4, 16, QLatin1Char('0'))));

            if (b < 0x80 || got == u'?')
                continue;
            QStringEncoder encoder(converter.constData(), QStringConverter::Flag::Stateless);
            const QByteArray back = encoder.encode(QString(QChar(got)));
            QVERIFY2(!encoder.hasError() && back == byte,
                qPrintable(QStringLiteral("U+%1 of byte 0x%2 is written back as %3")
                               .arg(got, 4, 16, QLatin1Char('0'))
                               .arg(b, 2, 16, QLatin1Char('0'))
                               .arg(QString::fromLatin1(back.toHex()))));
#endif
        }
    }
};

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
