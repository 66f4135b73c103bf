#pragma once

#include "report/ClassOfFile.h"
#include "report/Record.h"
#include "report/ResultsOnDisk.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// Reads the results files the questionnaire writes: one counter line, then one
// fixed-width Windows-1251 record a line, every line ended by CR LF.
namespace Report
{

struct Problem {
    // What became of what the problem is about: the report heads each kind apart.
    enum class Kind {
        NotRead, // a line or a whole file left out of the report
        Counted, // records counted, with a remark on how
        File, // a remark on a file whose records count
        List, // a class list
        Teachers, // the school's table of teachers
    };
    QString file; // the path as found under the folder given
    int line = 0; // 0: the file as a whole
    QString cause;
    Kind kind = Kind::NotRead;
};
inline constexpr int ProblemKindCount = 5;
// The heading of the problems of a kind, what it means for the records, and a word for a table's cell.
QString problemKindTitle(Problem::Kind kind);
QString problemKindMeaning(Problem::Kind kind);
QString problemKindWord(Problem::Kind kind);

// The cause with every quoted piece of the file («...», other than a field's
// name) left out, for a report whose names are withheld: a damaged line may
// show a part of a name there.
QString causeWithoutExcerpts(const QString &cause);

// A line not read as a record whose first field, the surname, still reads: the pupil answered,
// but what cannot be told.
struct DamagedLine {
    int line = 0;
    Name surname {};
};

struct ResultsFileData {
    QString path; // as found on disk
    QString shownName; // relative to the folder it was found under
    QString root; // the folder it was found under
    ClassId classId;
    std::vector<Record> records; // the sound records, in file order
    std::vector<DamagedLine> damaged; // in file order
    bool listBeside = true; // as FoundFile says
};

// A record and the file it was read from.
struct RecordRef {
    const ResultsFileData *file = nullptr;
    const Record *record = nullptr;
};

// A damaged line and the file it is in.
struct DamagedRef {
    const ResultsFileData *file = nullptr;
    const DamagedLine *line = nullptr;
};

// Reads one results file; what is wrong with it goes to problems (under the
// path), the sound records still count. Returns nothing when the file cannot
// be read at all (it is no regular file, it is larger than any school's
// results, it cannot be opened) or its name does not tell the class.
std::optional<ResultsFileData> readResultsFile(const FoundFile &file, std::vector<Problem> &problems);
std::optional<ResultsFileData> readResultsFile(
    const QString &path, const QString &shownName, std::vector<Problem> &problems);
// The same over the file's bytes; problems name problemFile, or shownName when it is empty.
ResultsFileData parseResultsFile(const QByteArray &bytes, const QString &shownName, ClassId classId,
    std::vector<Problem> &problems, const QString &problemFile = {});

} // namespace Report
