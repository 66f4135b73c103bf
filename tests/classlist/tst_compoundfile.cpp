#include "classlist/ClassListReader.h"
#include "classlist/CompoundFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtTest>
#include <functional>

namespace
{

constexpr quint32 EndOfChain = 0xFFFFFFFE, Free = 0xFFFFFFFF, FatMark = 0xFFFFFFFD, DifatMark = 0xFFFFFFFC;
constexpr quint32 NoEntry = 0xFFFFFFFF;

void put16(QByteArray &b, qsizetype at, quint16 v)
{
    b[at] = char(v);
    b[at + 1] = char(v >> 8);
}

void put32(QByteArray &b, qsizetype at, quint32 v)
{
    put16(b, at, quint16(v));
    put16(b, at + 2, quint16(v >> 16));
}

QByteArray le16(std::initializer_list<quint16> words)
{
    QByteArray b;
    for (quint16 w : words)
        b.append(char(w & 0xFF)).append(char(w >> 8));
    return b;
}

QByteArray record(quint16 id, const QByteArray &body)
{
    return le16({ id, quint16(body.size()) }) + body;
}

// A bare BIFF8 worksheet stream of at least `bytes` bytes: "Pupil0001",
// "Pupil0002", ... down column A.
QByteArray sheet(int bytes)
{
    QByteArray s = record(0x0809, le16({ 0x0600, 0x0010, 0, 0, 0, 0, 0, 0 }));
    for (quint16 row = 0; s.size() < bytes - 4; ++row) {
        const QByteArray text = QStringLiteral("Pupil%1").arg(row + 1, 4, 10, QLatin1Char('0')).toLatin1();
        s += record(0x0204, le16({ row, 0, 0, quint16(text.size()) }) + QByteArray(1, '\0') + text);
    }
    return s + record(0x000A, {});
}

// A compound file laid out as a writer would: the header, then the FAT
// sectors, the DIFAT sectors, the directory (the root, then each stream the
// right sibling of the one before), the mini FAT, the mini stream, free
// sectors and the long streams, each chain in consecutive sectors.
struct Layout {
    int shift = 9;
    QList<QPair<QString, QByteArray>> streams;
    quint32 freeSectors = 0; // past 109 × 128 sectors, the FAT is listed beyond the header
    quint32 minFatSectors = 1;
};

struct Built {
    QByteArray bytes;
    int shift = 9;
    quint32 difat = 0, directory = 0, miniFat = 0;
    QList<quint32> starts; // each stream's first sector, a mini sector for a short one

    quint32 perSector() const { return quint32(1) << (shift - 2); }
    qsizetype sector(quint32 i) const { return (qsizetype(i) + 1) << shift; }
    // The FAT's sectors come first.
    qsizetype fatEntry(quint32 i) const { return sector(i / perSector()) + 4 * (i % perSector()); }
    qsizetype miniFatEntry(quint32 i) const { return sector(miniFat + i / perSector()) + 4 * (i % perSector()); }
    qsizetype entry(int i) const
    {
        return sector(directory + (i >> (shift - 7))) + 128 * (i & ((1 << (shift - 7)) - 1));
    }
    void set(qsizetype at, quint32 value) { put32(bytes, at, value); }
};

quint32 sectorsFor(qsizetype bytes, int shift)
{
    return quint32((bytes + (qsizetype(1) << shift) - 1) >> shift);
}

Built build(const Layout &layout)
{
    Built b;
    b.shift = layout.shift;
    const quint32 size = 1u << layout.shift, per = size / 4;
    const int streams = int(layout.streams.size());
    quint32 miniSectors = 0, longSectors = 0;
    for (const auto &[name, data] : layout.streams)
        (data.size() < 4096 ? miniSectors : longSectors)
            += sectorsFor(data.size(), data.size() < 4096 ? 6 : layout.shift);
    const quint32 dirSectors = sectorsFor(qsizetype(streams + 1) * 128, layout.shift);
    const quint32 miniFatSectors = sectorsFor(qsizetype(miniSectors) * 4, layout.shift);
    const quint32 miniStreamSectors = sectorsFor(qsizetype(miniSectors) * 64, layout.shift);
    const quint32 rest = dirSectors + miniFatSectors + miniStreamSectors + layout.freeSectors + longSectors;
    quint32 fat = layout.minFatSectors, difat = 0;
    for (;; ++fat) {
        difat = fat > 109 ? (fat - 109 + per - 2) / (per - 1) : 0;
        if (fat * per >= fat + difat + rest)
            break;
    }
    const quint32 total = fat + difat + rest;
    b.difat = fat;
    b.directory = fat + difat;
    b.miniFat = b.directory + dirSectors;
    const quint32 miniStream = b.miniFat + miniFatSectors;
    quint32 nextLong = miniStream + miniStreamSectors + layout.freeSectors, nextMini = 0;

    b.bytes = QByteArray(qsizetype(total + 1) * size, '\0');
    std::vector<quint32> table(fat * per, Free), miniTable(miniFatSectors * per, Free);
    const auto chain = [](std::vector<quint32> &t, quint32 first, quint32 count) {
        for (quint32 i = 0; i < count; ++i)
            t[first + i] = i + 1 < count ? first + i + 1 : EndOfChain;
    };
    for (quint32 i = 0; i < fat; ++i)
        table[i] = FatMark;
    for (quint32 i = 0; i < difat; ++i)
        table[fat + i] = DifatMark;
    chain(table, b.directory, dirSectors);
    chain(table, b.miniFat, miniFatSectors);
    chain(table, miniStream, miniStreamSectors);

    // The directory: unused entries point nowhere.
    for (int i = 0; i < int(dirSectors * size / 128); ++i)
        for (int field : { 0x44, 0x48, 0x4C })
            b.set(b.entry(i) + field, NoEntry);
    const auto entry = [&](int i, const QString &name, uchar type, quint32 start, quint32 bytes) {
        for (int c = 0; c < name.size(); ++c)
            put16(b.bytes, b.entry(i) + 2 * c, name.at(c).unicode());
        put16(b.bytes, b.entry(i) + 0x40, quint16(2 * name.size() + 2));
        b.bytes[b.entry(i) + 0x42] = char(type);
        b.set(b.entry(i) + 0x74, start);
        b.set(b.entry(i) + 0x78, bytes);
    };
    entry(0, QStringLiteral("Root Entry"), 5, miniSectors ? miniStream : EndOfChain, miniSectors * 64);
    if (streams)
        b.set(b.entry(0) + 0x4C, 1);
    for (int i = 0; i < streams; ++i) {
        const QByteArray &data = layout.streams.at(i).second;
        const bool mini = data.size() < 4096;
        const quint32 count = sectorsFor(data.size(), mini ? 6 : layout.shift);
        quint32 &next = mini ? nextMini : nextLong;
        chain(mini ? miniTable : table, next, count);
        const qsizetype at = mini ? b.sector(miniStream) + qsizetype(next) * 64 : b.sector(next);
        b.bytes.replace(at, data.size(), data);
        b.starts.append(next);
        entry(i + 1, layout.streams.at(i).first, 2, next, quint32(data.size()));
        if (i + 1 < streams)
            b.set(b.entry(i + 1) + 0x48, quint32(i + 2));
        next += count;
    }

    QByteArray &h = b.bytes;
    h.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    put16(h, 0x18, 0x3E);
    put16(h, 0x1A, layout.shift == 12 ? 4 : 3);
    put16(h, 0x1C, 0xFFFE);
    put16(h, 0x1E, quint16(layout.shift));
    put16(h, 0x20, 6);
    put32(h, 0x28, layout.shift == 12 ? dirSectors : 0);
    put32(h, 0x2C, fat);
    put32(h, 0x30, b.directory);
    put32(h, 0x38, 4096);
    put32(h, 0x3C, miniFatSectors ? b.miniFat : EndOfChain);
    put32(h, 0x40, miniFatSectors);
    put32(h, 0x44, difat ? b.difat : EndOfChain);
    put32(h, 0x48, difat);
    // The FAT's sectors: the first 109 in the header, the rest in the DIFAT
    // sectors, each ending with the next one's number.
    for (quint32 i = 0; i < 109; ++i)
        put32(h, 0x4C + 4 * i, i < fat ? i : Free);
    for (quint32 d = 0; d < difat; ++d) {
        for (quint32 i = 0; i + 1 < per; ++i) {
            const quint32 listed = 109 + d * (per - 1) + i;
            b.set(b.sector(b.difat + d) + 4 * i, listed < fat ? listed : Free);
        }
        b.set(b.sector(b.difat + d) + 4 * (per - 1), d + 1 < difat ? b.difat + d + 1 : EndOfChain);
    }
    for (quint32 i = 0; i < table.size(); ++i)
        b.set(b.fatEntry(i), table[i]);
    for (quint32 i = 0; i < miniTable.size(); ++i)
        b.set(b.miniFatEntry(i), miniTable[i]);
    return b;
}

using Damage = std::function<void(Built &)>;
enum class Outcome {
    Reads, // the workbook stream reads whole
    Unreadable, // the file opens, but the stream's sectors cannot be read
    Unlisted, // a malformed entry is left out, and the file is not intact
    Unopened, // the header, the FAT or the directory cannot be read
};

const QByteArray LongSheet = sheet(5000);
const QByteArray ShortSheet = sheet(1500);

Layout laidOut(int shift, QList<QPair<QString, QByteArray>> streams, quint32 freeSectors = 0, quint32 fatSectors = 1)
{
    return Layout { shift, std::move(streams), freeSectors, fatSectors };
}

} // namespace

Q_DECLARE_METATYPE(Layout)
Q_DECLARE_METATYPE(Damage)
Q_DECLARE_METATYPE(Outcome)

class TestCompoundFile : public QObject
{
    Q_OBJECT
private slots:
    void readsWorkbookStream_data();
    void readsWorkbookStream();
    void readsFilesOfRealWriters_data();
    void readsFilesOfRealWriters();
};

void TestCompoundFile::readsWorkbookStream_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<Outcome>("outcome");

    const Damage none = [](Built &) {};
    const Layout big = laidOut(9, { { "Workbook", LongSheet } });
    const Layout small = laidOut(9, { { "Note", QByteArray(100, 'n') }, { "Workbook", ShortSheet } });
    // The workbook beyond the sectors the first 109 FAT sectors cover (the
    // header lists those): the FAT sectors for it are listed in one DIFAT
    // sector, then in the second of two.
    const Layout listedBeyondHeader = laidOut(9, { { "Workbook", LongSheet } }, 109 * 128, 120);
    const Layout twoDifat = laidOut(9, { { "Workbook", LongSheet } }, (109 + 127) * 128, 109 + 127 + 5);

    QTest::newRow("512-byte sectors") << big << none << Outcome::Reads;
    QTest::newRow("4096-byte sectors, with a mini stream")
        << laidOut(12, { { "Note", QByteArray(100, 'n') }, { "Workbook", sheet(20000) } }) << none << Outcome::Reads;
    QTest::newRow("4096-byte sectors, short workbook in the mini stream")
        << laidOut(12, { { "Note", QByteArray(300, 'n') }, { "Workbook", ShortSheet } }) << none << Outcome::Reads;
    QTest::newRow("mini stream over several sectors") << small << none << Outcome::Reads;
    QTest::newRow("FAT listed beyond the header") << listedBeyondHeader << none << Outcome::Reads;
    QTest::newRow("FAT listed in two DIFAT sectors") << twoDifat << none << Outcome::Reads;
    QTest::newRow("last sector cut after the stream's end")
        << big << Damage([](Built &b) { b.bytes.chop(512 - LongSheet.size() % 512); }) << Outcome::Reads;

    QTest::newRow("FAT chain in a circle")
        << big << Damage([](Built &b) { b.set(b.fatEntry(b.starts[0] + 5), b.starts[0] + 2); }) << Outcome::Unreadable;
    QTest::newRow("FAT chain ending before the stream")
        << big << Damage([](Built &b) { b.set(b.fatEntry(b.starts[0] + 3), EndOfChain); }) << Outcome::Unreadable;
    QTest::newRow("FAT chain through a free sector")
        << big << Damage([](Built &b) { b.set(b.fatEntry(b.starts[0] + 3), Free); }) << Outcome::Unreadable;
    QTest::newRow("sector past the file's end, within the FAT")
        << listedBeyondHeader << Damage([](Built &b) { b.set(b.fatEntry(b.starts[0] + 3), 120 * 128 - 1); })
        << Outcome::Unreadable;
    QTest::newRow("FAT entry past the FAT's end")
        << big << Damage([](Built &b) { b.set(b.fatEntry(b.starts[0] + 3), 0x00100000); }) << Outcome::Unopened;
    QTest::newRow("stream starting past the end")
        << big << Damage([](Built &b) { b.set(b.entry(1) + 0x74, 0x7FFFFFF0); }) << Outcome::Unreadable;
    QTest::newRow("stream longer than the file")
        << big << Damage([](Built &b) { b.set(b.entry(1) + 0x78, 0x7FFFFFFF); }) << Outcome::Unreadable;
    QTest::newRow("file cut in the stream")
        << big << Damage([](Built &b) { b.bytes.chop(700); }) << Outcome::Unreadable;
    QTest::newRow("mini FAT chain in a circle")
        << small << Damage([](Built &b) { b.set(b.miniFatEntry(b.starts[1] + 9), b.starts[1] + 1); })
        << Outcome::Unreadable;
    QTest::newRow("mini sector past the mini stream")
        << small << Damage([](Built &b) { b.set(b.miniFatEntry(b.starts[1] + 9), 100); }) << Outcome::Unreadable;
    QTest::newRow("mini stream chain ending early")
        << small << Damage([](Built &b) { b.set(b.fatEntry(b.miniFat + 2), EndOfChain); }) << Outcome::Unreadable;
    QTest::newRow("mini stream chain in a circle")
        << small << Damage([](Built &b) { b.set(b.fatEntry(b.miniFat + 2), b.miniFat + 1); }) << Outcome::Unreadable;

    QTest::newRow("DIFAT sector past the end")
        << listedBeyondHeader << Damage([](Built &b) { b.set(0x44, 0x01000000); }) << Outcome::Unopened;
    QTest::newRow("DIFAT chain in a circle")
        << twoDifat << Damage([](Built &b) { b.set(b.sector(b.difat) + 508, b.difat); }) << Outcome::Unopened;
    QTest::newRow("DIFAT count disagreeing with the FAT's")
        << big << Damage([](Built &b) { b.set(0x48, 1); }) << Outcome::Unopened;
    QTest::newRow("FAT sector past the end")
        << big << Damage([](Built &b) { b.set(0x4C, 0x00FFFFFF); }) << Outcome::Unopened;
    QTest::newRow("FAT as big as the file")
        << big << Damage([](Built &b) { b.set(0x2C, quint32(b.bytes.size() / 512)); }) << Outcome::Unopened;
    QTest::newRow("directory chain in a circle")
        << big << Damage([](Built &b) { b.set(b.fatEntry(b.directory), b.directory); }) << Outcome::Unopened;
    QTest::newRow("directory cut short") << big
                                         << Damage([](Built &b) { b.bytes.truncate(b.sector(b.directory) + 100); })
                                         << Outcome::Unopened;
    QTest::newRow("sector size of 1024 bytes")
        << big << Damage([](Built &b) { put16(b.bytes, 0x1E, 10); }) << Outcome::Unopened;
    QTest::newRow("mini stream cut-off other than 4096")
        << big << Damage([](Built &b) { b.set(0x38, 8192); }) << Outcome::Unopened;
    QTest::newRow("root of no known kind")
        << big << Damage([](Built &b) { b.bytes[b.entry(0) + 0x42] = 7; }) << Outcome::Unopened;

    QTest::newRow("sibling outside the directory")
        << small << Damage([](Built &b) { b.set(b.entry(1) + 0x48, 1000); }) << Outcome::Unlisted;
    QTest::newRow("sibling pointing back")
        << small << Damage([](Built &b) { b.set(b.entry(1) + 0x48, 1); }) << Outcome::Unlisted;
    QTest::newRow("entry of no known kind")
        << small << Damage([](Built &b) { b.bytes[b.entry(2) + 0x42] = 9; }) << Outcome::Unlisted;
    QTest::newRow("name longer than its field")
        << small << Damage([](Built &b) { put16(b.bytes, b.entry(2) + 0x40, 66); }) << Outcome::Unlisted;
}

void TestCompoundFile::readsWorkbookStream()
{
    QFETCH(Layout, layout);
    QFETCH(Damage, damage);
    QFETCH(Outcome, outcome);
    Built built = build(layout);
    damage(built);
    const QByteArray expected = layout.streams.last().second;

    const CompoundFile file(built.bytes);
    QCOMPARE(file.isOpen(), outcome != Outcome::Unopened);
    if (file.isOpen())
        QCOMPARE(file.intact(), outcome != Outcome::Unlisted);
    const CompoundFile::Stream *workbook = nullptr;
    for (const CompoundFile::Stream &s : file.streams())
        if (s.name == QLatin1String("Workbook"))
            workbook = &s;
    QCOMPARE(workbook != nullptr, outcome == Outcome::Reads || outcome == Outcome::Unreadable);
    if (workbook) {
        const std::optional<QByteArray> bytes = file.read(*workbook);
        QCOMPARE(bytes.has_value(), outcome == Outcome::Reads);
        if (bytes)
            QVERIFY(*bytes == expected);
    }

    // What the user is told.
    const ClassListReader::Result r = ClassListReader::readData(built.bytes, QStringLiteral("9Б.xls"));
    if (outcome == Outcome::Reads) {
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(*r.list.names.first(), QByteArray("Pupil0001"));
    } else {
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(QStringLiteral("«9Б.xls» повреждена")), qPrintable(r.error));
    }
}

// Files saved by Gnumeric, python3-xlwt and libgsf's own gsf tool: the
// streams of the root storage as `gsf list` names them, in its order, and
// the stream's bytes as `gsf cat` gives them.
void TestCompoundFile::readsFilesOfRealWriters_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("stream");
    QTest::addColumn<QByteArray>("sha1");

    const QString summary = QStringLiteral("\x05SummaryInformation");
    const QString document = QStringLiteral("\x05") + QStringLiteral("DocumentSummaryInformation");
    QTest::newRow("xlwt, long stream") << "plain.xls" << QStringList { "Workbook" } << "Workbook"
                                       << QByteArray("0e76f9eb5ba1cf8dfb8936b44b89536ffdd3b126");
    QTest::newRow("Gnumeric BIFF8, mini stream")
        << "gnumeric.xls" << QStringList { "Workbook", summary, document } << "Workbook"
        << QByteArray("6919bdda5a55d437f4d151929fd5da23df3dbe62");
    QTest::newRow("Gnumeric BIFF7, mini stream") << "gnumeric_biff7.xls" << QStringList { "Book", summary, document }
                                                 << "Book" << QByteArray("56bfbd96cb2e992d862e1ff285387f86d7d3b421");
    QTest::newRow("gsf createole") << "password.xlsx" << QStringList { "EncryptionInfo", "EncryptedPackage" }
                                   << "EncryptedPackage" << QByteArray("dbe649daba340bce7a44b809016d914839b99f10");
}

void TestCompoundFile::readsFilesOfRealWriters()
{
    QFETCH(QString, file);
    QFETCH(QStringList, names);
    QFETCH(QString, stream);
    QFETCH(QByteArray, sha1);
    QFile f(QStringLiteral(ANKETA_TEST_DATA "/classlist/") + file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const CompoundFile ole(f.readAll());
    QVERIFY(ole.isOpen());
    QVERIFY(ole.intact());
    QStringList listed;
    std::optional<QByteArray> bytes;
    for (const CompoundFile::Stream &s : ole.streams()) {
        listed.append(s.name);
        if (s.name == stream)
            bytes = ole.read(s);
    }
    QCOMPARE(listed, names);
    QVERIFY(bytes);
    QCOMPARE(QCryptographicHash::hash(*bytes, QCryptographicHash::Sha1).toHex(), sha1);
}

QTEST_GUILESS_MAIN(TestCompoundFile)
#include "tst_compoundfile.moc"
