#pragma once

#include "report/ResultsReader.h"
#include "report/Sociometry.h"

#include <QHashFunctions>

#include <functional>

#include <map>
#include <unordered_map>

// What the report says about a school: its results files, the records of each
// class and their summaries.
namespace Report
{

struct NameHash {
    size_t operator()(const Name &name) const { return qHashBits(name.data(), name.size()); }
};

struct SubjectSummary {
    std::array<int, RecordLayout::GradeBucketCount> grades {}; // pupils in each of RecordLayout::GradeBuckets
    int notStudied = 0; // grade "0"
    // Means; NaN when no pupil counts. The grade mean leaves out "нет" and
    // "0"; the minutes and interest leave out pupils who do not study it.
    // Hasty records count in none of them unless asked.
    double meanGrade = 0;
    double meanHomework = 0;
    double meanDistraction = 0;
    double meanInterest = 0;
    // The homework answer's top option is open-ended ("90 и больше"), so the mean is a lower
    // bound: how many answered it, of how many, and the median.
    int homeworkAnswers = 0;
    int homeworkTop = 0;
    double medianHomework = 0;
    double homeworkTopShare() const;

    // The pupils with a grade from 2 to 5: the base of the two shares below. "нет" and "0" are not
    // in it, nor hasty records where the mean leaves them out (the counts above are those of the mean).
    int graded() const;
    int noGrade() const; // "нет"
    // Качество знаний: the share of grades 4 and 5 among the pupils with a grade; NaN when none has one.
    double qualityShare() const;
    // Успеваемость: the share of the pupils with a grade who have no 2; NaN when none has one.
    double successShare() const;
};

// The homework answer's top option, "90 и больше", in minutes.
inline constexpr int HomeworkTopMinutes = 90;

// The median of the total test times. Records without the total field took
// 1000 seconds or more; when the median falls among them it is a lower bound.
struct TimeMedian {
    bool known = false;
    bool atLeast = false;
    double seconds = 0;
};

// Records whose total time is under this many seconds are flagged as hasty.
inline constexpr int HastySeconds = 120;
inline bool isHasty(const Record &record)
{
    return record.totalSeconds && *record.totalSeconds >= 0 && *record.totalSeconds < HastySeconds;
}

// A pupil's homework load: his minutes summed over the subjects his class studies (the grade
// field not "0"), and in how many of them he answered the open top option. Each subject's answer
// is the minutes of its homework, not of a day, so the sum is a load across subjects and a lower
// bound where the top option stands.
struct PupilLoad {
    int minutes = 0;
    int topAnswers = 0;
};

// The homework loads of a group of pupils: their median, quartiles and extremes, and how many
// answered the top option in TopAnswersOfMany subjects or more. NaN and 0 of none.
inline constexpr int TopAnswersOfMany = 3;
struct HomeworkLoad {
    int pupils = 0;
    double median = 0;
    // The quartiles as a spreadsheet's QUARTILE.INC takes them: the value at a quarter and three
    // quarters of the way from the least load to the greatest, between two loads in proportion.
    double lowerQuartile = 0;
    double upperQuartile = 0;
    double least = 0;
    double most = 0;
    int manyTop = 0;
};
HomeworkLoad homeworkLoad(std::vector<PupilLoad> loads);

struct ClassSummary {
    ClassId id;
    QString name; // "9Б"
    std::vector<RecordRef> records; // files in reading order, records in file order
    int files = 0;
    std::array<SubjectSummary, SubjectCount> subjects {};
    std::array<double, ExtraCount> extraInterest {}; // NaN when no pupil
    std::array<int, SubjectCount> favourite {}; // pupils naming the subject's teacher
    std::array<int, SubjectCount> demanding {};
    std::vector<RecordRef> hasty;
    // The homework load of each record counted in the means, in the order of the records.
    std::vector<PupilLoad> loads;
    int hastyLeftOut = 0; // hasty records left out of the means and grade counts
    // Records of a pupil beyond the one counted: a pupil counts once.
    int repeatsLeftOut = 0;
    // The pupils the records stand for: each record, a pupil's repeats once.
    int pupils() const { return int(records.size()) - repeatsLeftOut; }
    // The share of the class's records naming the subject's favourite or demanding teacher.
    double favouriteShare(int subject) const;
    double demandingShare(int subject) const;
    // Whether a counted record of the class studies the subject: not every grade is "0" (no physics
    // or chemistry in class 6).
    bool studies(int subject) const { return subjects[size_t(subject)].notStudied < pupils(); }
    TimeMedian medianTotal;
    bool hasClassmates = false;
    // A number for every distinct name of the class, used in place of the
    // names when they are withheld: with a list, the list number, and names
    // not on it after the list's last; without one, surnames and picks by
    // first appearance.
    std::unordered_map<Name, int, NameHash> numbers;
    // The N of «без фамилии N» of each record without a surname, in the order
    // of the records, as the sociometry numbers them.
    std::unordered_map<const Record *, int> blankSurnames;
    ClassSociometry sociometry;

    // The name as shown: its text, or its number when names are withheld; empty when blank.
    QString display(const Name &name, bool noNames) const;
    // A record's surname as shown: as a name above, but «без фамилии N» for a
    // record without one when names are withheld, so that its row is told apart.
    QString surname(const Record &record, bool noNames) const;
    // A record's pupil as a person reads it: the list's full name where the
    // record's surname is on the class's list, else as surname() gives it.
    QString pupil(const Record &record, bool noNames) const;
    // A pupil of the sociometry as shown: the list's full name, or the number.
    QString display(const SociometricPupil &pupil, bool noNames) const;
};

// Summarises the records (the subject figures, the teachers, the times) and,
// if asked, numbers the names. Hasty records are left out of the means unless
// hastyInMeans.
ClassSummary summarise(ClassId id, std::vector<RecordRef> records, bool numberNames = true, bool hastyInMeans = false,
    const std::vector<const Record *> &notCounted = {});

struct School {
    std::vector<ResultsFileData> files; // in name order
    std::vector<Problem> problems;
    std::vector<ClassSummary> classes; // by class number, then stream code
    ClassSummary whole; // every record of the school
    bool hastyInMeans = false; // as the school was summarised
    int pupils() const { return whole.pupils(); }
};

// The summary of every record of the school's files, in their order, as summariseSchool makes
// school.whole.
ClassSummary summariseWhole(const School &school);

// Groups the files' records by class and summarises them, each class with its
// list, looked for beside its files and then in listFolders. The files must stay put.
// With extraListsMustFit, a list found only in listFolders is used for a class only when it holds at
// least half of the names in the class's records (an earlier survey read with this year's lists).
void summariseSchool(
    School &school, const QStringList &listFolders = {}, bool hastyInMeans = false, bool extraListsMustFit = false);

// Problems of the files listed in a report; beyond them only their number.
inline constexpr int MaxProblems = 1000;

// The homework load of all the classes of a number (every 9th class together).
HomeworkLoad classNumberLoad(const School &school, int number);

// Reads the files and summarises the school; progress(done, total) is told
// after each file and returns whether to go on: when it returns false the
// reading stops and the school returned is not to be used.
School readSchool(const std::vector<FoundFile> &files, const std::function<bool(int, int)> &progress = {},
    const QStringList &listFolders = {}, bool hastyInMeans = false, bool extraListsMustFit = false);

} // namespace Report
