#include "classlist/ClassListReader.h"
#include "classlist/CsvSheet.h"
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
    void readsTable_data();
    void readsTable();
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

// A table of a few columns (the school's teachers): the used range's first three columns, row by
// row, a row as "a|b|c" with "-" for an empty cell.
void TestCsvSheet::readsTable_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("columns beyond the third left out")
        << QByteArray("a;b;c;d\n1;2;3\n;x\n") << QStringList { "a|b|c", "1|2|3", "-|x|-" };
    // The used range starts at the first column once a later row fills it: the cells of the
    // earlier rows move right, and the last of them falls outside.
    QTest::newRow("a first column filled further down")
        << QByteArray(";Класс;Предмет;Учитель\nзаметка;7А;Алгебра;Иванова\n")
        << QStringList { "-|Класс|Предмет", "заметка|7А|Алгебра" };
    QTest::newRow("Windows-1251, commas") << QByteArray("7\xC0,\xD4\xE8\xE7\xE8\xEA\xE0,\xC8\xE2\xE0\xED\xEE\xE2\n")
                                          << QStringList { "7А|Физика|Иванов" };
}

void TestCsvSheet::readsTable()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);
    const FirstColumn read = CsvSheet::firstColumn(text, 3);
    QCOMPARE(read.failure, FirstColumn::Failure::None);
    QStringList rows;
    for (const QList<std::optional<QString>> &row : read.rows) {
        QStringList cells;
        for (const std::optional<QString> &cell : row)
            cells << cell.value_or(QStringLiteral("-"));
        rows << cells.join(QLatin1Char('|'));
    }
    QCOMPARE(rows, expected);
}

QTEST_GUILESS_MAIN(TestCsvSheet)
#include "tst_csvsheet.moc"
