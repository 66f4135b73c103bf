// The program's Windows-1251 converter against bytes written out by hand, and
// the tests' own table (Text1251.h) against the same bytes, so that neither
// can drift with the other.
#include "SystemConverter.h"
#include "Text1251.h"
#include "codec/Cp1251.h"

#include <QTest>

class TestCp1251 : public QObject
{
    Q_OBJECT
private slots:
    void bytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ё") << QStringLiteral("ё") << QByteArray("\xB8");
        QTest::newRow("Ё") << QStringLiteral("Ё") << QByteArray("\xA8");
        QTest::newRow("№") << QStringLiteral("№") << QByteArray("\xB9");
        QTest::newRow("«»") << QStringLiteral("«»") << QByteArray("\xAB\xBB");
        QTest::newRow("„“”") << QStringLiteral("„“”") << QByteArray("\x84\x93\x94");
        QTest::newRow("А Я а я") << QStringLiteral("А Я а я") << QByteArray("\xC0 \xDF \xE0 \xFF");
        QTest::newRow("surname") << QStringLiteral("Пётр Ёлкин") << QByteArray("\xCF\xB8\xF2\xF0 \xA8\xEB\xEA\xE8\xED");
        QTest::newRow("file name") << QStringLiteral("9Б.xls") << QByteArray("9\xC1.xls");
        QTest::newRow("ASCII") << QStringLiteral("Save.txt\r\n") << QByteArray("Save.txt\r\n");
    }
    void bytes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Cp1251::fromUnicode(text), bytes);
        QCOMPARE(Cp1251::toUnicode(bytes), text);
        QCOMPARE(Cp1251::fileName(bytes), text);
        QCOMPARE(cp(text), bytes);
    }

    void charactersOutsideTheCodePage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("Polish letter") << QStringLiteral("Łuk") << QByteArray("?uk");
        // Latin-1 letters have no place in Windows-1251: they must not land on the Cyrillic letters
        // that share their codes in Latin-1 (é is 0xE9, which is й in Windows-1251).
        QTest::newRow("Latin-1 letters") << QStringLiteral("Beyoncé Åsa ß") << QByteArray("Beyonc? ?sa ?");
        QTest::newRow("check mark") << QStringLiteral("да✓") << QByteArray("\xE4\xE0?");
        QTest::newRow("outside the BMP, one mark") << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
        QTest::newRow("a lone surrogate, the next letter kept")
            << QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") << QByteArray("a?b");
    }
    void charactersOutsideTheCodePage()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Cp1251::fromUnicode(text), bytes);
        QCOMPARE(cp(text), bytes);
    }

    void canHold_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<bool>("held");
        QTest::newRow("ё") << QStringLiteral("ё") << true;
        QTest::newRow("№") << QStringLiteral("№") << true;
        QTest::newRow("»") << QStringLiteral("»") << true;
        QTest::newRow("a") << QStringLiteral("a") << true;
        QTest::newRow("Ł") << QStringLiteral("Ł") << false;
        QTest::newRow("é") << QStringLiteral("é") << false;
        QTest::newRow("✓") << QStringLiteral("✓") << false;
    }
    void canHold()
    {
        QFETCH(QString, character);
        QFETCH(bool, held);
        QCOMPARE(Cp1251::canHold(character.at(0)), held);
    }

    // The program's own table, which stands where Qt has no converter (Qt without
    // ICU, as on Windows), says what the system's converter says: every byte, every character.
    void agreesWithTheSystemsConverter()
    {
        const SystemConverter system(1251, "windows-1251");
        QVERIFY2(system.isValid(), "no Windows-1251 converter here");
        for (int b = 0; b < 0x100; ++b)
            QCOMPARE(Cp1251::toUnicode(QByteArray(1, char(b))), system.decode(char(b)));
        for (int c = 0; c < 0x10000; ++c) {
            if (QChar::isSurrogate(char32_t(c)))
                continue;
            const QChar ch { char16_t(c) };
            QByteArray expected = system.encode(ch);
            if (expected.size() != 1)
                expected = "?";
            QCOMPARE(Cp1251::fromUnicode(QString(ch)), expected);
            QCOMPARE(Cp1251::canHold(ch), expected != "?" || c == '?');
        }
    }
};

QTEST_GUILESS_MAIN(TestCp1251)
#include "tst_cp1251.moc"
