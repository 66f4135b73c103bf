#pragma once

#include "flow/AnswerSheet.h"
#include "subjects/SubjectAnswers.h"
#include "subjects/SubjectCatalogue.h"
#include "teachers/TeacherChoice.h"

#include <array>
#include <span>

// The result record's layout, the one both its writer and the report's reader
// follow: its parts in order, each of some fields of 12 characters (a grade
// "нет" takes 14), the values a number field may hold, the answer sheet's
// segment each part comes from, and how the part is named.
namespace RecordLayout
{

inline constexpr int FieldWidth = RecordFieldWidth;
// "нет" and 11 spaces: the one field wider than the rest.
inline constexpr int NoGradeWidth = 14;
// Seconds from this value on are left out of the record.
inline constexpr qint32 SecondsLimit = 1000;

enum class Kind {
    Name, // 12 characters as they are
    Sex, // "1" or "0"
    Grade, // a number of `allowed`, or "нет"
    Number, // a number of `allowed`
    Subject, // a subject number of `allowed`: the subject of a teacher
    Seconds, // a number, then spaces; left out from SecondsLimit on
};
// How a field of the part is named in a message: the part's name alone, or
// followed by the subject, the number in the part, the extra discipline.
enum class Label { Plain, Subject, Numbered, Extra };

struct Part {
    const char *name; // UTF-8, in a message about a field
    const char *heading; // UTF-8, over a column of a table of records
    Kind kind;
    int count; // fields in the part
    Label label;
    QByteArray AnswerSheet::*text; // the sheet's segment, for all but the seconds
    qint32 AnswerSheet::*seconds; // for the seconds
    std::span<const int> allowed;
};

inline constexpr int SubjectCount = SubjectCatalogue::SubjectCount;
inline constexpr int TeacherCount = TeacherChoice::MaxSelected;
inline constexpr int ExtraCount = SubjectCatalogue::ExtraDisciplineCount;
inline constexpr int PickCount = ClassmateFields;

// What a grade field can say of a studied subject, each a bucket of the
// report's counts, in the order of the grades page's buttons and of the
// report's columns: a grade 2 to 5, or no grade. Made from the grades page's
// answers: the text is the field's (UTF-8; Windows-1251 in the record) and
// the report's heading, the grade the number it spells.
inline constexpr int NoGrade = -1;
struct GradeBucket {
    int grade = 0; // NoGrade for "нет"
    const char *text = nullptr;
};
// The number a text spells in digits; NoGrade for any other text.
constexpr int gradeOfText(const char *text)
{
    int n = 0;
    if (!*text)
        return NoGrade;
    for (; *text; ++text) {
        if (*text < '0' || *text > '9')
            return NoGrade;
        n = n * 10 + (*text - '0');
    }
    return n;
}
inline constexpr auto GradeBuckets = [] {
    std::array<GradeBucket, std::size(SubjectQuestions::GradeOptions)> buckets {};
    for (size_t i = 0; i < buckets.size(); ++i)
        buckets[i]
            = { gradeOfText(SubjectQuestions::GradeOptions[i].stored), SubjectQuestions::GradeOptions[i].stored };
    return buckets;
}();
inline constexpr int GradeBucketCount = int(std::size(GradeBuckets));
// The bucket of each value a grade field may hold, from NoGrade up: a look-up
// for the report, which asks it of every grade it counts.
inline constexpr int MaxGrade = [] {
    int most = NoGrade;
    for (const GradeBucket &b : GradeBuckets)
        most = b.grade > most ? b.grade : most;
    return most;
}();
inline constexpr auto BucketOfGrade = [] {
    std::array<int, size_t(MaxGrade - NoGrade + 1)> buckets {};
    for (int &b : buckets)
        b = -1;
    for (int b = 0; b < GradeBucketCount; ++b)
        buckets[size_t(GradeBuckets[size_t(b)].grade - NoGrade)] = b;
    return buckets;
}();
// The bucket of a grade field's value; -1 for 0, a subject the class does not study.
constexpr int gradeBucket(int grade)
{
    return grade < NoGrade || grade > MaxGrade ? -1 : BucketOfGrade[size_t(grade - NoGrade)];
}
static_assert(gradeBucket(NoGrade) >= 0 && gradeBucket(0) < 0, "one bucket is no grade, none is 0");
inline constexpr const GradeBucket &NoGradeBucket = GradeBuckets[size_t(gradeBucket(NoGrade))];
// The numbers a grade field may hold: 0 for a subject the class does not
// study, then every bucket's grade but "нет".
inline constexpr auto Grades = [] {
    std::array<int, GradeBucketCount> numbers {};
    size_t n = 1;
    for (const GradeBucket &b : GradeBuckets) {
        if (b.grade != NoGrade)
            numbers[n++] = b.grade;
    }
    return numbers;
}();
inline constexpr int HomeworkMinutes[] = { 0, 10, 20, 30, 40, 60, 90 };
inline constexpr int DistractionMinutes[] = { 0, 5, 10, 20, 30, 40 };
inline constexpr int Scale[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
inline constexpr int TeacherCodes[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }; // the subject numbers
static_assert(std::size(TeacherCodes) == SubjectCount);

inline constexpr std::array<Part, 12> Parts { {
    { "фамилия", "Фамилия", Kind::Name, 1, Label::Plain, &AnswerSheet::Surname, nullptr, {} },
    { "пол", "Пол", Kind::Sex, 1, Label::Plain, &AnswerSheet::SexField, nullptr, {} },
    { "оценка", "Оценка", Kind::Grade, SubjectCount, Label::Subject, &AnswerSheet::GradesText, nullptr, Grades },
    { "домашняя работа", "Домашняя работа", Kind::Number, SubjectCount, Label::Subject, &AnswerSheet::HomeworkText,
        nullptr, HomeworkMinutes },
    { "отвлечение", "Отвлечение", Kind::Number, SubjectCount, Label::Subject, &AnswerSheet::DistractionText, nullptr,
        DistractionMinutes },
    { "интерес", "Интерес", Kind::Number, SubjectCount, Label::Subject, &AnswerSheet::InterestText, nullptr, Scale },
    { "любимый учитель", "Любимый", Kind::Subject, TeacherCount, Label::Numbered, &AnswerSheet::FavouriteText, nullptr,
        TeacherCodes },
    { "требовательный учитель", "Требовательный", Kind::Subject, TeacherCount, Label::Numbered,
        &AnswerSheet::DemandingText, nullptr, TeacherCodes },
    { "доп.", "Доп", Kind::Number, ExtraCount, Label::Extra, &AnswerSheet::ExtraText, nullptr, Scale },
    { "одноклассник", "Одноклассник", Kind::Name, PickCount, Label::Numbered, &AnswerSheet::ClassmatesText, nullptr,
        {} },
    { "секунды оценки", "Секунды оценки", Kind::Seconds, 1, Label::Plain, nullptr, &AnswerSheet::GradeSeconds, {} },
    { "секунды теста", "Секунды теста", Kind::Seconds, 1, Label::Plain, nullptr, &AnswerSheet::TotalSeconds, {} },
} };

// Fields of the whole record.
inline constexpr int FieldCount = [] {
    int n = 0;
    for (const Part &part : Parts)
        n += part.count;
    return n;
}();
// Characters of a record without its line end when no grade is "нет" and
// neither seconds field is left out.
inline constexpr int Width = FieldCount * FieldWidth;

} // namespace RecordLayout
