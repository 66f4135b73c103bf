/*
 * Frames the old content of a results file as a journal and reads one back. encode writes the
 * magic, the content length and its CRC-32 ahead of the content, and decode accepts only bytes
 * whose length and checksum agree. read takes a journal that is already open and asks trusted
 * whether its maker could have written the results file. It then reads at most one header plus
 * MaxContentBytes and sorts the outcome into a Found state. readBeside opens the journal at
 * journalPath, looks up the results file and hands both to read.
 */
#include "ResultsJournal.h"

#include <array>

namespace ResultsJournal
{

namespace
{

constexpr char Magic[] = "ANKETA-JOURNAL\r\n";
// The literal's terminating zero is left out, so the magic is 16 bytes and HeaderSize comes to 16
// + 8 + 4 = 28.
constexpr qsizetype MagicSize = sizeof Magic - 1;
constexpr qsizetype HeaderSize = MagicSize + 8 + 4;

quint32 crc32(const QByteArray &data)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t {};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (char ch : data)
        c = table[(c ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (c >> 8);
    // The register starts with every bit set and is inverted at the end, as CRC-32 requires; an
    // empty array gives 0.
    return c ^ 0xFFFFFFFFu;
}

void putLittleEndian(QByteArray &out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

quint64 getLittleEndian(const char *p, int bytes)
{
    quint64 value = 0;
    // Reads from the last byte down so that the first byte ends up lowest: the bytes 01 02 give
    // 0x0201.
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(p[i]);
    return value;
}

} // namespace

Os::Result<bool> trusted(const Os::Info &journal, const Os::NativePath &filePath, const Os::Info &file)
{
    if (journal.kind != Os::Kind::Regular || journal.links != 1)
        return false;
    // Root, or the owner of the results file, is trusted without consulting the user database; any
    // other maker is judged by userMayWrite.
    if (journal.user == 0 || journal.user == file.user)
        return true;
    return Os::userMayWrite(filePath, file, journal.user);
}

QString journalName(const QString &resultsFile)
{
    return resultsFile + QStringLiteral("-journal");
}

Os::NativePath journalPath(const Os::NativePath &resultsPath)
{
    return resultsPath + "-journal";
}

QByteArray encode(const QByteArray &content)
{
    QByteArray out;
    out.reserve(HeaderSize + content.size());
    out.append(Magic, MagicSize);
    putLittleEndian(out, quint64(content.size()), 8);
    putLittleEndian(out, crc32(content), 4);
    out += content;
    return out;
}

bool decode(const QByteArray &journal, QByteArray &content)
{
    content.clear();
    if (journal.size() < HeaderSize || !journal.startsWith(QByteArrayView(Magic, MagicSize)))
        return false;
    const quint64 length = getLittleEndian(journal.constData() + MagicSize, 8);
    // A journal for 5 bytes of content must be exactly 33 bytes long; any other size makes it
    // incomplete.
    if (length != quint64(journal.size() - HeaderSize))
        return false;
    QByteArray body = journal.mid(HeaderSize);
    if (crc32(body) != quint32(getLittleEndian(journal.constData() + MagicSize + 8, 4)))
        return false;
    content = body;
    return true;
}

Found read(const Os::File &journal, const Os::NativePath &filePath, const Os::Info &file)
{
    Found found;
    const Os::Result<Os::Info> info = journal.info();
    if (!info.ok()) {
        found.state = Found::Unreadable;
        found.status = info.status;
        return found;
    }
    const Os::Result<bool> trust = trusted(info.value, filePath, file);
    found.owner = info.value.user;
    // When trust cannot be told, the journal is still read, so that an incomplete one is reported
    // as Incomplete rather than Undecided.
    if (trust.ok() && !trust.value) {
        found.state = Found::Untrusted;
        return found;
    }
    if (info.value.size == 0)
        return found;
    // A journal larger than any results file could be was not written by a store.
    QByteArray bytes;
    const Os::Status read = journal.readAll(HeaderSize + MaxContentBytes, bytes);
    // The read limit is one header plus the largest allowed content, so anything longer is
    // reported Incomplete rather than loaded.
    if (read.fault() == Os::Fault::TooLarge) {
        found.state = Found::Incomplete;
        return found;
    }
    if (!read.ok()) {
        found.state = Found::Unreadable;
        found.status = read;
        return found;
    }
    found.state = decode(bytes, found.content) ? Found::Complete : Found::Incomplete;
    // Whether a complete one may be restored cannot be told now; an empty or unfinished one never is.
    if (found.state == Found::Complete && !trust.ok()) {
        found.state = Found::Undecided;
        found.status = trust.status;
        found.content.clear();
    }
    return found;
}

Found readBeside(const Os::NativePath &resultsPath)
{
    Found found;
    const Os::NativePath journalName = journalPath(resultsPath);
    const Os::Result<Os::File> journal = Os::openFile(journalName, {});
    if (!journal.ok()) {
        if (journal.status.fault() == Os::Fault::Missing)
            return found;
        // Only a link standing where the journal should be is Untrusted, and its owner is taken
        // from the link itself; every other open failure is Unreadable.
        found.state = journal.status.fault() == Os::Fault::Link ? Found::Untrusted : Found::Unreadable;
        found.status = journal.status;
        if (found.state == Found::Untrusted)
            found.owner = Os::linkInfo(journalName).value.user;
        return found;
    }
    const Os::Result<Os::Info> file = Os::info(resultsPath);
    // If the results file cannot be looked up or is gone, a default Found with state None comes
    // back and the journal is not read.
    if (!file.ok() || file.value.kind == Os::Kind::Missing)
        return {};
    return read(journal.value, resultsPath, file.value);
}

} // namespace ResultsJournal
