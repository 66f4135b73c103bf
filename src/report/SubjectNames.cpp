/*
 * Gives each subject index the name the report prints. Subject 0 is «Математика», «Математика /
 * алгебра» or «Алгебра», chosen by the range of class numbers a figure covers; the one-class and
 * whole-school forms call the range form.
 */
#include "SubjectNames.h"

#include "subjects/SubjectCatalogue.h"

#include <array>

namespace Report
{

namespace
{

// In the order of SubjectCatalogue::Subjects and ExtraDisciplines.
constexpr std::array<const char *, SubjectCatalogue::SubjectCount> Subjects { "Алгебра", "Физика", "Химия", "История",
    "Биология", "Иностранный язык", "Литература", "Русский язык", "География", "Информатика" };
constexpr std::array<const char *, SubjectCatalogue::ExtraDisciplineCount> Extras { "Экономика и финансы",
    "Мировая культура", "Спортивные секции", "Религиозное образование", "Военное образование" };

// Subject 1 goes by «Математика» below this class.
constexpr int AlgebraFrom = 7;

} // namespace

QString subjectName(int index, int lowestClass, int highestClass)
{
    // The whole range is below class 7, e.g. classes 5 to 6.
    if (index == 0 && highestClass < AlgebraFrom)
        return QStringLiteral("Математика");
    // The range crosses class 7, e.g. classes 5 to 9.
    if (index == 0 && lowestClass < AlgebraFrom)
        return QStringLiteral("Математика / алгебра");
    // The index must be from 0 to 9.
    return QString::fromUtf8(Subjects[size_t(index)]);
}

QString subjectName(int index, int classNumber)
{
    return subjectName(index, classNumber, classNumber);
}

QString schoolSubjectName(int index)
{
    // Bounds 0 and 7 always take the crossing case, so subject 0 reads «Математика / алгебра».
    return subjectName(index, 0, AlgebraFrom);
}

QString extraName(int index)
{
    return QString::fromUtf8(Extras[size_t(index)]);
}

} // namespace Report
