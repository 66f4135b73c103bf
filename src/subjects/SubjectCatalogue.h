#pragma once

#include <QByteArray>
#include <QString>
#include <array>

// The ten school subjects. The subject number is a subject's place in every
// record segment that lists subjects and its teacher code; the screen
// position is the row of the subject on the pages, top-down.
namespace SubjectCatalogue
{

struct Subject {
    int number; // 1 to 10
    const char *name; // UTF-8, as shown
    int screenPosition; // 1 to 10
    int minClass; // the lowest class that studies it
};

inline constexpr int SubjectCount = 10;

inline constexpr std::array<Subject, SubjectCount> Subjects { {
    { 1, "АЛГЕБРА", 1, 5 },
    { 2, "ФИЗИКА", 9, 7 },
    { 3, "ХИМИЯ", 10, 8 },
    { 4, "ИСТОРИЯ", 2, 5 },
    { 5, "БИОЛОГИЯ", 3, 5 },
    { 6, "ИНОСТРАННЫЙ ЯЗЫК", 4, 5 },
    { 7, "ЛИТЕРАТУРА", 5, 5 },
    { 8, "РУССКИЙ ЯЗЫК", 6, 5 },
    { 9, "ГЕОГРАФИЯ", 7, 5 },
    { 10, "ИНФОРМАТИКА", 8, 5 },
} };

// The extra disciplines, in screen and record order (UTF-8).
inline constexpr std::array<const char *, 5> ExtraDisciplines {
    "ЭКОНОМИКА И ФИНАНСЫ",
    "МИРОВАЯ КУЛЬТУРА",
    "СПОРТИВНЫЕ СЕКЦИИ",
    "РЕЛИГИОЗНОЕ ОБРАЗ-ИЕ",
    "ВОЕННОЕ ОБРАЗОВАНИЕ",
};
inline constexpr int ExtraDisciplineCount = int(ExtraDisciplines.size());

// Subject 1 is shown under this name below class 7.
inline constexpr char MathematicsName[] = "МАТЕМАТИКА";

const Subject &bySubjectNumber(int number);
const Subject &byScreenPosition(int position);
// The subject numbers in screen order: 1, 4, 5, 6, 7, 8, 9, 10, 2, 3.
std::array<int, SubjectCount> screenOrder();
// The name subject 1 or any other subject shows for the class (UTF-8).
QString displayName(int number, const QByteArray &classNumber);
// The class number read as an integer, 0 when it is not a number.
int classValue(const QByteArray &classNumber);

} // namespace SubjectCatalogue
