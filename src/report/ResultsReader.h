#pragma once

#include "flow/AnswerSheet.h"
#include "results/RecordLayout.h"
#include "subjects/SubjectCatalogue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// Reads the results files the questionnaire writes: one counter line, then one
// fixed-width Windows-1251 record a line, every line ended by CR LF.
namespace Report
{

inline constexpr int SubjectCount = RecordLayout::SubjectCount;
inline constexpr int ExtraCount = RecordLayout::ExtraCount;
inline constexpr int TeacherCount = RecordLayout::TeacherCount;
inline constexpr int QuestionCount = 4;
inline constexpr int PicksPerQuestion = 3;
inline constexpr int PickCount = RecordLayout::PickCount;
static_assert(PickCount == QuestionCount * PicksPerQuestion);
inline constexpr int NameWidth = RecordLayout::FieldWidth; // a name as the record holds it

// The five extra disciplines in record order (UTF-8), as the questionnaire asks them.
inline constexpr const auto &ExtraNames = SubjectCatalogue::ExtraDisciplines;

// A name as the record holds it: 12 Windows-1251 characters, padding included.
using Name = std::array<char, NameWidth>;
bool isBlank(const Name &name);
// The name without its padding on the right, as Unicode.
QString nameText(const Name &name);

// Grade codes: the grade, 0 for a subject the class does not study, NoGrade for "нет".
inline constexpr qint8 NoGrade = -1;

struct Record {
    int line = 0; // line of the file; the record's number in the file is line - 1
    Name surname {};
    bool male = false;
    std::array<qint8, SubjectCount> grades {};
    std::array<qint8, SubjectCount> homework {}; // minutes
    std::array<qint8, SubjectCount> distraction {}; // minutes
    std::array<qint8, SubjectCount> interest {}; // 0 to 9
    std::array<qint8, TeacherCount> favourite {}; // subject numbers 1 to 10
    std::array<qint8, TeacherCount> demanding {};
    std::array<qint8, ExtraCount> extra {}; // 0 to 9
    std::array<Name, PickCount> classmates {}; // four questions of three picks
    std::optional<qint32> gradeSeconds; // none when the field is left out (1000 or more)
    std::optional<qint32> totalSeconds;

    int number() const { return line - 1; }
    bool hasClassmates() const;
};

// Parses one line without its line end. Returns the Russian cause when the
// line is not a sound record, an empty string when it is.
QString parseRecord(QByteArrayView line, Record &out);

// A class and stream, read from a results file name.
struct ClassId {
    int number = 0; // 5 to 11
    int stream = 0; // stream code 1 to 7
    auto operator<=>(const ClassId &) const = default;
};
// Class and stream from a file name read from its end: any prefix, the class
// "5" to "11", the stream code "1" to "7", "0", ".14c".
std::optional<ClassId> classFromFileName(const QString &fileName);
// "9Б"; stream code 7 ("Другое") gives "9 (другой)".
QString className(ClassId id);

struct Problem {
    QString file; // the path as found under the folder given
    int line = 0; // 0: the file as a whole
    QString cause;
};

// The cause with every quoted piece of the file («...», other than a field's
// name) left out, for a report whose names are withheld: a damaged line may
// show a part of a name there.
QString causeWithoutExcerpts(const QString &cause);

struct ResultsFileData {
    QString path; // as found on disk
    QString shownName; // relative to the folder it was found under
    QString root; // the folder it was found under
    ClassId classId;
    std::vector<Record> records; // the sound records, in file order
};

// A record and the file it was read from.
struct RecordRef {
    const ResultsFileData *file = nullptr;
    const Record *record = nullptr;
};

// A results file found under one of several folders: where it is, and the
// name it is shown by (its path relative to that folder).
struct FoundFile {
    QString path; // for messages: a name that is not UTF-8 is shown as Windows-1251
    QString shownName;
    QString root; // the folder given
    QByteArray native; // the path's bytes on disk, to open it by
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

// A file or folder name as bytes from the disk, shown: UTF-8 where it is,
// otherwise Windows-1251 (names copied from Windows), so that no name is lost.
QString decodeFileName(QByteArrayView bytes);

// Every results file (*.14c in any letter case) under the folder,
// recursively, in name order of their paths relative to the folder. Entries
// are read by their bytes, so names that are not UTF-8 are found too; links
// to folders are not followed.
QStringList findResultsFiles(const QString &folder);
// The results files under each folder in turn.
std::vector<FoundFile> findResultsFiles(const QStringList &folders);

} // namespace Report
