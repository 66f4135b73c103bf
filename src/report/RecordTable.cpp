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

// Columns after the first ones, which differ between the tables.
constexpr int GradeOffset = 2; // surname, sex
constexpr int TeacherOffset = GradeOffset + 4 * SubjectCount;
constexpr int ExtraOffset = TeacherOffset + 2 * TeacherCount;
constexpr int ClassmateOffset = ExtraOffset + ExtraCount;

int leading(Table table)
{
    return table == Table::Csv ? 4 : 5;
}

} // namespace

QStringList recordColumns(Table table)
{
    QStringList c;
    if (table == Table::Csv)
        c << QStringLiteral("Файл") << QStringLiteral("Запись") << QStringLiteral("Класс")
          << QStringLiteral("Код потока");
    else
        c << QStringLiteral("Класс") << QStringLiteral("Файл") << QStringLiteral("Запись")
          << QStringLiteral("Параллель") << QStringLiteral("Код потока");
    c << QStringLiteral("Фамилия") << QStringLiteral("Пол");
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
    for (int k = 0; k < PickCount; ++k) {
        if (table == Table::Csv)
            c << QStringLiteral("Одноклассник %1").arg(k + 1);
        else
            c << QStringLiteral("%1 %2").arg(questionShortTitle(k / PicksPerQuestion)).arg(k % PicksPerQuestion + 1);
    }
    c << QStringLiteral("Секунды оценки") << QStringLiteral("Секунды теста");
    return c;
}

ColumnKind columnKind(Table table, int column, bool noNames)
{
    const int lead = leading(table);
    if (table == Table::Workbook && column < 2)
        return ColumnKind::Text; // the class, the file
    if (table == Table::Csv && column == 0)
        return ColumnKind::Text;
    const int c = column - lead;
    if (c == 1 || (c >= TeacherOffset && c < ExtraOffset))
        return ColumnKind::Text;
    if (c == 0 || (c >= ClassmateOffset && c < ClassmateOffset + PickCount))
        return noNames ? ColumnKind::Number : ColumnKind::Text;
    return ColumnKind::Number; // grades hold "нет" too: a cell that is no number stays text
}

QStringList recordRow(Table table, const ClassSummary &summary, const RecordRef &ref, bool noNames)
{
    const Record &r = *ref.record;
    QStringList row;
    row.reserve(leading(table) + ClassmateOffset + PickCount + 2);
    if (table == Table::Workbook)
        row << summary.name;
    row << ref.file->shownName << QString::number(r.number()) << QString::number(ref.file->classId.number)
        << QString::number(ref.file->classId.stream) << summary.display(r.surname, noNames)
        << (r.male ? QStringLiteral("М") : QStringLiteral("Ж"));
    // In the workbook a subject the class does not study (grade 0) leaves its cells empty, so
    // that a column's average is the average of those who study it.
    auto studied = [&](int subject) { return table == Table::Csv || r.grades[size_t(subject)] != 0; };
    for (int s = 0; s < SubjectCount; ++s)
        row << (studied(s) ? gradeText(r.grades[size_t(s)]) : QString());
    for (const auto *part : { &r.homework, &r.distraction, &r.interest }) {
        for (int s = 0; s < SubjectCount; ++s)
            row << (studied(s) ? QString::number((*part)[size_t(s)]) : QString());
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
