#pragma once

#include "report/Columns.h"
#include "report/School.h"

#include <QString>
#include <QStringList>

#include <vector>

// The teachers by name: a table a school keeps beside its class lists, «Учителя.csv» (or .xlsx,
// .ods), a row for each class, subject and teacher. The records name a teacher by the subject he
// teaches; the table tells who that is in each class, so that the report can show each teacher's
// classes side by side.
namespace Report
{

// A subject a teacher teaches in a class of the survey.
struct TaughtClass {
    ClassId id;
    int subject = 0; // 0 to 9, as in SubjectCatalogue::Subjects
};

struct Teacher {
    QString name; // as the table writes it
    std::vector<TaughtClass> classes; // in the table's order
};

struct Teachers {
    QString path; // the table read; empty when there is none
    std::vector<Teacher> teachers; // with a class of the survey, in the order the table first names them
};

// The subject a table names (0 to 9), in any letter case: as the report names it («Алгебра»,
// «Математика»), as the questionnaire does («ИНОСТРАННЫЙ ЯЗЫК»); -1 for another.
int subjectOfName(const QString &name);

// The teachers' table, looked for in any letter case in the folders in their order: empty when none is there.
QString findTeachersFile(const QStringList &folders);

// Reads the school's table, looked for where its class lists are (beside its results files, then
// in listFolders). A row naming a subject or a class the survey does not know, and a table that
// cannot be read, are told in problems; the report goes on without them.
Teachers readTeachers(const School &school, const QStringList &listFolders, std::vector<Problem> &problems);

// A row of the table «Учителя»: a teacher's subject in a class, or the teacher's total over them.
struct TeacherRow {
    QString teacher; // the name, or «Учитель N» when teachers' names are withheld
    QString className; // «9Б»; «Итого» on the total row
    QString subject; // on the total row, the subjects of the rows above it, each once
    const ClassSummary *summary = nullptr; // the class; none on the total row
    double respondents = 0; // the class's pupils; on the total row, of all the classes
    // The share of the class's records naming the subject's favourite or demanding teacher, the
    // class's interest in the subject, its mean grade and its качество знаний. On the total row, each
    // weighted by the classes' respondents, over the classes that have it.
    double favourite = 0;
    double demanding = 0;
    double interest = 0;
    double grade = 0;
    double quality = 0;
};

// The rows of each teacher with a class in the school, in the table's order, the total after
// each teacher's classes. With noTeacherNames, teachers are «Учитель 1», «Учитель 2» … in that order.
std::vector<TeacherRow> teacherRows(const School &school, const Teachers &teachers, bool noTeacherNames);

// The columns of «Учителя», on the page and in the book.
Columns<TeacherRow> teacherColumns();

} // namespace Report
