#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

// What the report reads from the disk: the results files under the folders
// it is given, and the bytes of one of them (or of its journal).
namespace Report
{

// A results file found under one of several folders: where it is, and the
// name it is shown by (its path relative to that folder).
struct FoundFile {
    QString path; // for messages: a name that is not UTF-8 is shown as Windows-1251
    QString shownName;
    QString root; // the folder given
    QByteArray native; // the path's bytes on disk, to open it by
    QString error; // in Russian, for a folder under the one given that could not be searched
    // What the walk saw: a regular file, not a link; a journal beside it (or it could not tell).
    bool plain = false;
    bool journalBeside = true;
    // Whether the folder it lies in held, when it was walked, a name that may be a class list's
    // (or it could not tell).
    bool listBeside = true;
};

// Whether a name in a folder may be a class list's: it ends in a list's extension (.xls, .xlsx,
// .ods, .csv) in any letter case, or it holds a character beyond ASCII, whose text alone can tell.
bool mayBeClassListName(QByteArrayView name);

// A file or folder name as bytes from the disk, shown: UTF-8 where it is,
// otherwise Windows-1251 (names copied from Windows), so that no name is lost.
QString decodeFileName(QByteArrayView bytes);

// Every results file (*.14c in any letter case) under each folder in turn,
// recursively at any depth, in name order of their paths relative to the
// folder. Entries are read by their bytes, so names that are not UTF-8 are
// found too; links to folders are not followed. A folder that cannot be
// searched is found too, with its error.
std::vector<FoundFile> findResultsFiles(const QStringList &folders);

// Whether a name is that of a results file (*.14c in any letter case).
bool isResultsFileName(QByteArrayView name);
// A results file named itself rather than found in a folder: its class list
// is looked for in its own folder.
FoundFile givenResultsFile(const QString &path);

// The bytes to read a results file by.
struct ResultsBytes {
    QByteArray bytes;
    QString error; // in Russian: the file cannot be read at all (no regular file, too large, not opened)
    QString note; // in Russian: the bytes are the journal's, left by a store cut short; or a journal not trusted
};
// The file (path is its name in messages), or the content it had before a
// store that was cut short while it rewrote the file in place. A link is
// followed only as the store follows it; a journal only when the store would
// trust it.
ResultsBytes readResultsBytes(const FoundFile &file);

} // namespace Report
