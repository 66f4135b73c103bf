#include "RecordTable.h"

#include "report/SubjectNames.h"
#include "subjects/SubjectCatalogue.h"

#include <span>

namespace Report
{

namespace
{

// A subject named in a record, as its class knows it.
QString subject(int number, int classNumber)
{
    return subjectName(SubjectCatalogue::bySubjectNumber(number).number - 1, classNumber);
}

QString gradeText(int g)
{
    const int bucket = RecordLayout::gradeBucket(g);
    return bucket < 0 ? QString::number(g) : QString::fromUtf8(RecordLayout::GradeBuckets[bucket].text);
}

// A column before the record's: its heading, its kind and its cell.
struct LeadingColumn {
    const char *heading; // UTF-8
    ColumnKind kind;
    QString (*cell)(const ClassSummary &summary, const RecordRef &ref);
};

QString className(const ClassSummary &summary, const RecordRef &)
{
    return summary.name;
}
QString fileName(const ClassSummary &, const RecordRef &ref)
{
    return ref.file->shownName;
}
QString recordNumber(const ClassSummary &, const RecordRef &ref)
{
    return QString::number(ref.record->number());
}
QString classNumber(const ClassSummary &, const RecordRef &ref)
{
    return QString::number(ref.file->classId.number);
}
QString streamCode(const ClassSummary &, const RecordRef &ref)
{
    return QString::number(ref.file->classId.stream);
}

// The columns before the record's, which differ between the tables: the
// workbook leads with the class as the school writes it.
constexpr LeadingColumn CsvLeading[] = {
    { "Файл", ColumnKind::Text, fileName },
    { "Запись", ColumnKind::Number, recordNumber },
    { "Класс", ColumnKind::Number, classNumber },
    { "Код потока", ColumnKind::Number, streamCode },
};
constexpr LeadingColumn WorkbookLeading[] = {
    { "Класс", ColumnKind::Text, className },
    { "Файл", ColumnKind::Text, fileName },
    { "Запись", ColumnKind::Number, recordNumber },
    { "Параллель", ColumnKind::Number, classNumber },
    { "Код потока", ColumnKind::Number, streamCode },
};

std::span<const LeadingColumn> leadingColumns(Table table)
{
    if (table == Table::Csv)
        return CsvLeading;
    return WorkbookLeading;
}

int leading(Table table)
{
    return int(leadingColumns(table).size());
}

// The part a column of the record belongs to.
const RecordLayout::Part &partOfColumn(int column)
{
    int first = 0;
    for (const RecordLayout::Part &part : RecordLayout::Parts) {
        if (column < first + part.count)
            return part;
        first += part.count;
    }
    qFatal("column %d is past the record's fields", column);
}

// The cells of a part, by what the record holds it in.
struct Cells {
    QStringList &row;
    Table table;
    const ClassSummary &summary;
    const Record &record;
    bool noNames;

    // In the workbook a subject the class does not study (grade 0) leaves the cells of its
    // answers empty, so that a column's average is the average of those who study it.
    bool shown(const RecordLayout::Part &part, size_t field) const
    {
        return table == Table::Csv || part.label != RecordLayout::Label::Subject || record.grades[field] != 0;
    }

    // The record's one name of its own: its surname.
    void operator()(const RecordLayout::Part &, const Name &) { row << summary.surname(record, noNames); }
    template <size_t N> void operator()(const RecordLayout::Part &, const std::array<Name, N> &names)
    {
        for (const Name &n : names)
            row << summary.display(n, noNames);
    }
    void operator()(const RecordLayout::Part &, bool male)
    {
        row << (male ? QStringLiteral("М") : QStringLiteral("Ж"));
    }
    template <size_t N> void operator()(const RecordLayout::Part &part, const std::array<qint8, N> &numbers)
    {
        using RecordLayout::Kind;
        for (size_t i = 0; i < N; ++i) {
            const int n = numbers[i];
            if (!shown(part, i))
                row << QString();
            else if (part.kind == Kind::Grade)
                row << gradeText(n);
            else if (part.kind == Kind::Subject)
                row << subject(n, summary.id.number);
            else
                row << QString::number(n);
        }
    }
    void operator()(const RecordLayout::Part &, const std::optional<qint32> &seconds)
    {
        row << (seconds ? QString::number(*seconds) : QString());
    }
};

} // namespace

QStringList recordColumns(Table table)
{
    QStringList c;
    for (const LeadingColumn &column : leadingColumns(table))
        c << QString::fromUtf8(column.heading);
    using RecordLayout::Label;
    for (const RecordLayout::Part &part : RecordLayout::Parts) {
        const QString heading = QString::fromUtf8(part.heading);
        for (int k = 0; k < part.count; ++k) {
            switch (part.label) {
            case Label::Plain:
                c << heading;
                break;
            case Label::Subject:
                c << heading + QLatin1Char(' ') + schoolSubjectName(k);
                break;
            case Label::Extra:
                c << heading + QLatin1Char(' ') + extraName(k);
                break;
            case Label::Numbered:
                // The workbook names a classmate column by its question.
                if (table == Table::Workbook && part.kind == RecordLayout::Kind::Name)
                    c << QStringLiteral("%1 %2")
                             .arg(questionShortTitle(k / PicksPerQuestion))
                             .arg(k % PicksPerQuestion + 1);
                else
                    c << heading + QLatin1Char(' ') + QString::number(k + 1);
                break;
            }
        }
    }
    if (table == Table::Workbook)
        c << QStringLiteral("Торопливо");
    return c;
}

ColumnKind columnKind(Table table, int column, bool noNames)
{
    if (column < leading(table))
        return leadingColumns(table)[size_t(column)].kind;
    if (column >= leading(table) + RecordLayout::FieldCount)
        return ColumnKind::Text; // the workbook's hasty flag
    using RecordLayout::Kind;
    switch (partOfColumn(column - leading(table)).kind) {
    case Kind::Name:
        return noNames ? ColumnKind::Number : ColumnKind::Text;
    case Kind::Sex:
    case Kind::Subject:
        return ColumnKind::Text;
    case Kind::Grade: // grades hold "нет" too: a cell that is no number stays text
    case Kind::Number:
    case Kind::Seconds:
        break;
    }
    return ColumnKind::Number;
}

QStringList recordRow(Table table, const ClassSummary &summary, const RecordRef &ref, bool noNames)
{
    const Record &r = *ref.record;
    QStringList row;
    row.reserve(leading(table) + RecordLayout::FieldCount);
    for (const LeadingColumn &column : leadingColumns(table))
        row << column.cell(summary, ref);
    forEachPart(r, Cells { row, table, summary, r, noNames });
    if (table == Table::Workbook)
        row << (isHasty(r) ? QStringLiteral("да") : QStringLiteral("нет"));
    return row;
}

} // namespace Report
