#pragma once

#include "report/ResultsReader.h"

#include <QString>
#include <QStringList>

#include <array>
#include <limits>
#include <vector>

// The sociometry of a class: its list, who answered, who chose whom in the
// four classmate questions, and the figures a school psychologist works from.
// Every question asks for up to three classmates one would choose: all choices
// are positive.
namespace Report
{

// A file as the problems name it: from the current folder when it lies below it, as the results
// files are named, else in full.
QString shownPath(const QString &path);
// A record's place as the report names it: "comp1/920.14c, строка 3".
QString where(const RecordRef &ref);
// Several records' places: "comp1/920.14c, строка 3; comp2/920.14c, строка 5".
QString where(const std::vector<RecordRef> &records);

// "Сосед по парте", "Староста класса", ...
QString questionTitle(int question);
// "Парта", "Староста", "Соревнования", "Олимпиада": in column titles.
QString questionShortTitle(int question);

// The status groups, from the most chosen to those nobody chose.
enum class StatusGroup { Star, Preferred, Accepted, Isolated };
inline constexpr int StatusGroupCount = 4;
// A pupil's sex as the records tell it; unknown for a pupil who did not answer.
enum class Sex { Male, Female, Unknown };
// A single pupil's status in the word that agrees with the pupil's sex: "звезда", "предпочитаемый",
// "принятая", "изолированный(ая)" for a pupil whose sex is not known.
QString statusGroupName(StatusGroup group, Sex sex);
QString statusGroupName(StatusGroup group); // the masculine word: "звезда", "предпочитаемый", ...
QString statusGroupTitle(StatusGroup group); // "Звёзды", "Предпочитаемые", ...
// The group of a pupil who received this many choices in this many questions:
// the class's expected mean is 3 choices a question (everyone picks three), a
// star receives at least twice that, a preferred pupil at least that, an
// accepted pupil at least one, an isolated pupil none.
StatusGroup statusGroup(int received, int questions);

// One pupil of a class's list as the report reads it.
struct ListedPupil {
    int row = 0; // the list's row, from 1
    QString fullName; // the cell's text, spaces tidied
    Name key {}; // the name as a record holds it: the cell padded or cut to 12
};

// A class list found for a class and read.
struct ListOfClass {
    QString path; // empty when none was found
    QString error; // the reader's message when it could not be read
    std::vector<ListedPupil> pupils;
    bool usable() const { return !path.isEmpty() && error.isEmpty(); }
};

// The class list file a class's pupils use ("9Б.xls", "11.xls"), as the
// questionnaire forms it: Windows-1251.
QByteArray classListFile(ClassId id);
// Looks for the class's list in each folder in turn (any letter case, then
// .xlsx, .ods, .csv) and reads the first found.
ListOfClass findClassList(ClassId id, const QStringList &folders);
// The folders a class's list is looked for in: the folder of each of its
// results files and every folder above it up to the folder it was found
// under, then the extra folders.
QStringList listFolders(const std::vector<RecordRef> &records, const QStringList &extra);

// The question whose mutual choices are friendship: the desk mate.
inline constexpr int FriendshipQuestion = 0;

inline constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();

struct SociometricPupil {
    int number = 0; // the list number; after the list's last for a name not on it
    bool onList = false;
    QString fullName; // the list's name, the record's or "без фамилии N"
    Name key {};
    bool answered = false; // a record of the pupil is counted
    // No sound record, but a line under the pupil's name that could not be read: the pupil answered,
    // and what is lost; no status is given.
    bool damaged = false;
    // The pupils (indices) who answered twice with different choices, on which of whose records
    // this pupil's status rests: it is given by the record counted, but another would change it.
    std::vector<size_t> restsOn;
    bool statusUncertain() const { return !restsOn.empty(); }
    bool male = false; // known when answered
    std::array<int, QuestionCount> received {}; // distinct choosers, oneself excluded
    std::array<int, QuestionCount> made {};
    std::array<int, QuestionCount> mutual {};
    int receivedTotal = 0;
    int madeTotal = 0;
    int mutualTotal = 0;
    std::array<double, QuestionCount> status {}; // received / (N - 1)
    double statusTotal = NoValue; // receivedTotal / (4 (N - 1))
    std::array<StatusGroup, QuestionCount> group {};
    StatusGroup groupTotal = StatusGroup::Isolated;
    // Of two or more list names alike in their first 12 letters (all a record holds), the first of
    // them; -1 for a name told apart. Their records and the choices they received cannot be told
    // apart: the first holds what they received, and none of them has a status of its own.
    int twinOf = -1;
    bool indistinct() const { return twinOf >= 0; }
    // A twin shown as the first of its twins, not on its own.
    bool drawnAsTwin(size_t self) const { return twinOf >= 0 && size_t(twinOf) != self; }
};

struct QuestionFigures {
    int choices = 0; // choices made in the question, each counted once
    int mutualPairs = 0;
    double reciprocity = NoValue; // 2 × mutual pairs / choices
    double cohesion = NoValue; // mutual pairs / (N (N - 1) / 2)
    std::array<int, StatusGroupCount> groups {}; // pupils of the list in each group
};

// A pupil with several records: the last read counts, whatever was filled in later.
struct RepeatedAnswers {
    size_t pupil = 0;
    std::vector<RecordRef> records; // in reading order; the last counts
    bool choicesDiffer = false; // the records do not all choose the same classmates in each question
};

struct ClassSociometry {
    enum class State {
        NoList, // no list found and no choices in the records
        ListUnreadable,
        NoAnswers, // a list, but nobody answered the classmate questions
        Ready,
        // No list found: the pupils are the names in the records, the class's size, its absentees
        // and full names are not known, and no status is given.
        FromRecords,
    };
    State state = State::NoList;
    QString listPath;
    QString listError;
    int listed = 0; // N: pupils on the list
    int answered = 0; // pupils of the list with a record
    int othersAnswered = 0; // records under names not on the list
    int damaged = 0; // pupils of the list with only a damaged line
    std::vector<RepeatedAnswers> repeats;
    // The records not counted: each pupil counts once, in the figures of subjects as well.
    std::vector<const Record *> notCounted;
    std::vector<SociometricPupil> pupils; // the list's order, then the names not on it
    // choices[chooser][chosen]: bit q set when the chooser chose in question q.
    std::vector<std::vector<quint8>> choices;
    std::array<QuestionFigures, QuestionCount> questions;
    std::array<int, StatusGroupCount> groupsTotal {}; // over all four questions
    double wellBeing = NoValue; // КБВ: (stars + preferred) / N
    double isolation = NoValue; // isolated / N
    // Groups of friends: two pupils are friends when each chose the other as a desk mate, the
    // question of closeness; a group is a maximal set of at least three pupils every two of whom are
    // friends, its members by index in number order, the groups largest first. A pair is a link in no group.
    std::vector<std::vector<size_t>> groups;
    std::vector<std::pair<size_t, size_t>> pairs;
    // Microgroups over all four questions: the same, two pupils linked when each chose the other in
    // any one question (a class monitor chosen back is a link, not a friendship).
    std::vector<std::vector<size_t>> microgroups;
    std::vector<std::pair<size_t, size_t>> micropairs;
    // The pupils in the order the sociomatrix shows them: each microgroup's members together, then
    // the pairs, then the rest by number.
    std::vector<size_t> order;
    // Boys and girls: those who answered, and by question the choices among pupils whose sex is
    // known (both answered) and how many of them went to the other sex; linked pairs of a boy and a girl.
    int boys = 0;
    int girls = 0;
    std::array<int, QuestionCount> choicesOfKnownSex {};
    std::array<int, QuestionCount> choicesOfOtherSex {};
    int mixedPairs = 0;

    bool hasList() const { return state == State::NoAnswers || state == State::Ready; }
    // Whether there are choices to show: a matrix, pictures, received counts.
    bool hasChoices() const { return state == State::Ready || state == State::FromRecords; }
    // No status, status index, status group count, КБВ or isolation index is given: fewer than two
    // thirds answered, or the class's list is not known.
    bool statusesWithheld() const { return state == State::FromRecords || unreliable(); }
    // The share of choices to the other sex in a question, or in all four for -1; NaN when unknown or
    // when too few answered.
    double otherSexShare(int question) const;
    // Whether the class falls into a boys' part and a girls' part: at least two of each answered,
    // and fewer than SplitShare of the choices between them go to the other sex.
    static constexpr double SplitShare = 0.10;
    bool splitBySex() const;
    // Whether one pupil chose the other in any of the questions of the mask; both of them, for mutual.
    bool chose(size_t from, size_t to, quint8 mask) const { return !choices.empty() && (choices[from][to] & mask); }
    bool mutual(size_t a, size_t b, quint8 mask) const
    {
        return !choices.empty() && (choices[a][b] & choices[b][a] & mask);
    }
    double answeredShare() const { return listed ? double(answered) / listed : NoValue; }
    // Fewer than two thirds of the list answered: no figure that depends on who answered is given
    // (statuses, mutual pairs, Кв, Cg, groups counted, choices of the other sex), only the choices
    // as they were made.
    bool unreliable() const { return hasList() && 3 * answered < 2 * listed; }
};

// The bits of ClassSociometry::choices of one question (0 to 3), or of all four for -1.
quint8 questionMask(int question);
// A pupil's status group and the choices he received in one question, or over all four for -1.
StatusGroup groupIn(const SociometricPupil &pupil, int question);
inline Sex sexOf(const SociometricPupil &pupil)
{
    return !pupil.answered ? Sex::Unknown : pupil.male ? Sex::Male : Sex::Female;
}
// The word that agrees with the pupil's sex where a record gives it ("выбрал", "выбрала"), and
// the neutral one ("выбрал(а)") where none does.
inline QString bySex(const SociometricPupil &pupil, const char *male, const char *female, const char *unknown)
{
    return QString::fromUtf8(!pupil.answered ? unknown : pupil.male ? male : female);
}

// The index a pupil is drawn at: its own, or its first twin's.
inline size_t drawnAt(const ClassSociometry &s, size_t pupil)
{
    return s.pupils[pupil].drawnAsTwin(pupil) ? size_t(s.pupils[pupil].twinOf) : pupil;
}
// The list numbers of a pupil's twins and its own ("5, 6"), or its own number.
QString numbersOf(const ClassSociometry &s, size_t pupil);
int receivedIn(const SociometricPupil &pupil, int question);

// Works out a class's sociometry from its records (files in reading order,
// records by line: of a pupil's several records the last counts) and its
// list, and the damaged lines of the class. What is wrong (a repeated
// questionnaire, a choice of oneself, a name not on the list, two list names
// alike in their first 12 letters, an unreadable list, a listed pupil's
// damaged line) goes to problems.
ClassSociometry sociometry(const QString &className, const std::vector<RecordRef> &records, const ListOfClass &list,
    std::vector<Problem> &problems, const std::vector<DamagedRef> &damaged = {});

} // namespace Report
