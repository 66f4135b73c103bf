#pragma once

#include "os/FileSystem.h"

#include <QByteArray>
#include <QString>

// The rollback journal of a results file that is rewritten in place: a whole
// copy of the file as it was before the rewrite, kept beside it as
// "<results file>-journal" while the rewrite is under way. Both the store and
// the report read it through these functions.
//
// On disk: the 16 bytes "ANKETA-JOURNAL\r\n", the length of the old content
// (8 bytes, least significant first), its CRC-32 (4 bytes, least significant
// first), then the content. A journal is complete only when its length and
// checksum agree with what follows them; one that is cut short or damaged was
// never finished, so the results file was not touched after it was begun. An
// empty journal is a finished one: nothing to restore.
namespace ResultsJournal
{

// Larger results files are not read: no class gathers that much.
inline constexpr qint64 MaxContentBytes = qint64(256) << 20;

QString journalName(const QString &resultsFile);
Os::NativePath journalPath(const Os::NativePath &resultsPath);

// The journal's bytes for the old content of a results file.
QByteArray encode(const QByteArray &content);
// The old content of a complete journal; false when it is incomplete, damaged or empty.
bool decode(const QByteArray &journal, QByteArray &content);

struct Found {
    enum State {
        None, // no journal, or an empty one
        Incomplete, // begun and never finished: the results file is as it was
        Complete, // the results file may be half rewritten: the content is what it held before
        Untrusted, // not one a store of this file could have made (see trusted()); owner tells whose
        Undecided, // complete, but whether its maker may write the file cannot be told now (status)
        Unreadable, // status tells why
    };
    State state = None;
    QByteArray content;
    Os::Status status;
    quint64 owner = 0; // the journal's, when there is one
};

// Whether a journal could only have come from a store of the results file at
// filePath: a regular file with no name but its own (a second name of a lock
// file, which everyone may write, is not a journal), made by root, by the
// file's owner, or by a login that may write the file itself, judged by the
// login's own groups and the file's access list, never by the group the
// journal happens to carry. What such a journal restores is then nothing its
// maker could not have written into the file directly; and a writer whose
// right to the file comes from any of these paths has its journal restored.
// A status where that cannot be told (the maker unknown to the user database).
Os::Result<bool> trusted(const Os::Info &journal, const Os::NativePath &filePath, const Os::Info &file);

// Reads the journal open as journal (opened without following a link and
// without waiting on a pipe); one that is not trusted (above) is not read.
Found read(const Os::File &journal, const Os::NativePath &filePath, const Os::Info &file);

// Opens and reads the journal beside the results file, for a reader that
// only wants the old content. resultsPath is the file itself, at the end of
// any links (Os::endOfLinks), since its journal stands beside it there; the
// file must be there.
Found readBeside(const Os::NativePath &resultsPath);

} // namespace ResultsJournal
