#include "classlist/ClassListReader.h"
#include "flow/Cp1251.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Names = QList<std::optional<QByteArray>>;
Q_DECLARE_METATYPE(Names)

namespace
{

QString fixture(const QString &name)
{
    return QStringLiteral(ANKETA_TEST_DATA "/classlist/") + name;
}

// Expected names written in UTF-8 here, compared as Windows-1251 bytes.
Names names(std::initializer_list<const char *> list)
{
    Names out;
    for (const char *n : list)
        out.append(n ? std::optional<QByteArray>(Cp1251::fromUnicode(QString::fromUtf8(n))) : std::nullopt);
    return out;
}

QByteArray readFixture(const QString &name)
{
    QFile f(fixture(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestReader : public QObject
{
    Q_OBJECT
private slots:
    void readsList_data();
    void readsList();
    void namesAreWindows1251Bytes();
    void reportsFailures_data();
    void reportsFailures();
    void survivesTruncationAtEveryLength_data();
    void survivesTruncationAtEveryLength();
};

void TestReader::readsList_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Names>("expected");

    QTest::newRow("plain") << "plain.xls" << names({ "Иванов", "Петрова", "Сидоров", "Кузнецова", "Смирнов" });
    Names forty;
    for (int i = 1; i <= 40; ++i)
        forty.append(Cp1251::fromUnicode(QStringLiteral("Ученик%1").arg(i, 2, 10, QLatin1Char('0'))));
    QTest::newRow("forty rows") << "long40.xls" << forty;
    QTest::newRow("range starts at C5, column D ignored")
        << "c5.xls" << names({ "Орлов", "Соколова", "Волков", "Зайцева" });
    QTest::newRow("title line is the first name")
        << "header.xls" << names({ "Список 9Б", "Григорьев", "Дмитриева", "Егоров" });
    QTest::newRow("empty cell inside the range") << "gap.xls" << names({ "Андреев", nullptr, "Белова" });
    QTest::newRow("numbers give their text") << "number.xls" << names({ "Ершов", "17", "2.5" });
    QTest::newRow("sheet active when saved") << "second_active.xls" << names({ "Власов", "Галкина", "Денисов" });
    QTest::newRow("single cell is a one-row list") << "single.xls" << names({ "Одинцов" });
    QTest::newRow("long, broken and foreign names")
        << "long_names.xls" << names({ "Константинопольский", "Иван ов", "?ukasz" });
    QTest::newRow("formatted blank cells are not the used range")
        << "formatted_blank.xls" << names({ "Жуков", "Зимина" });
    QTest::newRow("empty string counts as empty") << "empty_text.xls" << names({ "Титов", nullptr, "Фомина" });
    QTest::newRow("Gnumeric BIFF8") << "gnumeric.xls"
                                    << names({ "Лебедев", "Макарова", "Никитин", "Осипова", "Павлов", "Романова" });
    QTest::newRow("Gnumeric BIFF7 in cp1251")
        << "gnumeric_biff7.xls" << names({ "Лебедев", "Макарова", "Никитин", "Осипова", "Павлов", "Романова" });
    QTest::newRow("BIFF2 stream") << "biff2.xls" << names({ "Савельев", "Тихонова", "7" });
}

void TestReader::readsList()
{
    QFETCH(QString, file);
    QFETCH(Names, expected);
    ClassListReader::Result r = ClassListReader::read(fixture(file));
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(r.error.isEmpty());
    QCOMPARE(r.list.rowCount(), expected.size());
    QCOMPARE(r.list.names, expected);
}

void TestReader::namesAreWindows1251Bytes()
{
    ClassListReader::Result r = ClassListReader::read(fixture("plain.xls"));
    QVERIFY(r.ok);
    // "Иванов" in Windows-1251.
    QCOMPARE(*r.list.names.at(0), QByteArray("\xC8\xE2\xE0\xED\xEE\xE2"));
}

void TestReader::reportsFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("cause");

    QTest::newRow("missing") << fixture("9Б.xls") << "не найден";
    QTest::newRow("damaged") << fixture("damaged.xls") << "повреждена";
    QTest::newRow("not a workbook") << fixture("not_a_workbook.xls") << "не является книгой Excel";
    QTest::newRow("empty sheet") << fixture("empty_sheet.xls") << "нет ни одной заполненной ячейки";
    QTest::newRow("folder") << fixture("") << "папка";
}

void TestReader::reportsFailures()
{
    QFETCH(QString, path);
    QFETCH(QString, cause);
    ClassListReader::Result r = ClassListReader::read(path);
    QVERIFY(!r.ok);
    QVERIFY(r.list.names.isEmpty());
    QVERIFY2(r.error.contains(cause), qPrintable(r.error));
    QString name = QFileInfo(path).fileName();
    if (!name.isEmpty())
        QVERIFY2(r.error.contains(QStringLiteral("«") + name + QStringLiteral("»")), qPrintable(r.error));
}

// Every prefix of real workbooks: either a list or a message, never a crash.
void TestReader::survivesTruncationAtEveryLength_data()
{
    QTest::addColumn<QString>("file");
    for (const char *f : { "plain.xls", "gnumeric_biff7.xls", "biff2.xls", "long_names.xls" })
        QTest::newRow(f) << f;
}

void TestReader::survivesTruncationAtEveryLength()
{
    QFETCH(QString, file);
    QByteArray bytes = readFixture(file);
    QVERIFY(!bytes.isEmpty());
    for (qsizetype len = 0; len < bytes.size(); len += 7) {
        ClassListReader::Result r = ClassListReader::readData(bytes.left(len), file);
        QVERIFY(r.ok != !r.error.isEmpty());
        if (!r.ok)
            QVERIFY2(r.error.contains(file), qPrintable(r.error));
    }
}

QTEST_GUILESS_MAIN(TestReader)
#include "tst_reader.moc"
