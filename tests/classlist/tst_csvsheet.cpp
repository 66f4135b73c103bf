#include "classlist/ClassListReader.h"
#include "codec/Cp1251.h"

#include <QtTest>

using Names = QList<std::optional<QByteArray>>;
Q_DECLARE_METATYPE(Names)

namespace
{

// Expected names written in UTF-8 here, compared as Windows-1251 bytes.
Names names(std::initializer_list<const char *> list)
{
    Names out;
    for (const char *n : list)
        out.append(n ? std::optional<QByteArray>(Cp1251::fromUnicode(QString::fromUtf8(n))) : std::nullopt);
    return out;
}

} // namespace

// CSV text as spreadsheets and people write it: what the cells of the first
// column are, or why the text is no list.
class TestCsvSheet : public QObject
{
    Q_OBJECT
private slots:
    void readsCells_data();
    void readsCells();
    void rejectsText_data();
    void rejectsText();
};

void TestCsvSheet::readsCells_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Names>("expected");

    QTest::newRow("separators and line breaks in quotes")
        << QByteArray("a;b\n\"x;y\";z\n\"two\nlines\";w\r\n") << names({ "a", "x;y", "two lines" });
    QTest::newRow("doubled quotes") << QByteArray("\"He said \"\"hi\"\"\";1\n\"\"\"\"\n")
                                    << names({ "He said \"hi\"", "\"" });
    QTest::newRow("quote inside an unquoted field") << QByteArray("O\"Neil;1\n") << names({ "O\"Neil" });
    QTest::newRow("blanks after the closing quote") << QByteArray("\"a\"  ;b\n\"c\" \nd") << names({ "a", "c", "d" });
    QTest::newRow("quote left open at the end") << QByteArray("a\n\"open;x\nend") << names({ "a", "open;x end" });
    QTest::newRow("quote alone at the end") << QByteArray("a\nb\n\"") << names({ "a", "b" });
    QTest::newRow("empty lines inside the list")
        << QByteArray("a\n\n;\nb\n\n") << names({ "a", nullptr, nullptr, "b" });
    QTest::newRow("empty quoted field") << QByteArray("\"\";x\nb") << names({ nullptr, "b" });
    QTest::newRow("carriage return alone") << QByteArray("a\rb\n") << names({ "a b" });
    QTest::newRow("comma when the first line has most")
        << QByteArray("a,b;c,d\n\"x,y\",z;w\n") << names({ "a", "x,y" });
    QTest::newRow("tab when the first line has most") << QByteArray("a\tb\nc;d\te\n") << names({ "a", "c;d" });
    QTest::newRow("two byte order marks")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\xD0\x98\xD0\xB2\n") << names({ "Ив" });
    QTest::newRow("Windows-1251") << QByteArray("\xC8\xE2\xE0\xED;\xCF\n") << names({ "Иван" });
}

void TestCsvSheet::readsCells()
{
    QFETCH(QByteArray, text);
    QFETCH(Names, expected);
    const ClassListReader::Result r = ClassListReader::readData(text, QStringLiteral("9Б.csv"));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.list.names, expected);
}

void TestCsvSheet::rejectsText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("cause");

    const QString damaged = QStringLiteral("(CSV) повреждён");
    QTest::newRow("text after the closing quote") << QByteArray("a\n\"b\"c;d\n") << damaged;
    QTest::newRow("doubled quote in a field left open") << QByteArray("a\n\"b\"\"c\n") << damaged;
    QTest::newRow("only separators") << QByteArray(";;\n;\n") << QStringLiteral("нет ни одной заполненной ячейки");
    QByteArray tall;
    for (int i = 0; i < 70000; ++i)
        tall += "a\n";
    QTest::newRow("more rows than a class has") << tall << QStringLiteral("слишком много строк");
}

void TestCsvSheet::rejectsText()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, cause);
    const ClassListReader::Result r = ClassListReader::readData(text, QStringLiteral("9Б.csv"));
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(cause) && r.error.contains(QStringLiteral("«9Б.csv»")), qPrintable(r.error));
}

QTEST_GUILESS_MAIN(TestCsvSheet)
#include "tst_csvsheet.moc"
