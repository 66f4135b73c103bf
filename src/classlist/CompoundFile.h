#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

// A compound file, the container of Excel 97–2003 workbooks (and of Office
// files saved with a password), read from its bytes in memory: the streams of
// the root storage, and a stream's bytes.
//
// The bytes come from whoever made the file, so nothing in them is trusted:
// every sector index is checked against the file, a chain of sectors may not
// visit a sector twice (so no chain is longer than the file has sectors), a
// stream may not claim more bytes than the file holds, and the directory is
// walked with each entry seen once. What is allocated is bounded by the size
// of the file.
class CompoundFile
{
public:
    // Streams shorter than this live in the mini stream, in 64-byte sectors.
    static constexpr quint64 MiniStreamCutoff = 4096;

    struct Stream {
        QString name;
        quint64 size = 0;
        quint32 start = 0; // its first sector, in the mini stream when the stream is short
    };

    explicit CompoundFile(const QByteArray &bytes);

    // False when the header, the sector allocation table or the directory
    // cannot be read: the file is damaged.
    bool isOpen() const { return open; }
    // False when an entry below the root storage is malformed (an index
    // outside the directory, an entry met twice, an entry of no known kind);
    // it is left out of streams(), with the entries below it.
    bool intact() const { return wholeDirectory; }
    // The root storage's streams, in the directory's own order: shorter names
    // first, names of one length by their capital letters.
    const QList<Stream> &streams() const { return list; }
    // The stream's bytes, or nullopt when its sectors cannot be read: a chain
    // that leaves the file, runs in a circle or ends before the stream does.
    std::optional<QByteArray> read(const Stream &stream) const;

private:
    struct Chain {
        const std::vector<quint32> &table;
        quint32 sectors; // how many sectors there are to point to
    };
    // The sectors of a chain from start: exactly `wanted` of them when exact,
    // else up to the end of the chain, `wanted` at most. nullopt when the
    // chain leaves the sectors, meets one twice or (exact) ends too soon.
    static std::optional<std::vector<quint32>> follow(const Chain &chain, quint32 start, quint64 wanted, bool exact);
    // A whole sector of the file, or nullptr when the file ends before it does.
    const uchar *sector(quint32 index) const;
    bool readTable(std::vector<quint32> &table, const std::vector<quint32> &sectors) const;
    bool readFat();
    bool readDirectory();
    quint64 entrySize(const uchar *entry) const;
    void readMiniStream(quint32 start, quint64 size, quint32 miniFatStart);

    QByteArray file;
    const uchar *data = nullptr;
    int shift = 9; // of the sector size
    quint32 sectorCount = 0; // sectors after the header, the last one possibly cut short
    std::vector<quint32> fat;
    std::vector<quint32> miniFat;
    std::vector<quint32> miniStream; // the big sectors that hold the mini stream
    quint64 miniStreamSize = 0;
    QList<Stream> list;
    bool open = false;
    bool wholeDirectory = true;
};
