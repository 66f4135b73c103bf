#pragma once

#include <QString>

// The subjects as a school writes them in the report: «Алгебра», «Иностранный язык»; the
// questionnaire's pages keep their capitals (subjects/SubjectCatalogue.h). Subject 1 is
// «Математика» below class 7 and «Алгебра» from it; a figure over classes of both names it
// «Математика / алгебра».
namespace Report
{

// A subject (its index, 0 to 9, in SubjectCatalogue::Subjects) in a class of this number.
QString subjectName(int index, int classNumber);
// A subject in a figure over the classes from lowest to highest number.
QString subjectName(int index, int lowestClass, int highestClass);
// A subject in a figure over classes of any number: the whole school, the records of all classes.
QString schoolSubjectName(int index);
// An extra discipline (its index, 0 to 4, in SubjectCatalogue::ExtraDisciplines): «Экономика и финансы».
QString extraName(int index);

} // namespace Report
