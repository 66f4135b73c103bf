#include "RecordTable.h"

#include "subjects/SubjectCatalogue.h"

namespace Report
{

namespace
{

QString subject(int number)
{
    return QString::fromUtf8(SubjectCatalogue::bySubjectNumber(number).name);
}

QString gradeText(int g)
{
    return g == NoGrade ? QStringLiteral("нет") : QString::number(g);
}

QString seconds(const std::optional<qint32> &s)
{
    return s ? QString::number(*s) : QString();
}

constexpr int SurnameColumn = 4;
constexpr int SexColumn = 5;
constexpr int FirstGradeColumn = 6;
constexpr int FirstTeacherColumn = FirstGradeColumn + 4 * SubjectCount;
constexpr int FirstExtraColumn = FirstTeacherColumn + 2 * TeacherCount;
constexpr int FirstClassmateColumn = FirstExtraColumn + ExtraCount;

} // namespace

QStringList recordColumns()
{
    QStringList c { QStringLiteral("Файл"), QStringLiteral("Запись"), QStringLiteral("Класс"),
        QStringLiteral("Код потока"), QStringLiteral("Фамилия"), QStringLiteral("Пол") };
    for (const char *what : { "Оценка", "Домашняя работа", "Отвлечение", "Интерес" }) {
        for (int s = 1; s <= SubjectCount; ++s)
            c << QString::fromUtf8(what) + QLatin1Char(' ') + subject(s);
    }
    for (const char *what : { "Любимый", "Требовательный" }) {
        for (int k = 1; k <= TeacherCount; ++k)
            c << QString::fromUtf8(what) + QLatin1Char(' ') + QString::number(k);
    }
    for (const char *name : ExtraNames)
        c << QStringLiteral("Доп ") + QString::fromUtf8(name);
    for (int k = 1; k <= PickCount; ++k)
        c << QStringLiteral("Одноклассник %1").arg(k);
    c << QStringLiteral("Секунды оценки") << QStringLiteral("Секунды теста");
    return c;
}

ColumnKind columnKind(int column, bool noNames)
{
    if (column == 0 || column == SexColumn || (column >= FirstTeacherColumn && column < FirstExtraColumn))
        return ColumnKind::Text;
    if (column == SurnameColumn || (column >= FirstClassmateColumn && column < FirstClassmateColumn + PickCount))
        return noNames ? ColumnKind::Number : ColumnKind::Text;
    return ColumnKind::Number; // grades hold "нет" too: a cell that is no number stays text
}

QStringList recordRow(const ClassSummary &summary, const RecordRef &ref, bool noNames)
{
    const Record &r = *ref.record;
    QStringList row;
    row.reserve(FirstClassmateColumn + PickCount + 2);
    row << ref.file->shownName << QString::number(r.number()) << QString::number(ref.file->classId.number)
        << QString::number(ref.file->classId.stream) << summary.display(r.surname, noNames)
        << (r.male ? QStringLiteral("М") : QStringLiteral("Ж"));
    for (qint8 g : r.grades)
        row << gradeText(g);
    for (const auto *part : { &r.homework, &r.distraction, &r.interest }) {
        for (qint8 v : *part)
            row << QString::number(v);
    }
    for (qint8 t : r.favourite)
        row << subject(t);
    for (qint8 t : r.demanding)
        row << subject(t);
    for (qint8 e : r.extra)
        row << QString::number(e);
    for (const Name &n : r.classmates)
        row << summary.display(n, noNames);
    row << seconds(r.gradeSeconds) << seconds(r.totalSeconds);
    return row;
}

} // namespace Report
