/*
 * Checks ClassListReader: read on fixture files by path, and readData on bytes with a file name
 * used in messages. A Result carries ok, an error text and the list's names as optional
 * Windows-1251 bytes, with nullopt for an empty cell. The helpers build little BIFF streams by
 * hand: le writes 16-bit words low byte first, rec puts an id and a length before a body, and
 * workbook and biff5 assemble global records whose sheet entries point at sheet streams appended
 * after them. Failure rows expect a cause phrase and the file name in «». Open failures are
 * planted by swapping the open call of the file layer and restoring it afterwards. The fuzz and
 * truncation tests take readerFault's verdict on each result.
 */
#include "../fuzz/ReaderChecks.h"
#include "classlist/ClassListReader.h"
#include "codec/Cp1251.h"
#include "os/SystemCalls.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

using Names = QList<std::optional<QByteArray>>;
// Registering Names as a metatype lets it serve as a QTest data column.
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

// Little BIFF streams written by hand, for the records no writer at hand makes.
QByteArray le(std::initializer_list<quint16> words)
{
    QByteArray b;
    for (quint16 w : words)
        b.append(char(w & 0xFF)).append(char(w >> 8));
    return b;
}

// A record is its id and its body length, each as one word, followed by the body; the length is
// cut to 16 bits.
QByteArray rec(quint16 id, const QByteArray &body)
{
    return le({ id, quint16(body.size()) }) + body;
}

QByteArray sheetBof()
{
    return rec(0x0809, le({ 0x0600, 0x0010, 0, 0, 0, 0, 0, 0 }));
}
QByteArray eof()
{
    return rec(0x000A, {});
}
// The body holds row, column, a zero word and the text length, then a flag byte 0 before 8-bit
// text. The surrogates row uses flag 1 before UTF-16 words instead.
QByteArray label(quint16 row, quint16 col, const QByteArray &latin1)
{
    return rec(0x0204, le({ row, col, 0, quint16(latin1.size()) }) + QByteArray(1, '\0') + latin1);
}

// Globals with the given sheets (kind 0 = worksheet, 2 = chart) and active tab;
// each sheet's substream is appended after the globals.
QByteArray workbook(const QList<QPair<uchar, QByteArray>> &sheets, quint16 activeTab)
{
    QByteArray globals = rec(0x0809, le({ 0x0600, 0x0005, 0, 0, 0, 0, 0, 0 }));
    globals += rec(0x003D, le({ 0, 0, 100, 100, 0x38, activeTab, 0, 1, 600 }));
    int boundSheetsSize = 0;
    for (int i = 0; i < sheets.size(); ++i)
        boundSheetsSize += 4 + 8 + 1;
    int offset = int(globals.size()) + boundSheetsSize + 4;
    QByteArray body;
    for (const auto &[kind, stream] : sheets) {
        globals += rec(0x0085,
            le({ quint16(offset), quint16(offset >> 16) }) + QByteArray(1, '\0') + QByteArray(1, char(kind))
                + QByteArray(1, '\1') + QByteArray(1, '\0') + "S");
        offset += int(stream.size());
        body += stream;
    }
    return globals + eof() + body;
}

// A BIFF5 workbook with one sheet whose A1 is the given bytes, in the given code page.
QByteArray biff5(quint16 codePage, const QByteArray &text)
{
    QByteArray sheet
        = rec(0x0809, le({ 0x0500, 0x0010, 0, 0 })) + rec(0x0204, le({ 0, 0, 0, quint16(text.size()) }) + text) + eof();
    QByteArray globals = rec(0x0809, le({ 0x0500, 0x0005, 0, 0 })) + rec(0x0042, le({ codePage }));
    int offset = int(globals.size()) + 4 + 8 + 4;
    globals += rec(0x0085, le({ quint16(offset), quint16(offset >> 16), 0 }) + "\1S");
    return globals + eof() + sheet;
}

// Returns an empty array when the file cannot be opened; callers check for emptiness.
QByteArray readFixture(const QString &name)
{
    QFile f(fixture(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestClassListReader : public QObject
{
    Q_OBJECT
private slots:
    void readsList_data();
    void readsList();
    void namesAreWindows1251Bytes();
    void reportsFailures_data();
    void reportsFailures();
    void openFailureSaysItsCause_data();
    void openFailureSaysItsCause();
#ifndef Q_OS_WIN // pipes and links to devices: POSIX's
    void notARegularFile_data();
    void notARegularFile();
#endif
    void readsCraftedRecords_data();
    void readsCraftedRecords();
    void rejectsCraftedRecords_data();
    void rejectsCraftedRecords();
    void readsFuzzFindings_data();
    void readsFuzzFindings();
    void survivesTruncationAtEveryLength_data();
    void survivesTruncationAtEveryLength();
};

void TestClassListReader::readsList_data()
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
    // A nullptr marks an empty cell inside the range, which stays in the list as a gap rather than
    // being dropped.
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
    QTest::newRow("Gnumeric xlsx") << "gnumeric.xlsx"
                                   << names({ "Лебедев", "Макарова", "Никитин", "Осипова", "Павлов", "Романова" });
    QTest::newRow("Gnumeric ods") << "gnumeric.ods"
                                  << names({ "Лебедев", "Макарова", "Никитин", "Осипова", "Павлов", "Романова" });
    QTest::newRow("xlsx, second sheet active, from C5")
        << "openpyxl_c5_second.xlsx" << names({ "Орлов", "Соколова", nullptr, "Волков", "17", "2.5" });
    QTest::newRow("ods, second sheet active, from C5")
        << "c5_second.ods" << names({ "Орлов", "Соколова", nullptr, "Волков", "17", "2.5" });
    QTest::newRow("xlsx with shared strings, rich text and formulas")
        << "xlsxwriter.xlsx" << names({ "Фёдоров", "Харитонова", "Фёдоров", "Цветкова Ю.", "Чернов", "5" });
    QTest::newRow("ods with rich text and formulas")
        << "gnumeric_rich.ods" << names({ "Фёдоров", "Харитонова", "Фёдоров", "Цветкова Ю.", "Чернов", "5" });
    QTest::newRow("CSV from Excel: Windows-1251, ';', CR LF, quotes")
        << "excel_1251.csv"
        << names({ "Список 7В", "Абрамов", "Беляева; староста", "Гусев \"младший\"", nullptr, "Дьякова" });
    QTest::newRow("CSV in UTF-8 with BOM, ',', second column")
        << "utf8_bom.csv" << names({ "Ёлкин", "Щукина, Анна", "?ukasz" });
    QTest::newRow("CSV with tabs") << "tabs.csv" << names({ "Жаров", "Зуева" });
}

void TestClassListReader::readsList()
{
    QFETCH(QString, file);
    QFETCH(Names, expected);
    ClassListReader::Result r = ClassListReader::read(fixture(file));
    // A successful read must also leave the error text empty.
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(r.error.isEmpty());
    QCOMPARE(r.list.rowCount(), expected.size());
    QCOMPARE(r.list.names, expected);
}

void TestClassListReader::namesAreWindows1251Bytes()
{
    ClassListReader::Result r = ClassListReader::read(fixture("plain.xls"));
    QVERIFY(r.ok);
    // "Иванов" in Windows-1251.
    QCOMPARE(*r.list.names.at(0), QByteArray("\xC8\xE2\xE0\xED\xEE\xE2"));
}

void TestClassListReader::reportsFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("cause");

    QTest::newRow("missing") << fixture("9Б.xls") << "не найден";
    QTest::newRow("damaged") << fixture("damaged.xls") << "повреждена";
    QTest::newRow("not a workbook") << fixture("not_a_workbook.xls") << "не является книгой Excel";
    QTest::newRow("empty sheet") << fixture("empty_sheet.xls") << "нет ни одной заполненной ячейки";
    // fixture("") is the fixture folder itself, whose path ends in a slash.
    QTest::newRow("folder") << fixture("") << "папка";
    QTest::newRow("web page saved as .xls") << fixture("html_table.xls") << "веб-страница";
    QTest::newRow("zip that unpacks to 40 MB") << fixture("zip_bomb.xlsx") << "слишком велик";
    QTest::newRow("OpenDocument with a password") << fixture("password.ods") << "паролем";
    QTest::newRow("cell repeated over a million rows") << fixture("repeat_bomb.ods") << "слишком много строк";
    QTest::newRow("Excel 2007 workbook with a password") << fixture("password.xlsx") << "паролем";
}

void TestClassListReader::reportsFailures()
{
    QFETCH(QString, path);
    QFETCH(QString, cause);
    ClassListReader::Result r = ClassListReader::read(path);
    QVERIFY(!r.ok);
    QVERIFY(r.list.names.isEmpty());
    QVERIFY2(r.error.contains(cause), qPrintable(r.error));
    QString name = QFileInfo(path).fileName();
    // For a path with no file name, such as the folder row, the check for the name in «» is
    // skipped.
    if (!name.isEmpty())
        QVERIFY2(r.error.contains(QStringLiteral("«") + name + QStringLiteral("»")), qPrintable(r.error));
}

namespace
{

// The fault an open of the list meets, planted in the file layer.
Os::Fault plantedFault = Os::Fault::None;

// Returns a failing status carrying the planted fault, without touching the disk; it has no state
// of its own, so the fault comes through the global.
Os::Result<Os::System::RawHandle> failingOpen(const Os::NativePath &, const Os::OpenMode &)
{
    return Os::Status(plantedFault);
}

} // namespace

// A list that cannot be opened is named with the cause the file layer gives.
void TestClassListReader::openFailureSaysItsCause_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("cause");
    QTest::newRow("no right to read") << int(Os::Fault::Denied) << "нет прав на чтение этого файла";
    QTest::newRow("held by another program") << int(Os::Fault::Busy) << "файл занят другой программой";
    QTest::newRow("a disk that fails") << int(Os::Fault::Io) << "ошибка чтения диска";
}

void TestClassListReader::openFailureSaysItsCause()
{
    QFETCH(int, fault);
    QFETCH(QString, cause);
    plantedFault = Os::Fault(fault);
    Os::System::calls().open = failingOpen;
    const ClassListReader::Result r = ClassListReader::read(fixture("plain.xls"));
    // The real calls are put back before any check, so a failing QVERIFY, which returns at once,
    // cannot leave the failing open in place for later tests.
    Os::System::calls() = Os::System::systemCalls();
    QVERIFY(!r.ok);
    // The message is compared whole: the file name in «», then the cause the file layer gave.
    QCOMPARE(r.error, QStringLiteral("Не удалось открыть файл списка класса «plain.xls»: %1.").arg(cause));
}

// A name of a class list that is no regular file: the reader returns at once,
// unable to read it, as for any list it cannot read.
#ifndef Q_OS_WIN
void TestClassListReader::notARegularFile_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("pipe") << "pipe";
    QTest::newRow("link to a pipe") << "link to a pipe";
    QTest::newRow("link to /dev/zero") << "link to /dev/zero";
    QTest::newRow("link to /dev/urandom") << "link to /dev/urandom";
}

void TestClassListReader::notARegularFile()
{
    QFETCH(QString, what);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("9Б.xls"));
    const QByteArray name = QFile::encodeName(path);
    const QByteArray pipe = QFile::encodeName(dir.filePath(QStringLiteral("pipe")));
    if (what == QLatin1String("pipe")) {
        // The pipe itself takes the list's name.
        QCOMPARE(::mkfifo(name.constData(), 0666), 0);
    } else if (what == QLatin1String("link to a pipe")) {
        QCOMPARE(::mkfifo(pipe.constData(), 0666), 0);
        QCOMPARE(::symlink(pipe.constData(), name.constData()), 0);
    } else {
        // what.mid(8) drops "link to ", for example leaving "/dev/zero" as the link's target.
        QCOMPARE(::symlink(QFile::encodeName(what.mid(8)).constData(), name.constData()), 0);
    }

    const ClassListReader::Result r = ClassListReader::read(path);
    QVERIFY(!r.ok);
    QVERIFY(r.list.names.isEmpty());
    // The message must name the file as no regular file and tell the user to save the class list.
    QVERIFY2(r.error.contains(QStringLiteral("«9Б.xls» — не обычный файл")), qPrintable(r.error));
    QVERIFY2(r.error.contains(QStringLiteral("сохраните список класса")), qPrintable(r.error));
}
#endif

void TestClassListReader::readsCraftedRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Names>("expected");

    // A formula's text result comes in the STRING record after it; a number result is in the formula itself.
    QByteArray formulas = sheetBof() + rec(0x0006, le({ 0, 0, 0, 0, 0, 0, 0xFFFF, 0, 0, 0, 0 }))
        + rec(0x0207, le({ 5 }) + QByteArray(1, '\0') + "Frolo")
        + rec(0x0006, le({ 1, 0, 0, 0, 0, 0, 0x4008, 0, 0, 0, 0 })) + eof();
    QTest::newRow("formula results") << formulas << names({ "Frolo", "3" });

    QByteArray first = sheetBof() + label(0, 0, "First") + eof();
    QByteArray second = sheetBof() + label(0, 0, "Second") + eof();
    // With only two sheets, active tab 7 points nowhere, so the first sheet is read.
    QTest::newRow("active tab out of range reads the first sheet")
        << workbook({ { 0, first }, { 0, second } }, 7) << names({ "First" });
    QTest::newRow("active tab 1") << workbook({ { 0, first }, { 0, second } }, 1) << names({ "Second" });

    // RK numbers: 17 as an integer, 2.5 as 250/100.
    QByteArray rk = sheetBof() + rec(0x027E, le({ 0, 0, 0, (17 << 2 | 2) & 0xFFFF, 0 }))
        + rec(0x027E, le({ 1, 0, 0, (250 << 2 | 3) & 0xFFFF, 0 })) + eof();
    QTest::newRow("RK numbers") << rk << names({ "17", "2.5" });

    // UTF-16 with a pair outside the BMP and a lone surrogate: each one '?'.
    QByteArray utf16 = sheetBof()
        + rec(0x0204, le({ 0, 0, 0, 4 }) + QByteArray(1, '\1') + le({ 0x0410, 0xD83D, 0xDE00, 0xDC00 })) + eof();
    QTest::newRow("surrogates") << utf16 << names({ "А??" });

    // BIFF5 text in its code page; a byte the code page leaves undefined is '?'.
    QTest::newRow("BIFF5 cp1251") << biff5(1251, "\xC8\xE2\xE0\xED") << names({ "Иван" });
    QTest::newRow("BIFF5 cp1251, undefined 0x98") << biff5(1251, "\xC8\x98\xE0") << names({ "И?а" });
    QTest::newRow("BIFF5 cp1252, undefined 0x81 and 0x8D") << biff5(1252,
        "A\x81"
        "B\x8D") << names({ "A?B?" });
    QTest::newRow("BIFF5 cp866") << biff5(866, "\x88\xA2\xA0\xAD") << names({ "Иван" });
    // A line break or a tab typed into a cell is a space, so that a name stays on one line.
    QTest::newRow("BIFF8 control characters")
        << QByteArray(sheetBof() + label(0, 0, "An\nna\tLi\x7F") + eof()) << names({ "An na Li " });
    // CR and LF are two characters, so they give two spaces between И and в.
    QTest::newRow("BIFF5 control characters") << biff5(1251, "\xC8\r\n\xE2") << names({ "И  в" });
    // The text fills its record to the last byte.
    QTest::newRow("text filling its record")
        << QByteArray(sheetBof() + rec(0x0204, le({ 0, 0, 0, 3 }) + QByteArray(1, '\0') + "abc") + eof())
        << names({ "abc" });
}

void TestClassListReader::readsCraftedRecords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Names, expected);
    ClassListReader::Result r = ClassListReader::readData(bytes, "9Б.xls");
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.list.names, expected);
}

void TestClassListReader::rejectsCraftedRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("cause");

    QTest::newRow("text longer than its record")
        << QByteArray(sheetBof() + rec(0x0204, le({ 0, 0, 0, 60000 }) + QByteArray(1, '\0') + "abc") + eof())
        << "повреждена";
    // The boundary: one character more than the record holds.
    QTest::newRow("text one byte longer than its record")
        << QByteArray(sheetBof() + rec(0x0204, le({ 0, 0, 0, 4 }) + QByteArray(1, '\0') + "abc") + eof())
        << "повреждена";
    // The index 5 points past a string table the stream never supplies.
    QTest::newRow("string table index past its end")
        << QByteArray(sheetBof() + rec(0x00FD, le({ 0, 0, 0, 5, 0 })) + eof()) << "повреждена";
    // The header claims 200 bytes of body, but only 2 follow before the stream ends.
    QTest::newRow("record running past the end") << QByteArray(sheetBof() + le({ 0x0204, 200 }) + "xx") << "повреждена";
    // The password record comes before a readable label, and the stream is still refused.
    QTest::newRow("password") << QByteArray(sheetBof() + rec(0x002F, le({ 0, 0 })) + label(0, 0, "A") + eof())
                              << "паролем";
    QTest::newRow("chart sheet active") << workbook(
        { { 0, sheetBof() + label(0, 0, "A") + eof() }, { 2, sheetBof() + eof() } }, 1)
                                        << "диаграмма";
    // The offset words 0xFFF0 and 0x7FFF put the sheet far past the end of these few bytes.
    QTest::newRow("sheet offset outside the stream") << QByteArray(rec(0x0809, le({ 0x0600, 0x0005, 0, 0, 0, 0, 0, 0 }))
        + rec(0x0085, le({ 0xFFF0, 0x7FFF, 0 }) + "\1\0S") + eof())
                                                     << "повреждена";
    // A stream that opens with this older header is refused with a message naming Excel 4.0.
    QTest::newRow("Excel 4.0 workbook") << QByteArray(rec(0x0409, le({ 0, 0x0100, 0 })) + eof()) << "Excel 4.0";
}

void TestClassListReader::rejectsCraftedRecords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, cause);
    ClassListReader::Result r = ClassListReader::readData(bytes, "9Б.xls");
    QVERIFY(!r.ok);
    // The name passed to readData, 9Б.xls, must appear in «» in the message.
    QVERIFY2(r.error.contains(cause) && r.error.contains("«9Б.xls»"), qPrintable(r.error));
}

// Inputs the fuzzer found; each must give a list or a message.
void TestClassListReader::readsFuzzFindings_data()
{
    QTest::addColumn<QString>("file");
    const QStringList files = QDir(fixture("fuzz")).entryList(QDir::Files);
    // An empty folder would produce no rows and pass silently, so at least one file is required.
    QVERIFY(!files.isEmpty());
    for (const QString &f : files)
        QTest::newRow(qPrintable(f)) << "fuzz/" + f;
}

void TestClassListReader::readsFuzzFindings()
{
    QFETCH(QString, file);
    ClassListReader::Result r = ClassListReader::read(fixture(file));
    // readerFault gives a description of what is wrong with the result, or null when it is
    // acceptable.
    const char *fault = readerFault(r, QFileInfo(file).fileName());
    QVERIFY2(!fault, fault);
}

// Every prefix of real files: a list or a message, never a crash. A prefix
// that reads gives the first names of the whole file, the last one possibly
// cut short (a CSV line cut in the middle).
void TestClassListReader::survivesTruncationAtEveryLength_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("prefixesRead"); // a bare stream: its prefixes that end on a record or line do
    QTest::newRow("plain.xls") << "plain.xls" << false;
    QTest::newRow("gnumeric_biff7.xls") << "gnumeric_biff7.xls" << false;
    QTest::newRow("long_names.xls") << "long_names.xls" << false;
    QTest::newRow("gnumeric.xlsx") << "gnumeric.xlsx" << false;
    QTest::newRow("biff2.xls") << "biff2.xls" << true;
    QTest::newRow("excel_1251.csv") << "excel_1251.csv" << true;
}

void TestClassListReader::survivesTruncationAtEveryLength()
{
    QFETCH(QString, file);
    QFETCH(bool, prefixesRead);
    QByteArray bytes = readFixture(file);
    QVERIFY(!bytes.isEmpty());
    ClassListReader::Result whole = ClassListReader::readData(bytes, file);
    // The whole file must read, because every prefix is compared with its names.
    QVERIFY(whole.ok);
    int reads = 0;
    // Every length from 0 up to one byte short of the whole file is tried.
    for (qsizetype len = 0; len < bytes.size(); ++len) {
        ClassListReader::Result r = ClassListReader::readData(bytes.left(len), file);
        const char *fault = readerFault(r, file);
        QVERIFY2(!fault, qPrintable(QStringLiteral("%1 at %2 bytes").arg(fault).arg(len)));
        if (!r.ok)
            continue;
        ++reads;
        const Names &got = r.list.names;
        // A prefix can never give more names than the whole file.
        QVERIFY2(got.size() <= whole.list.names.size(), qPrintable(QString::number(len)));
        for (qsizetype i = 0; i < got.size(); ++i) {
            const auto &full = whole.list.names.at(i);
            bool last = i == got.size() - 1;
            // Each name must equal the whole file's name at the same index. Only the last may be a
            // present name that the full name starts with, such as "Абр" cut from "Абрамов"; an
            // empty cell matches only an empty cell.
            bool same = got.at(i) == full || (last && got.at(i) && full && full->startsWith(*got.at(i)));
            QVERIFY2(same, qPrintable(QStringLiteral("row %1 at %2 bytes").arg(i).arg(len)));
        }
    }
    // reads > 0 must equal prefixesRead: the files marked false give no readable prefix, while
    // biff2.xls and the CSV give at least one.
    QCOMPARE(reads > 0, prefixesRead);
}

QTEST_GUILESS_MAIN(TestClassListReader)
#include "tst_classlistreader.moc"
