/*
 * Exercises the results-report reader from the single record line up to the folder walk.
 * parseRecord checks one record line and fills a Record. parseResultsFile splits a whole file into
 * lines and checks the record counter. classFromFileName and findResultsFiles find files and tell
 * their class from the name. readResultsFile opens a file, or a FoundFile from the walk, may
 * prefer the journal kept beside it, and appends every Problem to the caller's vector; a test
 * passes only when both the records read and the problems noted match.
 */
#include "FoundNames.h"
#include "PlantedJournal.h"
#include "ReportRecord.h"
#include "WorkingFolder.h"
#include "codec/Cp1251.h"
#include "flow/AnswerSheet.h"
#include "os/SystemCalls.h"
#include "report/ResultsReader.h"
#include "results/ResultRecord.h"
#include "results/ResultsFile.h"
#include "results/ResultsJournal.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Report;

// Registers std::optional<qint32> with Qt's meta-type system, the type the seconds fields are
// compared as.
Q_DECLARE_METATYPE(std::optional<qint32>)

namespace
{

// Data rows cannot hold an empty optional in an int column, so this value marks an absent seconds
// field; opt turns it back into nullopt before the compare.
constexpr qint32 None = 1000; // a field left out: its value was 1000 or more

// Maps the None marker to an empty optional and passes every other value through. For example,
// opt(610) gives 610 and opt(1000) gives nullopt.
std::optional<qint32> opt(qint32 v)
{
    return v == None ? std::nullopt : std::optional<qint32>(v);
}

// Renders the ten grades as comma-separated text, writing NoGrade as «нет», so that a whole row of
// grades compares as one string against the data column.
QString gradesText(const Record &r)
{
    QStringList out;
    for (qint8 g : r.grades)
        out << (g == NoGrade ? QStringLiteral("нет") : QString::number(g));
    return out.join(QLatin1Char(','));
}

} // namespace

class TestReportReader : public QObject
{
    Q_OBJECT

private slots:
    void recordShapes_data();
    void recordShapes();
    void fieldsInPlace();
    void damagedRecords_data();
    void damagedRecords();
    void mutatedRecordsNeverCrash();
    void fileLayout_data();
    void fileLayout();
    void classFromName_data();
    void classFromName();
    void findsFilesRecursivelyInNameOrder();
    void readsWhatTheQuestionnaireStores();
    void unreadableFileIsAProblem_data();
    void unreadableFileIsAProblem();
    void namesThatAreNotUtf8();
    void storeCutShortInPlace_data();
    void storeCutShortInPlace();
    void unreadableJournalIsNoted();
    void plantedJournal_data();
    void plantedJournal();
    void strangersLinkNotRead();
    void everyDepthSearched();
    void excerptsLeftOut_data();
    void excerptsLeftOut();
};

// Each row gives the ten grades, the bytes of the two seconds fields, the expected line length and
// the values read back. A digit grade takes 12 bytes and a «нет» takes 14, so one «нет» gives 804
// + 2 = 806. A negative seconds value is its text plus 11 spaces: "-1234" gives 16 bytes instead
// of 12, hence 808.
void TestReportReader::recordShapes_data()
{
    QTest::addColumn<QStringList>("grades");
    QTest::addColumn<QByteArray>("secondsPart");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("gradesRead");
    QTest::addColumn<int>("gradeSeconds");
    QTest::addColumn<int>("totalSeconds");

    // One «нет» among the grades, plus the 0 that marks a subject not studied, at different
    // positions.
    const QStringList oneNo { "5", "нет", "4", "3", "2", "0", "5", "4", "3", "2" };
    QTest::newRow("usual 804") << tenOf("4") << pad("95") + pad("610") << 804 << "4,4,4,4,4,4,4,4,4,4" << 95 << 610;
    QTest::newRow("one нет: 806") << oneNo << pad("95") + pad("610") << 806 << "5,нет,4,3,2,0,5,4,3,2" << 95 << 610;
    QTest::newRow("ten нет: 824") << tenOf("нет") << pad("1") + pad("2") << 824
                                  << "нет,нет,нет,нет,нет,нет,нет,нет,нет,нет" << 1 << 2;
    QTest::newRow("not studied 0") << tenOf("0") << pad("0") + pad("0") << 804 << "0,0,0,0,0,0,0,0,0,0" << 0 << 0;
    QTest::newRow("seconds 9 and 10") << tenOf("5") << pad("9") + pad("10") << 804 << "5,5,5,5,5,5,5,5,5,5" << 9 << 10;
    QTest::newRow("seconds 99 and 100") << tenOf("5") << pad("99") + pad("100") << 804 << "5,5,5,5,5,5,5,5,5,5" << 99
                                        << 100;
    QTest::newRow("seconds 999 and 999") << tenOf("3") << pad("999") + pad("999") << 804 << "3,3,3,3,3,3,3,3,3,3" << 999
                                         << 999;
    // Without the total field the line ends at 792, and the absent field reads as nullopt; with
    // neither seconds field it ends at 780.
    QTest::newRow("total left out: 792") << tenOf("4") << pad("120") << 792 << "4,4,4,4,4,4,4,4,4,4" << 120 << None;
    QTest::newRow("both left out: 780") << tenOf("4") << QByteArray() << 780 << "4,4,4,4,4,4,4,4,4,4" << None << None;
    QTest::newRow("нет and total left out: 794") << oneNo << pad("7") << 794 << "5,нет,4,3,2,0,5,4,3,2" << 7 << None;
    QTest::newRow("нет and both left out: 782")
        << oneNo << QByteArray() << 782 << "5,нет,4,3,2,0,5,4,3,2" << None << None;
    QTest::newRow("negative grade seconds: 805")
        << tenOf("4") << "-5" + QByteArray(11, ' ') + pad("30") << 805 << "4,4,4,4,4,4,4,4,4,4" << -5 << 30;
    QTest::newRow("negative total seconds: 808")
        << tenOf("4") << pad("30") + "-1234" + QByteArray(11, ' ') << 808 << "4,4,4,4,4,4,4,4,4,4" << 30 << -1234;
    QTest::newRow("both negative: 806") << tenOf("2") << "-1" + QByteArray(11, ' ') + "-1" + QByteArray(11, ' ') << 806
                                        << "2,2,2,2,2,2,2,2,2,2" << -1 << -1;
    // INT_MIN takes 11 characters plus 11 spaces, 10 more than a padded field: 804 + 10 = 814.
    QTest::newRow("lowest int32: 814") << tenOf("2") << "-2147483648" + QByteArray(11, ' ') + pad("5") << 814
                                       << "2,2,2,2,2,2,2,2,2,2" << INT_MIN << 5;
    QTest::newRow("negative and total left out: 793")
        << tenOf("4") << "-9" + QByteArray(11, ' ') << 793 << "4,4,4,4,4,4,4,4,4,4" << -9 << None;
}

// Builds the line from the row, checks its length first so that a wrong test line cannot pass
// unnoticed, then parses it. An empty cause string means the record was read.
void TestReportReader::recordShapes()
{
    QFETCH(QStringList, grades);
    QFETCH(QByteArray, secondsPart);
    QFETCH(int, length);
    QFETCH(QString, gradesRead);
    QFETCH(int, gradeSeconds);
    QFETCH(int, totalSeconds);
    const QByteArray line = recordWith(grades, secondsPart);
    QCOMPARE(line.size(), length);
    Record r;
    QCOMPARE(parseRecord(line, r), QString());
    QCOMPARE(gradesText(r), gradesRead);
    QCOMPARE(r.gradeSeconds, opt(gradeSeconds));
    QCOMPARE(r.totalSeconds, opt(totalSeconds));
    // The fields after the grades stay in place whatever the widths.
    QCOMPARE(nameText(r.classmates[1]), QStringLiteral("Ким Ир Сен"));
    // The third extra field must still hold 9 even though a «нет» or a negative number moved every
    // byte after it.
    QCOMPARE(r.extra[2], qint8(9));
}

// Checks every field after the grades against recordWith's default values, using a surname with
// leading and doubled inner spaces and a female sex code.
void TestReportReader::fieldsInPlace()
{
    const QByteArray line = recordWith(tenOf("5"), pad("95") + pad("610"), cp("  Ли Мин  Хо"), "0");
    Record r;
    QCOMPARE(parseRecord(line, r), QString());
    // The surname keeps its inner and leading spaces exactly as stored; only the 12-byte field
    // width bounds it.
    QCOMPARE(nameText(r.surname), QStringLiteral("  Ли Мин  Хо"));
    QCOMPARE(r.male, false);
    const std::array<qint8, 10> homework { 0, 10, 20, 30, 40, 60, 90, 0, 10, 20 };
    const std::array<qint8, 10> distraction { 0, 5, 10, 20, 30, 40, 0, 5, 10, 20 };
    const std::array<qint8, 10> interest { 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 };
    QCOMPARE(r.homework, homework);
    QCOMPARE(r.distraction, distraction);
    QCOMPARE(r.interest, interest);
    QCOMPARE(r.favourite, (std::array<qint8, 3> { 1, 10, 7 }));
    QCOMPARE(r.demanding, (std::array<qint8, 3> { 2, 8, 6 }));
    QCOMPARE(r.extra, (std::array<qint8, 5> { 3, 0, 9, 1, 5 }));
    QCOMPARE(nameText(r.classmates[0]), QStringLiteral("Петрова"));
    // Only the first two classmate fields are filled, so every later field, up to PickCount, must
    // read as blank.
    for (int i = 2; i < PickCount; ++i)
        QVERIFY(isBlank(r.classmates[size_t(i)]));
    QVERIFY(r.hasClassmates());

    // A surname of twelve spaces is blank and gives empty text; with no seconds part the line is
    // the 780-byte form.
    Record blank;
    QCOMPARE(parseRecord(recordWith(tenOf("5"), {}, QByteArray(12, ' ')), blank), QString());
    QVERIFY(isBlank(blank.surname));
    QCOMPARE(nameText(blank.surname), QString());
}

// Each row damages a sound record in one place and names part of the expected cause. Positions in
// the causes count from 1, so the field at byte offset 12 is reported as positions 13–24. Each
// grade, homework, distraction and interest field is 12 bytes wide, starting at offsets 24, 144,
// 264 and 384.
void TestReportReader::damagedRecords_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("cause"); // a part of the cause

    const QByteArray good = usualRecord();
    // Copies the sound record and overwrites the given bytes, keeping the length unchanged.
    auto with
        = [&good](int pos, const QByteArray &bytes) { return QByteArray(good).replace(pos, bytes.size(), bytes); };
    QTest::newRow("empty") << QByteArray() << "обрывается в поле «фамилия»";
    QTest::newRow("surname only") << good.left(12) << "обрывается в поле «пол»";
    // Literature is the seventh grade: 24 + 6·12 = 96, so its field spans positions 97–108 and a
    // 100-byte line stops inside it.
    QTest::newRow("cut inside the grades") << good.left(
        100) << "обрывается в поле «оценка Литература»: в ней 100 символов, а поле занимает позиции 97–108";
    QTest::newRow("cut inside the classmates") << good.left(700) << "обрывается в поле «одноклассник 6»";
    QTest::newRow("sex 2") << with(12, "2") << "«пол» (позиции 13–24) стоит «2";
    QTest::newRow("sex blank") << with(12, " ") << "«пол»";
    QTest::newRow("grade 6") << with(36, "6") << "«оценка Физика» (позиции 37–48)";
    QTest::newRow("grade 1") << with(24, "1") << "«оценка Математика / алгебра»";
    // A «нет» written into a 12-byte field instead of its 14-byte form shifts the next field, so
    // the second grade, Physics, fails.
    QTest::newRow("нет in a 12-character field")
        << recordWith(tenOf("4"), pad("95") + pad("610")).replace(24, 14, cp("нет") + QByteArray(9, ' ') + "  ")
        << "«оценка Физика»";
    QTest::newRow("НЕТ in capitals") << with(24, cp("НЕТ")) << "«оценка Математика / алгебра»";
    QTest::newRow("grade shifted by a space") << with(24, " 4") << "«оценка Математика / алгебра»";
    // Homework takes only certain values: 15 and 100 are rejected, and 90, which homework accepts,
    // is rejected as a distraction.
    QTest::newRow("homework 15") << with(144, "15") << "«домашняя работа Математика / алгебра»";
    QTest::newRow("homework 100") << with(156, "100") << "«домашняя работа Физика»";
    QTest::newRow("distraction 90") << with(264, "90") << "«отвлечение Математика / алгебра»";
    QTest::newRow("interest 10") << with(384, "10") << "«интерес Математика / алгебра»";
    QTest::newRow("interest minus") << with(384, "-") << "«интерес Математика / алгебра»";
    QTest::newRow("teacher 11") << with(504, "11") << "«любимый учитель 1»";
    // Offset 540 starts the first demanding-teacher field, after the three 12-byte favourite
    // fields at 504. Zero is refused there, and so is a leading zero, as in 01.
    QTest::newRow("teacher 0") << with(540, "0 ") << "«требовательный учитель 1»";
    QTest::newRow("teacher 01") << with(552, "01") << "«требовательный учитель 2»";
    QTest::newRow("extra x") << with(576, "x") << "«доп. Экономика и финансы»";
    // Offset 780 starts the grade-seconds field. Values of 1000 or more, leading zeros and «-0»
    // are refused there rather than read.
    QTest::newRow("seconds 1000") << good.left(780) + pad("1000") + pad("5") << "«секунды оценки»";
    QTest::newRow("seconds 007") << good.left(780) + pad("007") + pad("5") << "«секунды оценки»";
    QTest::newRow("seconds -0") << good.left(780) + "-0" + QByteArray(11, ' ') << "«секунды оценки»";
    QTest::newRow("seconds with a space inside") << good.left(780) + pad("1 2") + pad("5") << "«секунды оценки»";
    QTest::newRow("seconds not padded") << good.left(792) + "610"
                                        << "«секунды теста»";
    QTest::newRow("seconds padded too far") << good + " "
                                            << "«секунды теста»";
    // A negative value must be followed by exactly 11 spaces; with 10 the line length no longer
    // matches a valid layout.
    QTest::newRow("negative without its 11 spaces")
        << good.left(780) + "-5" + QByteArray(10, ' ') + pad("5") << "«секунды оценки»";
    QTest::newRow("beyond int32") << good.left(780) + "-2147483649" + QByteArray(11, ' ') << "«секунды оценки»";
    // Anything past the 804 bytes of the full form is reported as extra characters starting at
    // position 805, quoting the start of the excess, as the glued records show.
    QTest::newRow("a third seconds field") << good + pad("7") << "лишние символы с позиции 805";
    // A control byte anywhere is reported with its 1-based position and its code: offset 700 is
    // position 701.
    QTest::newRow("zero byte") << with(700, QByteArray(1, '\0')) << "позиции 701 стоит управляющий символ с кодом 0";
    QTest::newRow("tab in a name") << with(640, "\t") << "управляющий символ с кодом 9";
    QTest::newRow("two records glued") << good + good << "лишние символы с позиции 805: «Иванов";
}

// Passes when the returned cause contains the expected fragment, and prints the whole cause on
// failure.
void TestReportReader::damagedRecords()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, cause);
    Record r;
    const QString got = parseRecord(line, r);
    QVERIFY2(got.contains(cause), qPrintable(got));
}

// The fixed seed makes the 3000 rounds repeat identically on every run.
void TestReportReader::mutatedRecordsNeverCrash()
{
    // Damage of every kind at random places: the reader either reads a record
    // or says why, and never reads outside the line; in a file, the sound
    // record after the damaged one still counts.
    QRandomGenerator rng(20261212);
    // With only the grade-seconds field, the base line is 794 bytes, so truncations near the end
    // also land on the 780 and 792 forms.
    const QByteArray base = recordWith({ "5", "нет", "4", "3", "2", "0", "5", "4", "3", "2" }, pad("95"));
    // The alphabet holds digits, a minus, line-end and tab bytes, a few high bytes and a zero
    // byte, the kinds of byte the reader treats specially.
    const QByteArray alphabet = QByteArray(" 0123456789-\r\n\t\xED\xE5\xF2") + QByteArray(1, '\0');
    int read = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray line = base;
        // One to four edits per round, each an overwrite, insert, delete of up to 19 bytes, or
        // truncation at a random position, which may be the end of the line.
        const int edits = 1 + int(rng.bounded(4));
        for (int e = 0; e < edits; ++e) {
            const int pos = int(rng.bounded(line.size() + 1));
            const char ch = alphabet.at(int(rng.bounded(alphabet.size())));
            switch (rng.bounded(4)) {
            case 0:
                if (pos < line.size())
                    line[pos] = ch;
                break;
            case 1:
                line.insert(pos, ch);
                break;
            case 2:
                line.remove(pos, int(rng.bounded(20)));
                break;
            default:
                line.truncate(pos);
            }
        }
        QByteArray copy = line; // the reader must see exactly the line
        Record r;
        // The view is bounded by the copy's size, so the reader may rely only on that length and
        // not on any terminator after it.
        const QString cause = parseRecord(QByteArrayView(copy.constData(), copy.size()), r);
        // The same damage inside a file: every problem names a line of the file.
        std::vector<Problem> problems;
        // The damaged line is put between a counter of 2 and a sound record, so the sound record
        // must always be read whatever the damage did.
        const QByteArray file = "2\r\n" + line + "\r\n" + base + "\r\n";
        const ResultsFileData data = parseResultsFile(file, QStringLiteral("920.14c"), ClassId { 9, 2 }, problems);
        QVERIFY(!data.records.empty());
        for (const Problem &p : problems)
            QVERIFY(p.line >= 0 && p.line <= file.count('\n') + file.count('\r'));
        if (cause.isEmpty()) {
            ++read;
            // A record that parses is at least the 780-byte form, and every grade is NoGrade, 0,
            // or 2 to 5.
            QVERIFY(line.size() >= 780);
            for (qint8 g : r.grades)
                QVERIFY(g == NoGrade || g == 0 || (g >= 2 && g <= 5));
        }
    }
    // At least some rounds must keep a valid shape, or the parse-success branch above would never
    // run.
    QVERIFY(read > 0); // mutations that keep a sound shape are read
}

void TestReportReader::fileLayout_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("recordLines");
    QTest::addColumn<QStringList>("problems"); // "line: part of the cause"

    const QByteArray r = usualRecord();
    const QByteArray crlf = "\r\n";
    QTest::newRow("sound") << "2" + crlf + r + crlf + r + crlf << QList<int> { 2, 3 } << QStringList {};
    // Blanks and tabs after the counter are allowed.
    QTest::newRow("counter with trailing blanks") << "1 \t " + crlf + r + crlf << QList<int> { 2 } << QStringList {};
    QTest::newRow("no records") << "0" + crlf << QList<int> {} << QStringList {};
    QTest::newRow("empty file") << QByteArray() << QList<int> {} << QStringList { "0: файл пуст" };
    QTest::newRow("counter not a number") << cp("два") + crlf + r + crlf << QList<int> { 2 }
                                          << QStringList { "1: первая строка «два» должна быть счётчиком" };
    // A counter beyond int32 is refused as a counter, but the record after it is still read.
    QTest::newRow("counter beyond int32")
        << "2147483648" + crlf + r + crlf << QList<int> { 2 } << QStringList { "1: первая строка «2147483648»" };
    QTest::newRow("counter too high") << "5" + crlf + r + crlf << QList<int> { 2 }
                                      << QStringList { "1: счётчик записей 5, а строк с записями в файле 1" };
    QTest::newRow("counter too low") << "0" + crlf + r + crlf << QList<int> { 2 }
                                     << QStringList { "1: счётчик записей 0, а строк с записями в файле 1" };
    QTest::newRow("damaged line between sound ones") << "3" + crlf + r + crlf + r.left(400) + crlf + r
            + crlf << QList<int> { 2, 4 } << QStringList { "3: строка не прочитана как запись: запись обрывается" };
    // A lone LF still ends a line, so both records are read, but the line that ended with it is
    // reported.
    QTest::newRow("lone LF") << "2" + crlf + r + "\n" + r + crlf << QList<int> { 2, 3 }
                             << QStringList { "2: строка оканчивается одиночным LF" };
    QTest::newRow("lone CR") << "2\r" + r + crlf + r + crlf << QList<int> { 2, 3 }
                             << QStringList { "1: строка оканчивается одиночным CR" };
    QTest::newRow("LF inside a record") << "1" + crlf + r.left(300) + "\n" + r.mid(300) + crlf << QList<int> {}
                                        << QStringList { "2: строка оканчивается одиночным LF",
                                               "2: строка не прочитана как запись", "3: строка не прочитана как запись",
                                               "1: счётчик записей 1, а строк с записями в файле 2" };
    QTest::newRow("last line without its end")
        << "2" + crlf + r + crlf + r << QList<int> { 2, 3 } << QStringList { "3: последняя строка не оканчивается" };
    // A final line without CRLF is reported on its own, even when it also fails to parse.
    QTest::newRow("cut short by a crash")
        << "2" + crlf + r + crlf + r.left(500) << QList<int> { 2 }
        << QStringList { "3: последняя строка не оканчивается", "3: строка не прочитана как запись" };
    QTest::newRow("empty line") << "2" + crlf + r + crlf + crlf << QList<int> { 2 }
                                << QStringList { "3: пустая строка вместо записи" };
    // Zero bytes after a crash form an unterminated third line that fails at position 1 and makes
    // the counter mismatch.
    QTest::newRow("zeros after a crash") << "1" + crlf + r + crlf + QByteArray(900, '\0') << QList<int> { 2 }
                                         << QStringList { "3: последняя строка не оканчивается",
                                                "3: строка не прочитана как запись: на позиции 1 стоит управляющий",
                                                "1: счётчик записей 1, а строк с записями в файле 2" };
}

// Checks that the records read come from exactly the expected lines. Each problem must name the
// file passed in and start with one of the expected strings, and the number of problems must
// match.
void TestReportReader::fileLayout()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, recordLines);
    QFETCH(QStringList, problems);
    std::vector<Problem> found;
    const ResultsFileData data = parseResultsFile(bytes, QStringLiteral("920.14c"), ClassId { 9, 2 }, found);
    QList<int> lines;
    for (const Record &rec : data.records)
        lines << rec.line;
    QCOMPARE(lines, recordLines);
    QStringList got;
    for (const Problem &p : found) {
        QCOMPARE(p.file, QStringLiteral("920.14c"));
        got << QStringLiteral("%1: %2").arg(p.line).arg(p.cause);
    }
    QCOMPARE(got.size(), problems.size());
    for (const QString &want : problems) {
        // Prefix matching lets a row name only the start of a long cause.
        const bool listed = std::any_of(got.begin(), got.end(), [&](const QString &g) { return g.startsWith(want); });
        QVERIFY2(listed, qPrintable(want + QStringLiteral(" not in ") + got.join(QStringLiteral(" | "))));
    }
}

// Each row gives a name and the class and stream expected, or 0 when no class should be found. The
// last digit before ".14c" must be 0 and the digit before it is the stream, 1 to 7. The class is
// read from the digits before that, accepted from 5 to 11, and the suffix is matched in any case.
void TestReportReader::classFromName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number"); // 0: no class
    QTest::addColumn<int>("stream");

    QTest::newRow("9Б") << "920.14c" << 9 << 2;
    QTest::newRow("5А") << "510.14c" << 5 << 1;
    QTest::newRow("10А") << "1010.14c" << 10 << 1;
    QTest::newRow("11 другой, prefix") << QStringLiteral("Школа1170.14c") << 11 << 7;
    // For "11030" the class is read as 10 and stream 3, with the leading 1 taken as prefix. "1220"
    // is refused as class 12, not read as class 2.
    QTest::newRow("prefix ending in 1") << "11030.14c" << 10 << 3;
    QTest::newRow("prefix of digits") << "2026-920.14c" << 9 << 2;
    // Only the file name counts; folders in the path are ignored.
    QTest::newRow("folder") << "/srv/results/1160.14c" << 11 << 6;
    QTest::newRow("capital suffix") << "920.14C" << 9 << 2;
    QTest::newRow("stream 8") << "980.14c" << 0 << 0;
    QTest::newRow("stream 0") << "9000.14c" << 0 << 0;
    QTest::newRow("class 4") << "420.14c" << 0 << 0;
    QTest::newRow("class 12") << "1220.14c" << 0 << 0;
    QTest::newRow("no 0 before the suffix") << "921.14c" << 0 << 0;
    QTest::newRow("no class") << "20.14c" << 0 << 0;
    QTest::newRow("suffix only") << ".14c" << 0 << 0;
    QTest::newRow("other suffix") << "920.txt" << 0 << 0;
}

// A name either yields both numbers or none.
void TestReportReader::classFromName()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QFETCH(int, stream);
    const std::optional<ClassId> id = classFromFileName(name);
    QCOMPARE(id.has_value(), number != 0);
    if (id) {
        QCOMPARE(id->number, number);
        QCOMPARE(id->stream, stream);
    }
}

// Only names ending in ".14c" are found; ".bak" and ".txt" names are ignored. The result is
// relative to the searched folder and sorted as text, so "1010.14c" comes before "920.14c".
void TestReportReader::findsFilesRecursivelyInNameOrder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char *name : { "920.14c", "a/b/510.14c", "1010.14c", "a/720.14c", "notes.txt", "a/920.14c.bak" })
        writeFile(dir.filePath(QString::fromUtf8(name)), "0\r\n");
    QCOMPARE(findResultsFiles(dir.path()), (QStringList { "1010.14c", "920.14c", "a/720.14c", "a/b/510.14c" }));
    // A folder given by a relative path gives the same names.
    const QString cwd = QDir::currentPath();
    // The working folder is restored right after the call, before any check that could end the
    // test early.
    QDir::setCurrent(dir.path());
    const QStringList relative = findResultsFiles(QStringLiteral("a"));
    QDir::setCurrent(cwd);
    QCOMPARE(relative, (QStringList { "720.14c", "b/510.14c" }));
}

// Uses the questionnaire's own AnswerSheet, record assembly and store, so that reader and writer
// agree on the layout.
void TestReportReader::readsWhatTheQuestionnaireStores()
{
    // Records assembled and stored by the questionnaire's own code read back field by field.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    AnswerSheet s;
    s.ClassNumber = "7";
    s.StreamCode = "3";
    s.SavePrefix = cp(QDir(dir.path()).filePath(QStringLiteral("Школа")));
    s.SexField = pad("0");
    // Grades given as «нет» take their 14-byte form; the others are one digit padded to 12 bytes.
    const char *grades[] = { "5", "нет", "4", "3", "нет", "2", "0", "5", "4", "3" };
    for (int i = 0; i < 10; ++i) {
        s.GradesText += cp(grades[i]) + QByteArray(11, ' ');
        s.HomeworkText += pad(i % 2 ? "90" : "0 ");
        s.DistractionText += pad(i % 2 ? "40" : "5 ");
        s.InterestText += pad(QByteArray::number(i));
    }
    s.ExtraText = pad("1") + pad("2") + pad("3") + pad("4") + pad("5");
    s.FavouriteText = pad("10") + pad("1") + pad("5");
    s.DemandingText = pad("3") + pad("2") + pad("9");
    // Ten blank 12-byte fields sit between the first and the last classmate, so the names land in
    // classmates[0] and classmates[11].
    s.ClassmatesText = pad(cp("Ан Ли")) + QByteArray(120, ' ') + pad(cp("Юн"));
    s.Surname = ResultRecord::NormaliseSurname(cp("Белова-Троекурова"));
    // A total of 1500 is stored, yet it reads back as absent, because values of 1000 or more are
    // left out of the record.
    s.GradeSeconds = 640;
    s.TotalSeconds = 1500;
    // The store's file name is built in Windows-1251 and turned into a path for the file system.
    const QString file = Cp1251::fileName(ResultRecord::ResultsFileName(s));
    QVERIFY(ResultsFile::StoreRecord(file, ResultRecord::AssembleRecord(s).text).ok);
    // The second record has an empty surname and a negative grade time, both of which must read
    // back as they are.
    s.Surname = ResultRecord::NormaliseSurname({});
    s.GradeSeconds = -2;
    s.TotalSeconds = 999;
    QVERIFY(ResultsFile::StoreRecord(file, ResultRecord::AssembleRecord(s).text).ok);

    std::vector<Problem> problems;
    // The class comes from the shown name: "730" gives class 7, stream 3.
    const auto data = readResultsFile(file, QStringLiteral("Школа730.14c"), problems);
    QVERIFY(data);
    QVERIFY(problems.empty());
    QCOMPARE(data->classId, (ClassId { 7, 3 }));
    QCOMPARE(data->records.size(), size_t(2));
    const Record &a = data->records[0];
    QCOMPARE(a.number(), 1);
    // The long surname is cut to the 12-byte field width by the store.
    QCOMPARE(nameText(a.surname), QStringLiteral("Белова-Троек"));
    QCOMPARE(a.male, false);
    QCOMPARE(gradesText(a), QStringLiteral("5,нет,4,3,нет,2,0,5,4,3"));
    QCOMPARE(a.homework, (std::array<qint8, 10> { 0, 90, 0, 90, 0, 90, 0, 90, 0, 90 }));
    QCOMPARE(a.distraction, (std::array<qint8, 10> { 5, 40, 5, 40, 5, 40, 5, 40, 5, 40 }));
    QCOMPARE(a.interest, (std::array<qint8, 10> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    QCOMPARE(a.extra, (std::array<qint8, 5> { 1, 2, 3, 4, 5 }));
    QCOMPARE(a.favourite, (std::array<qint8, 3> { 10, 1, 5 }));
    QCOMPARE(a.demanding, (std::array<qint8, 3> { 3, 2, 9 }));
    QCOMPARE(nameText(a.classmates[0]), QStringLiteral("Ан Ли"));
    QCOMPARE(nameText(a.classmates[11]), QStringLiteral("Юн"));
    QCOMPARE(a.gradeSeconds, std::optional<qint32>(640));
    QCOMPARE(a.totalSeconds, std::optional<qint32>());
    const Record &b = data->records[1];
    QCOMPARE(b.number(), 2);
    QVERIFY(isBlank(b.surname));
    QCOMPARE(b.gradeSeconds, std::optional<qint32>(-2));
    QCOMPARE(b.totalSeconds, std::optional<qint32>(999));
}

// Each row names a kind of path that cannot be read as a results file, and the start of the cause
// expected for it.
void TestReportReader::unreadableFileIsAProblem_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("cause"); // its start

    QTest::newRow("a folder") << "folder"
                              << "это не обычный файл, а папка";
    QTest::newRow("a FIFO") << "fifo"
                            << "это не обычный файл, а канал (FIFO)";
    QTest::newRow("a link to a FIFO") << "link to fifo"
                                      << "это не обычный файл, а канал (FIFO)";
    QTest::newRow("a link to /dev/zero") << "link to /dev/zero"
                                         << "это не обычный файл, а канал (FIFO), устройство или сокет";
    QTest::newRow("larger than any results file") << "huge"
                                                  << "файл больше, чем бывает файл результатов";
    QTest::newRow("a link to nothing") << "dangling"
                                       << "файл не открывается для чтения (файла нет";
    QTest::newRow("a name that tells no class") << "no class"
                                                << "по имени файла не понять класс";
}

void TestReportReader::unreadableFileIsAProblem()
{
    // Each is skipped at once with its cause: none may hang the report or fill its memory.
    QFETCH(QString, kind);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // For the no-class row the name is "980.14c", whose stream 8 is refused; every other row uses
    // the valid "920.14c".
    const QString file
        = dir.filePath(kind == QLatin1String("no class") ? QStringLiteral("980.14c") : QStringLiteral("920.14c"));
    const QByteArray native = QFile::encodeName(file);
    const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("fifo")));
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(file));
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    } else if (kind == QLatin1String("link to fifo")) {
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        QCOMPARE(::symlink(fifo.constData(), native.constData()), 0);
    } else if (kind == QLatin1String("link to /dev/zero")) {
        QCOMPARE(::symlink("/dev/zero", native.constData()), 0);
    } else if (kind == QLatin1String("huge")) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The resize makes a sparse 300 MiB file, larger than the reader accepts, without writing
        // its content.
        QVERIFY(f.resize(300ll << 20)); // sparse: no disk is used
    } else if (kind == QLatin1String("dangling")) {
        QCOMPARE(::symlink("nowhere", native.constData()), 0);
    } else {
        writeFile(file, "0\r\n");
    }
    std::vector<Problem> problems;
    // Each kind yields no data and exactly one problem naming the full path and its cause.
    QVERIFY(!readResultsFile(file, QStringLiteral("920.14c"), problems));
    QCOMPARE(problems.size(), size_t(1));
    QVERIFY2(problems[0].cause.startsWith(cause), qPrintable(problems[0].cause));
    QCOMPARE(problems[0].file, file);
    // Found by the folder walk all the same, so that the report lists it; a folder is searched instead.
    if (kind != QLatin1String("folder"))
        QCOMPARE(findResultsFiles(dir.path()), QStringList { QFileInfo(file).fileName() });
}

// The names are made with raw POSIX calls, because Qt's name encoding could not produce bytes that
// are not UTF-8.
void TestReportReader::namesThatAreNotUtf8()
{
    // Copied from Windows: a folder named in CP866 and a file named in Windows-1251. Both are read
    // and shown as Windows-1251, so that no file goes unread for its name.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray root = QFile::encodeName(dir.path());
    const QByteArray folder = root + "/\x8a\xab\xa0\xe1\xe1"; // "Класс" in CP866
    QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    const QByteArray bytes = "1\r\n" + usualRecord() + "\r\n";
    for (const QByteArray &name : { folder + "/920.14c",
             root
                 + "/\xd8\xea\xee\xeb\xe0"
                   "510.14c" }) {
        // O_EXCL makes the test fail if a file of that name already exists.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(fd);
    }
    // The walk returns FoundFile entries holding both a shown name and what readResultsFile needs
    // to reopen the file.
    const std::vector<FoundFile> found = findResultsFiles(QStringList { dir.path() });
    QCOMPARE(found.size(), size_t(2));
    QStringList shown;
    std::vector<Problem> problems;
    for (const FoundFile &f : found) {
        shown << f.shownName;
        const auto data = readResultsFile(f, problems);
        QVERIFY2(data && data->records.size() == 1, qPrintable(f.shownName));
    }
    QVERIFY(problems.empty());
    // CP866 read as Windows-1251 is garbled, but it names the folder and nothing is skipped.
    QCOMPARE(shown, (QStringList { QStringLiteral("\u0409\u00ab\u00a0\u0431\u0431/920.14c"), "Школа510.14c" }));
}

// A store that rewrote a results file in place and was cut short leaves the
// file half written and its old content in the journal beside it: the report
// reads the old content and says so. A journal that is not complete was begun
// before the file was touched, so the file is read as it is.
void TestReportReader::storeCutShortInPlace_data()
{
    // Each row gives the results file bytes, the journal bytes, the number of records expected,
    // and whether the journal's old content is read instead of the file.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("journal");
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("fromJournal");
    const QByteArray a = recordWith(tenOf("5"), pad("95") + pad("610"), cp("Антонов"));
    const QByteArray b = recordWith(tenOf("4"), pad("95") + pad("610"), cp("Белова"));
    const QByteArray old = "2\r\n" + a + "\r\n" + b + "\r\n";
    const QByteArray written = "3\r\n" + a + "\r\n" + b + "\r\n" + a + "\r\n";
    // Cutting the rewritten file at half its size stands for a store stopped in the middle of
    // writing.
    const QByteArray half = written.left(written.size() / 2);
    const QByteArray complete = ResultsJournal::encode(old);
    QTest::newRow("complete journal, file half rewritten") << half << complete << 2 << true;
    QTest::newRow("complete journal, file rewritten") << written << complete << 2 << true;
    // Dropping the last 10 bytes makes the journal incomplete, so the file itself is read.
    QTest::newRow("journal cut short") << old << complete.chopped(10) << 2 << false;
    // An empty journal is also ignored, and all three records of the file are read.
    QTest::newRow("emptied journal") << written << QByteArray() << 3 << false;
}

void TestReportReader::storeCutShortInPlace()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, journal);
    QFETCH(int, records);
    QFETCH(bool, fromJournal);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("920.14c"));
    writeFile(path, file);
    writeFile(ResultsJournal::journalName(path), journal);

    std::vector<Problem> problems;
    const auto data = readResultsFile(path, QStringLiteral("920.14c"), problems);
    QVERIFY(data);
    QCOMPARE(int(data->records.size()), records);
    // Every row expects at least two records, with Антонов first and Белова second, whichever
    // source was read.
    QCOMPARE(nameText(data->records[0].surname), QStringLiteral("Антонов"));
    QCOMPARE(nameText(data->records[1].surname), QStringLiteral("Белова"));
    // Found by the walk as the program finds it, the file reads the same.
    const std::vector<FoundFile> found = findResultsFiles(QStringList { dir.path() });
    QCOMPARE(found.size(), size_t(1));
    std::vector<Problem> walked;
    // Reading the walked FoundFile must give the same records and the same number of problems as
    // reading by path.
    const auto again = readResultsFile(found[0], walked);
    QVERIFY(again);
    QCOMPARE(int(again->records.size()), records);
    QCOMPARE(walked.size(), problems.size());
    if (fromJournal) {
        QCOMPARE(problems.size(), size_t(1));
        QCOMPARE(problems[0].file, path);
        // When the journal is used, the single problem names the file and says that its former
        // content was read from the journal.
        QVERIFY2(problems[0].cause.contains(QStringLiteral("прочитано его прежнее содержимое из «920.14c-journal»")),
            qPrintable(problems[0].cause));
    } else {
        QVERIFY(problems.empty());
    }
    // Neither the journal nor what else a store keeps beside the file is taken for a results file.
    writeFile(ResultsFile::lockFileName(path), QByteArray());
    writeFile(dir.filePath(QStringLiteral("920.14c.abcdefghijkl.tmp")), "1\r\n");
    QCOMPARE(findResultsFiles(dir.path()), QStringList { "920.14c" });
}

namespace
{

// An open of any journal that this login may not read; every other open as the system does it.
Os::Result<Os::System::RawHandle> journalDenied(const Os::NativePath &path, const Os::OpenMode &mode)
{
    // Any path ending in "-journal" fails as if permission were denied, with EACCES, so only
    // journal opens are refused.
    if (path.endsWith("-journal"))
        return Os::Status(Os::Fault::Denied, EACCES);
    return Os::System::systemCalls().open(path, mode);
}

} // namespace

// A journal beside the file that cannot be read: the file is read as it is,
// and the note names the journal, the cause and what to do.
void TestReportReader::unreadableJournalIsNoted()
{
    // The journal here is complete, so it would be read if it could be opened; the hook is what
    // makes it unreadable.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("920.14c"));
    const QByteArray a = recordWith(tenOf("5"), pad("95") + pad("610"), cp("Антонов"));
    writeFile(path, "1\r\n" + a + "\r\n");
    writeFile(ResultsJournal::journalName(path), ResultsJournal::encode("0\r\n"));

    // The open hook is replaced only for the one read, then restored before any check, so that a
    // failing check cannot leave it in place for later tests.
    Os::System::calls().open = journalDenied;
    std::vector<Problem> problems;
    const auto data = readResultsFile(path, QStringLiteral("920.14c"), problems);
    Os::System::calls() = Os::System::systemCalls();
    QVERIFY(data);
    QCOMPARE(int(data->records.size()), 1);
    QCOMPARE(problems.size(), size_t(1));
    QCOMPARE(problems[0].file, path);
    // The whole message is compared: it names the journal, the cause, what was read instead, and
    // the step to take.
    QCOMPARE(problems[0].cause,
        QStringLiteral("рядом с ним лежит журнал сохранения «920.14c-journal», но прочитать его не удалось (нет прав "
                       "на чтение этого файла): прочитан сам файл, и если сохранение ответов в него прервалось, его "
                       "последние строки могут быть записаны не до конца. Проверьте права на «920.14c-journal» и "
                       "постройте отчёт снова"));
}

// A journal no store of the file could have made is not read in place of the
// file, and is listed with its owner; a killed writer's journal is read,
// whichever way its login may write the file.
void TestReportReader::plantedJournal_data()
{
    // The rows come from the PlantedJournals table: how the journal is planted, and whether a real
    // store could have made it.
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("real");
    for (const PlantedJournal &p : PlantedJournals)
        QTest::newRow(p.name) << int(p.how) << p.real;
}

// Ownership changes need root, so without it the test fails instead of passing untested.
void TestReportReader::plantedJournal()
{
    QFETCH(int, how);
    QFETCH(bool, real);
    if (::geteuid() != 0)
        QFAIL("needs root to give files to another user");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("920.14c"));
    const QByteArray a = recordWith(tenOf("5"), pad("95") + pad("610"), cp("Антонов"));
    const QByteArray b = recordWith(tenOf("4"), pad("95") + pad("610"), cp("Белова"));
    const QByteArray forged = recordWith(tenOf("2"), pad("95") + pad("610"), cp("Подделка"));
    const QByteArray now = "2\r\n" + a + "\r\n" + b + "\r\n";
    writeFile(path, now);
    // A real journal holds one record, Антонов; a forged one holds a record no store wrote.
    const QByteArray saved = real ? "1\r\n" + a + "\r\n" : "1\r\n" + forged + "\r\n";
    plantJournal(Planted(how), path, ResultsJournal::encode(saved));

    std::vector<Problem> problems;
    const auto data = readResultsFile(path, QStringLiteral("920.14c"), problems);
    QVERIFY(data);
    // A real journal replaces the two-record file with its one record; a forged journal is ignored
    // and the file's two records are read. Антонов comes first either way.
    QCOMPARE(int(data->records.size()), real ? 1 : 2);
    QCOMPARE(nameText(data->records[0].surname), QStringLiteral("Антонов"));
    QCOMPARE(problems.size(), size_t(1));
    // The problem must name the journal and either mention its former content or name the
    // journal's owner, which is «root» for the LockName case and «nobody» otherwise.
    const QString owner = Planted(how) == Planted::LockName ? QStringLiteral("«root»") : QStringLiteral("«nobody»");
    QVERIFY2(problems[0].cause.contains(QStringLiteral("920.14c-journal"))
            && (real ? problems[0].cause.contains(QStringLiteral("прежнее содержимое"))
                     : problems[0].cause.contains(owner)),
        qPrintable(problems[0].cause));
}

// A results name that is a link another login left in a folder everyone may
// write leads the report nowhere: what it points at is neither read nor quoted.
void TestReportReader::strangersLinkNotRead()
{
    // Giving the link to another user needs root, so without it the test fails rather than
    // silently passing.
    if (::geteuid() != 0)
        QFAIL("needs root to give a link to another user");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("private")));
    writeFile(dir.filePath(QStringLiteral("private/secret")), "root:$y$j9T$SECRET:19000:0:99999:7:::\n");
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("class")));
    const QByteArray classFolder = QFile::encodeName(dir.filePath(QStringLiteral("class")));
    // Mode 01777 lets everyone write the folder, with the sticky bit set.
    QCOMPARE(::chmod(classFolder.constData(), 01777), 0);
    const QByteArray link = classFolder + "/920.14c";
    QCOMPARE(::symlink("../private/secret", link.constData()), 0);
    // lchown changes the owner of the link itself, not of its target.
    QCOMPARE(::lchown(link.constData(), Nobody, NoGroup), 0);

    const std::vector<FoundFile> found = findResultsFiles(QStringList { dir.filePath(QStringLiteral("class")) });
    QCOMPARE(found.size(), size_t(1));
    std::vector<Problem> problems;
    // The link is found but refused, with one problem that names its owner and quotes none of the
    // target's content.
    QVERIFY(!readResultsFile(found[0], problems));
    QCOMPARE(problems.size(), size_t(1));
    QVERIFY2(
        problems[0].cause.contains(QStringLiteral("«nobody»")) && !problems[0].cause.contains(QStringLiteral("SECRET")),
        qPrintable(problems[0].cause));
}

// Results files at any depth are found; none is left out in silence.
void TestReportReader::everyDepthSearched()
{
    // Forty nested folders, with one results file at the bottom and one at the top; both must be
    // found and read without problems.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString deep = dir.path();
    for (int level = 0; level < 40; ++level)
        deep += QStringLiteral("/d");
    QVERIFY(QDir().mkpath(deep));
    writeFile(deep + QStringLiteral("/920.14c"), "0\r\n");
    writeFile(dir.filePath(QStringLiteral("930.14c")), "0\r\n");
    const std::vector<FoundFile> found = findResultsFiles(QStringList { dir.path() });
    QCOMPARE(found.size(), size_t(2));
    for (const FoundFile &f : found) {
        std::vector<Problem> problems;
        QVERIFY(readResultsFile(f, problems));
        QVERIFY(problems.empty());
    }
}

// Each row gives a cause and the same cause with every «…»-quoted excerpt replaced by an ellipsis.
// Text with no quotes, or with a quote that is never closed, comes back unchanged.
void TestReportReader::excerptsLeftOut_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("without");

    QTest::newRow("field value") << "в поле «пол» (позиции 13–24) стоит «2           », такого значения нет"
                                 << "в поле «пол» (позиции 13–24) стоит «…», такого значения нет";
    QTest::newRow("trailing text") << "лишние символы с позиции 805: «Иванов      1»"
                                   << "лишние символы с позиции 805: «…»";
    QTest::newRow("line 1") << "первая строка «Иванов» должна быть счётчиком"
                            << "первая строка «…» должна быть счётчиком";
    QTest::newRow("nothing quoted") << "пустая строка вместо записи"
                                    << "пустая строка вместо записи";
    QTest::newRow("unclosed") << "стоит «Ив"
                              << "стоит «Ив";
}

void TestReportReader::excerptsLeftOut()
{
    QFETCH(QString, cause);
    QFETCH(QString, without);
    // causeWithoutExcerpts must leave everything outside the quote marks exactly as it was.
    QCOMPARE(causeWithoutExcerpts(cause), without);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestReportReader)
#include "tst_reportreader.moc"
