// The program reads compound files itself rather than through libgsf: libgsf
// pulls glib, gio and their dependencies into the Windows build only to read
// a few streams from a buffer, and what the class list needs of the format is
// small: the header, the two sector allocation tables, the root storage's
// entries in the directory and the chains of their sectors.
//
// The layout, in little-endian numbers: a 512-byte header (padded to a whole
// sector when sectors are 4096 bytes), then sectors numbered from 0. The FAT
// gives each sector's successor in its chain; the FAT's own sectors are
// listed in the header (the first 109) and then in a chain of DIFAT sectors,
// each ending with the next one's number. The directory is a chain of
// 128-byte entries; entry 0 is the root storage, whose children form a tree
// by their left and right siblings. Streams shorter than 4096 bytes lie in
// 64-byte sectors of the mini stream (the root entry's own chain), chained by
// the mini FAT.
#include "classlist/CompoundFile.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 DifatSector = 0xFFFFFFFC;
constexpr quint32 NoEntry = 0xFFFFFFFF;
constexpr qsizetype HeaderSize = 512;
constexpr int HeaderFatSectors = 109;
constexpr int EntryShift = 7; // 128-byte directory entries
constexpr int MiniShift = 6; // 64-byte mini sectors
constexpr int MaxNameBytes = 64;

// Header fields.
constexpr int SectorShiftAt = 0x1E, MiniSectorShiftAt = 0x20, FatSectorsAt = 0x2C, DirectoryAt = 0x30,
              MiniCutoffAt = 0x38, MiniFatAt = 0x3C, MiniFatSectorsAt = 0x40, DifatAt = 0x44, DifatSectorsAt = 0x48,
              HeaderDifatAt = 0x4C;
// Directory entry fields.
constexpr int NameLengthAt = 0x40, TypeAt = 0x42, LeftAt = 0x44, RightAt = 0x48, ChildAt = 0x4C, StartAt = 0x74,
              SizeAt = 0x78;
enum : uchar { StorageEntry = 1, StreamEntry = 2, RootEntry = 5 };

quint16 u16(const uchar *p)
{
    return quint16(p[0] | p[1] << 8);
}

quint32 u32(const uchar *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// The directory's order of names: the shorter first, then by their capital
// letters, UTF-16 unit by unit.
bool before(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a.at(i).toUpper().unicode(), y = b.at(i).toUpper().unicode();
        if (x != y)
            return x < y;
    }
    return false;
}

// An entry's name: UTF-16 up to its terminator, within the name's bytes.
QString entryName(const uchar *entry, quint16 bytes)
{
    QString name;
    for (int i = 0; i + 1 < bytes; i += 2) {
        const char16_t unit = u16(entry + i);
        if (unit == 0)
            break;
        name.append(QChar(unit));
    }
    return name;
}

} // namespace

CompoundFile::CompoundFile(const QByteArray &bytes)
    : file(bytes)
    , data(reinterpret_cast<const uchar *>(file.constData()))
{
    static const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (file.size() < HeaderSize || !file.startsWith(QByteArrayView(signature, 8)))
        return;
    // Version 3 files have sectors of 512 bytes, version 4 files of 4096;
    // mini sectors and the cut-off of the mini stream are the same in both.
    shift = u16(data + SectorShiftAt);
    if ((shift != 9 && shift != 12) || u16(data + MiniSectorShiftAt) != MiniShift
        || u32(data + MiniCutoffAt) != MiniStreamCutoff)
        return;
    const qint64 sectorSize = qint64(1) << shift;
    if (file.size() > sectorSize)
        sectorCount = quint32((file.size() - 1) >> shift);
    open = readFat() && readDirectory();
}

const uchar *CompoundFile::sector(quint32 index) const
{
    const qint64 at = (qint64(index) + 1) << shift;
    return index < sectorCount && at + (qint64(1) << shift) <= file.size() ? data + at : nullptr;
}

std::optional<std::vector<quint32>> CompoundFile::follow(const Chain &chain, quint32 start, quint64 wanted, bool exact)
{
    std::vector<quint32> sectors;
    std::vector<bool> seen(chain.sectors);
    quint32 at = start;
    while (sectors.size() < wanted) {
        if (at == EndOfChain && !exact)
            break;
        // The end of the chain, a free sector or one past the file's end.
        if (at >= chain.sectors || seen[at])
            return std::nullopt;
        seen[at] = true;
        sectors.push_back(at);
        if (sectors.size() == wanted)
            break;
        if (at >= chain.table.size())
            return std::nullopt;
        at = chain.table[at];
    }
    return sectors;
}

bool CompoundFile::readTable(std::vector<quint32> &table, const std::vector<quint32> &sectors) const
{
    const quint32 perSector = quint32(1) << (shift - 2);
    table.reserve(sectors.size() * perSector);
    for (quint32 s : sectors) {
        const uchar *p = s == FreeSector ? nullptr : sector(s);
        for (quint32 i = 0; i < perSector; ++i)
            // A FAT sector the writer left unlisted has only free sectors.
            table.push_back(p ? u32(p + 4 * i) : FreeSector);
        if (!p && s != FreeSector)
            return false;
    }
    return true;
}

bool CompoundFile::readFat()
{
    // The header's counts agree with the file and with each other: the FAT
    // and the mini FAT are each smaller than the file (the directory takes a
    // sector too), and there are as many DIFAT sectors as list the FAT
    // sectors the header has no room for.
    const quint32 count = u32(data + FatSectorsAt);
    const quint32 perSector = quint32(1) << (shift - 2);
    const quint32 beyondHeader = count > HeaderFatSectors ? count - HeaderFatSectors : 0;
    if (count >= sectorCount || u32(data + MiniFatSectorsAt) >= sectorCount
        || u32(data + DifatSectorsAt) != (beyondHeader + perSector - 2) / (perSector - 1))
        return false;
    std::vector<quint32> sectors;
    sectors.reserve(count);
    for (int i = 0; i < HeaderFatSectors && sectors.size() < count; ++i)
        sectors.push_back(u32(data + HeaderDifatAt + 4 * i));
    std::vector<bool> seen(sectorCount);
    quint32 difat = u32(data + DifatAt);
    while (sectors.size() < count) {
        const uchar *p = difat < sectorCount && !seen[difat] ? sector(difat) : nullptr;
        if (!p)
            return false;
        seen[difat] = true;
        for (quint32 i = 0; i + 1 < perSector && sectors.size() < count; ++i)
            sectors.push_back(u32(p + 4 * i));
        difat = u32(p + 4 * (perSector - 1));
    }
    if (!readTable(fat, sectors))
        return false;
    // Each entry names a sector the FAT covers, or is a mark: the end of a
    // chain, a free sector, a FAT or a DIFAT sector. Anything else is damage.
    return std::all_of(fat.begin(), fat.end(), [&](quint32 next) { return next < fat.size() || next >= DifatSector; });
}

quint64 CompoundFile::entrySize(const uchar *entry) const
{
    // Files of 512-byte sectors hold streams under 2 GB; old writers left
    // garbage in the size's high half there.
    const quint64 low = u32(entry + SizeAt);
    return shift == 9 ? low : low | quint64(u32(entry + SizeAt + 4)) << 32;
}

bool CompoundFile::readDirectory()
{
    const std::optional<std::vector<quint32>> sectors
        = follow({ fat, sectorCount }, u32(data + DirectoryAt), sectorCount, false);
    if (!sectors || sectors->empty())
        return false;
    for (quint32 s : *sectors)
        if (!sector(s))
            return false;
    const int perSectorShift = shift - EntryShift;
    const quint32 entries = quint32(sectors->size()) << perSectorShift;
    const auto entry = [&](quint32 i) {
        return sector((*sectors)[i >> perSectorShift]) + ((i & ((1u << perSectorShift) - 1)) << EntryShift);
    };

    // Entry 0 is the root storage whatever kind it claims: writers have been
    // seen marking it as a plain storage.
    const uchar *root = entry(0);
    if (root[TypeAt] != RootEntry && root[TypeAt] != StorageEntry && root[TypeAt] != StreamEntry)
        return false;
    readMiniStream(u32(root + StartAt), entrySize(root), u32(data + MiniFatAt));

    // The root's children: a tree by the left and right siblings, each entry
    // met once.
    std::vector<bool> seen(entries);
    seen[0] = true;
    std::vector<quint32> todo { u32(root + ChildAt) };
    while (!todo.empty()) {
        const quint32 i = todo.back();
        todo.pop_back();
        if (i == NoEntry)
            continue;
        const uchar *e = i < entries && !seen[i] ? entry(i) : nullptr;
        const quint16 nameBytes = e ? u16(e + NameLengthAt) : 0;
        if (!e || (e[TypeAt] != StorageEntry && e[TypeAt] != StreamEntry) || nameBytes > MaxNameBytes
            || nameBytes % 2) {
            wholeDirectory = false;
            continue;
        }
        seen[i] = true;
        todo.push_back(u32(e + RightAt));
        todo.push_back(u32(e + LeftAt));
        if (e[TypeAt] == StreamEntry)
            list.append(Stream { entryName(e, nameBytes), entrySize(e), u32(e + StartAt) });
    }
    std::stable_sort(list.begin(), list.end(), [](const Stream &a, const Stream &b) { return before(a.name, b.name); });
    return true;
}

void CompoundFile::readMiniStream(quint32 start, quint64 size, quint32 miniFatStart)
{
    // A fault here keeps only the short streams from being read.
    const Chain big { fat, sectorCount };
    const quint64 wanted = (size >> shift) + ((size & ((quint64(1) << shift) - 1)) != 0);
    const std::optional<std::vector<quint32>> sectors = follow(big, start, wanted, false);
    const std::optional<std::vector<quint32>> table = follow(big, miniFatStart, sectorCount, false);
    if (!sectors || !table || !readTable(miniFat, *table)) {
        miniFat.clear();
        return;
    }
    miniStream = *sectors;
    miniStreamSize = std::min(size, quint64(miniStream.size()) << shift);
}

std::optional<QByteArray> CompoundFile::read(const Stream &stream) const
{
    const bool mini = stream.size < MiniStreamCutoff;
    const int unitShift = mini ? MiniShift : shift;
    const quint64 unit = quint64(1) << unitShift;
    const quint64 units = mini ? (miniStreamSize + unit - 1) >> unitShift : sectorCount;
    const quint64 wanted = (stream.size >> unitShift) + ((stream.size & (unit - 1)) != 0);
    // More than the file holds.
    if (wanted > units)
        return std::nullopt;
    const std::optional<std::vector<quint32>> sectors
        = follow({ mini ? miniFat : fat, quint32(units) }, stream.start, wanted, true);
    if (!sectors)
        return std::nullopt;
    QByteArray bytes(qsizetype(stream.size), Qt::Uninitialized);
    quint64 done = 0;
    for (quint32 s : *sectors) {
        const quint64 count = std::min(unit, stream.size - done);
        quint64 at = (quint64(s) + 1) << shift;
        if (mini) {
            const quint64 inMini = quint64(s) << MiniShift;
            if (inMini + count > miniStreamSize)
                return std::nullopt;
            at = ((quint64(miniStream[inMini >> shift]) + 1) << shift) + (inMini & ((quint64(1) << shift) - 1));
        }
        // The file's last sector may be cut short after the stream's end.
        if (at + count > quint64(file.size()))
            return std::nullopt;
        std::memcpy(bytes.data() + done, data + at, count);
        done += count;
    }
    return bytes;
}
