#pragma once

#include "report/School.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

// This survey beside an earlier one: which class of then is which class of now
// (last year's 8Б is this year's 9Б), how each pupil's place among the
// classmates moved, and how each class's figures and subjects changed.
namespace Report
{

// One pupil of a matched class, then and now.
struct PupilChange {
    enum class Presence { Both, New, Left };
    Presence presence = Presence::Both;
    Name key {};
    QString fullName; // this survey's list name, or the earlier one's for a pupil who left
    int number = 0; // this survey's list number; a pupil who left comes after the class's last
    bool male = false;
    bool sexKnown = false;
    bool answeredThen = false;
    bool answeredNow = false;
    // Whether each survey gives the pupil's choices received and status: the class there has its
    // list and enough answers, and tells the pupil apart from the others. Compared when both do.
    bool thenKnown = false;
    bool nowKnown = false;
    bool comparable() const { return thenKnown && nowKnown; }
    std::array<int, QuestionCount> receivedThen {};
    std::array<int, QuestionCount> receivedNow {};
    int totalThen = 0;
    int totalNow = 0;
    StatusGroup groupThen = StatusGroup::Isolated;
    StatusGroup groupNow = StatusGroup::Isolated;
    // The status index, the share of the classmates' possible choices the pupil received: it is
    // compared rather than the choices, whose number follows the class's size and who answered.
    double indexThen = NoValue;
    double indexNow = NoValue;
    bool inGroupThen = false; // a member of a group of friends
    bool inGroupNow = false;
    // What became of the pupil; Unknown where the surveys cannot tell.
    enum class Change {
        Unknown,
        New,
        Left,
        Indistinct, // a twin of the list, whose choices cannot be told from the other's
        Damaged, // a survey holds only a damaged line of the pupil
        RestsOnRepeat, // a status rests on which of a classmate's differing records counts
        StayedIsolated, // isolated then and now
        BecameIsolated,
        LeftIsolation,
        Better, // the status index rose by StatusIndexStep or more
        Worse,
        Same,
    };
    Change change = Change::Unknown;
};

// The least change of a pupil's status index called a better or worse position: about two choices
// in each of the four questions in a class of ten, one in a class of twenty.
inline constexpr double StatusIndexStep = 0.05;

// A pupil's change in a plain word: "стал изолированным", "новая ученица", "не различить", ...;
// empty where it is unknown.
QString changeText(const PupilChange &pupil);

// A pupil's status then or now as the tables give it: the group, "не различить" for twins,
// "нет данных" where the survey gives none, empty where the pupil was not on the class's list.
QString statusText(const PupilChange &pupil, bool then);

// A class's figures in one survey; NaN where that survey cannot give them.
struct ClassFiguresAt {
    double listed = NoValue;
    double answered = NoValue;
    double mutualPairs = NoValue; // over the four questions
    double wellBeing = NoValue; // КБВ
    double cohesion = NoValue; // the mean of the four questions' Cg
    std::array<double, StatusGroupCount> groups { NoValue, NoValue, NoValue, NoValue };
};
ClassFiguresAt classFiguresAt(const ClassSummary &summary);

// How a figure is shown: a count whole; a mean, or a share in percent, with two places.
enum class FigureKind { Count, Mean, Share };

// A figure of a class in a survey: its name, its kind and how it is taken from the class; of a
// subject's figure, the subject, whose name follows the figure's.
struct ClassFigure {
    QString name;
    FigureKind kind;
    std::function<double(const ClassSummary &)> value; // NaN where the survey cannot give it
    int subject = -1;
};

// The figures compared between the surveys, in order: the class's, then each subject's. A figure
// is added here, once: the comparison, the page and the book read this table.
const std::vector<ClassFigure> &classFigures();

// One figure of a class then and now, by name: "КБВ", "Интерес: Алгебра".
struct FigureChange {
    const ClassFigure *figure = nullptr;
    double then = NoValue;
    double now = NoValue;
    QString name; // the figure's, its subject as the two classes name it
    // The difference of the two as they are shown, to two places: two values that print alike differ
    // by 0, never by «-0,00» (adding 0 turns a negative zero into zero).
    double difference() const { return (std::round(now * 100) - std::round(then * 100)) / 100 + 0.0; }
};

struct ClassChange {
    const ClassSummary *now = nullptr;
    const ClassSummary *then = nullptr;
    int shared = 0; // names on both lists (or in both classes' records)
    int names = 0; // names of this survey's class
    QStringList notes; // a class split or merged, matched by records: said in words
    bool pupilsCompared = false; // both classes have their lists
    bool statusesCompared = false; // and both give statuses
    QString withheldWhy; // why the pupils' changes are not given, when they are not
    std::vector<PupilChange> pupils; // this survey's list order, then those who left
    // Into pupils: isolated then and now (first, the most concerning), became isolated, ...
    std::vector<size_t> stayedIsolated, becameIsolated, leftIsolation, joinedGroup, leftGroup;
    std::vector<size_t> starsThen, starsNow; // into pupils
    std::vector<FigureChange> figures; // the class's, then each subject's
};

// A subject's figure set beside the earlier survey's class by class, in the school's tables of
// subjects then and now (the page's, the sheet «Динамика по предметам»): its name, the places the
// page shows it with, and the least change of the shown values the page colours. The thresholds
// are set here, once; the page states them.
struct SubjectMeasure {
    QString name; // "Интерес": the book's columns, the page's heading
    QString threshold; // the page's words for its threshold, %1 the step: "интерес — на %1"
    int places; // decimal places on the page; a change is judged on the values as shown
    double step; // the least change coloured
    bool riseIsBetter; // interest and grades; more homework is more load, coloured as a fall of interest
    double (*value)(const SubjectSummary &); // NaN where no pupil of the class studies the subject
};

// Interest (0–9), the mean grade, the homework minutes, in the order the page and the book show them.
// The share of good grades (качество знаний) would go after the mean grade, in subjectMeasures().
const std::vector<SubjectMeasure> &subjectMeasures();

// A subject's measure in a matched class then and now.
struct MeasureChange {
    const SubjectMeasure *measure = nullptr;
    double then = NoValue;
    double now = NoValue;
    // A value rounded to the places given, as a page or a book shows it; NaN stays NaN.
    static double shown(double value, int places);
    // The difference of the two as shown with the places given (the book's two, the page's the
    // measure's); NaN where either survey gives none. Never -0.
    double difference(int places) const;
    // A change of at least the measure's step on the page: for the better or the worse.
    enum class Mark { None, Better, Worse };
    Mark mark() const;
};
MeasureChange measureChange(const ClassChange &change, int subject, const SubjectMeasure &measure);

// Whether a matched class studies the subject in either survey: a subject neither studies is left
// out of the class's changes on the page and out of the tables of subjects then and now.
bool studiedThenOrNow(const ClassChange &change, int subject);

struct Dynamics {
    std::vector<ClassChange> classes; // in this survey's class order
    QStringList unmatchedNow; // classes of this survey with no earlier class
    QStringList unmatchedThen; // earlier classes none of this survey's matched
    int earlierFiles = 0;
    int earlierRecords = 0;
    bool sameFiles = false; // both surveys are the same files: the caller, which found them, tells
    const School *earlier = nullptr;
};

// Matches the classes and pupils of two surveys. A class of now is matched to
// the earlier class holding at least half of its names (the list's, cut to 12
// letters as the records hold them, or the records' own names without a list),
// whatever its number and stream.
Dynamics compareSurveys(const School &now, const School &earlier);

} // namespace Report
