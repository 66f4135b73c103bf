#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The results file of a class: line 1 counts the records, one record a line
// after it, every line ended by CR LF.
namespace ResultsFile
{

struct StoreOptions {
    // How long to wait for another writer to finish before giving up.
    int lockTimeoutMs = 5000;
};

struct StoreResult {
    bool ok = false;
    qint32 counter = 0; // the new counter, on success
    QString error; // a Russian message naming the file and the cause, on failure
};

// StoreRecord keeps the name the questionnaire's documents give the operation;
// the rest of this header is camelCase.
//
// Adds the record as the file's last line and raises the counter by one, or
// creates the file with the counter 1. The new content goes to a temporary
// file (made under a name nobody can foresee) that replaces the old one only
// once it is safely on disk, so a store that fails or is killed leaves the old
// file byte for byte. An exclusive lock on the lock file beside it keeps two
// writers, on one computer or on several, from losing each other's records;
// where the lock cannot be had at all (a lock file of another user, a file
// system without locks, something other than a file under the lock's name)
// the record is stored unguarded rather than not at all.
//
// A name that is a symbolic link (or a chain of them, relative or absolute)
// stands for the file at the end of the chain: that file is replaced in its
// own folder, with its own lock file and temporary file beside it, and the
// links stay links. A link that points nowhere gets its file created when the
// folder it points into exists. The new copy keeps the old file's owner,
// group, mode and access list.
//
// Where a new copy cannot keep them (a file of another user, of a group this
// user is not in, with an access list this user may not set) or the file has
// a second hard name, the file is rewritten where it is instead, made safe by
// a rollback journal (ResultsJournal.h): the old content goes to the journal
// and reaches the disk first, and the journal goes once the new content is on
// disk. A store that finds a complete journal puts the old content back before
// anything else. The store is refused only when this user may not write the
// file at all. A name that is not a regular file (a pipe, a device, a folder)
// or a file larger than ResultsJournal::MaxContentBytes is never read.
StoreResult StoreRecord(const QString &fileName, const QByteArray &record, const StoreOptions &options = {});

// Line 1 of a results file read as the counter: trailing characters up to
// code 32 removed, leading spaces and a sign accepted, 32-bit range.
std::optional<qint32> parseCounter(const QByteArray &line);

// The name of the lock file beside a results file. A store's temporary copy
// of the file is named "<file>.<12 random small letters and digits>.tmp". For
// a results file that is a symbolic link the store uses the names beside the
// file at the end of the chain.
QString lockFileName(const QString &fileName);

} // namespace ResultsFile
