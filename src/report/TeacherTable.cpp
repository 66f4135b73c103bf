#include "TeacherTable.h"

#include "classlist/ClassListLookup.h"
#include "classlist/ClassListReader.h"
#include "codec/Cp1251.h"
#include "report/ClassOfFile.h"
#include "report/Sociometry.h"
#include "report/SubjectNames.h"
#include "subjects/SubjectCatalogue.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Report
{

namespace
{

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The table's columns, in this order when it has no header row.
enum Field { ClassField, SubjectField, TeacherField, FieldCount };
const char *const Titles[FieldCount] = { "Класс", "Предмет", "Учитель" };
// A header row may put its columns in any order among this many.
constexpr int ColumnsRead = 8;

QString fieldTitle(int field)
{
    return QString::fromUtf8(Titles[field]);
}

// A class as a table writes it, «9 б», made comparable with the report's «9Б».
QString classKey(const QString &text)
{
    QString key = text.toUpper();
    key.remove(QLatin1Char(' '));
    return key;
}

QString subjectList()
{
    QStringList names;
    for (int i = 0; i < SubjectCount; ++i)
        names << (i == 0 ? QStringLiteral("Алгебра (или Математика)") : schoolSubjectName(i));
    return names.join(QStringLiteral(", "));
}

} // namespace

int subjectOfName(const QString &name)
{
    const QString text = name.simplified();
    for (int i = 0; i < SubjectCount; ++i) {
        const QString names[] = { subjectName(i, 5), subjectName(i, 9), schoolSubjectName(i),
            QString::fromUtf8(SubjectCatalogue::Subjects[size_t(i)].name) };
        for (const QString &n : names)
            if (text.compare(n, Qt::CaseInsensitive) == 0)
                return i;
    }
    return -1;
}

QString findTeachersFile(const QStringList &folders)
{
    // The lookup of class lists tries «.xls», then «.xlsx», «.ods» and «.csv» of the same name.
    const QByteArray name = Cp1251::fromUnicode(QStringLiteral("Учителя.xls"));
    for (const QString &folder : folders) {
        const QString path = ClassListLookup::find(folder, name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

Teachers readTeachers(const School &school, const QStringList &listFolders, std::vector<Problem> &problems)
{
    Teachers result;
    result.path = findTeachersFile(Report::listFolders(school.whole.records, listFolders));
    if (result.path.isEmpty())
        return result;
    const QString file = shownPath(result.path);
    auto problem = [&](int line, const QString &cause) {
        problems.push_back({ file, line, cause, Problem::Kind::Teachers });
    };
    const ClassListReader::Table table = ClassListReader::readTable(result.path, ColumnsRead);
    if (!table.ok) {
        problem(0,
            QStringLiteral("таблица учителей не прочитана, поэтому учителей по именам в отчёте нет: %1")
                .arg(table.error));
        return result;
    }

    // A header row names the columns; without one, they are class, subject, teacher.
    int column[FieldCount] = { ClassField, SubjectField, TeacherField };
    qsizetype first = 0;
    if (!table.rows.isEmpty()) {
        const QStringList &head = table.rows.first();
        int found[FieldCount] = { -1, -1, -1 };
        bool header = false;
        for (qsizetype c = 0; c < head.size(); ++c)
            for (int f = 0; f < FieldCount; ++f)
                if (head[c].simplified().compare(fieldTitle(f), Qt::CaseInsensitive) == 0 && found[f] < 0) {
                    found[f] = int(c);
                    header = true;
                }
        if (header) {
            for (int f = 0; f < FieldCount; ++f) {
                if (found[f] < 0) {
                    problem(1,
                        QStringLiteral("в первой строке таблицы учителей нет столбца «%1», поэтому учителей по "
                                       "именам в отчёте нет. Подпишите столбцы «Класс», «Предмет» и «Учитель» или "
                                       "уберите строку заголовка и оставьте столбцы в этом порядке")
                            .arg(fieldTitle(f)));
                    return result;
                }
                column[f] = found[f];
            }
            first = 1;
        }
    }

    for (qsizetype r = first; r < table.rows.size(); ++r) {
        const QStringList &row = table.rows[r];
        const int line = int(r) + 1;
        QString cell[FieldCount];
        bool any = false;
        for (int f = 0; f < FieldCount; ++f) {
            cell[f] = row.value(column[f]).simplified();
            any = any || !cell[f].isEmpty();
        }
        if (!any)
            continue;
        const auto blank = std::find_if(std::begin(cell), std::end(cell), [](const QString &c) { return c.isEmpty(); });
        if (blank != std::end(cell)) {
            problem(line,
                QStringLiteral("в строке таблицы учителей не заполнен столбец «%1», поэтому она в отчёт не вошла. "
                               "Впишите в строку класс, предмет и учителя")
                    .arg(fieldTitle(int(blank - std::begin(cell)))));
            continue;
        }
        const int subject = subjectOfName(cell[SubjectField]);
        if (subject < 0) {
            problem(line,
                QStringLiteral("предмет «%1» в таблице учителей не известен, поэтому строка в отчёт не вошла. "
                               "Назовите предмет так, как его называет анкета: %2")
                    .arg(cell[SubjectField], subjectList()));
            continue;
        }
        const auto c = std::find_if(school.classes.begin(), school.classes.end(),
            [&](const ClassSummary &s) { return classKey(s.name) == classKey(cell[ClassField]); });
        if (c == school.classes.end()) {
            problem(line,
                QStringLiteral("класса «%1» из таблицы учителей нет среди классов опроса, поэтому строка в отчёт не "
                               "вошла. Запишите класс так, как его называет отчёт (например, 9Б), или добавьте файлы "
                               "результатов этого класса в папку опроса")
                    .arg(cell[ClassField]));
            continue;
        }
        auto teacher = std::find_if(result.teachers.begin(), result.teachers.end(),
            [&](const Teacher &t) { return t.name == cell[TeacherField]; });
        if (teacher == result.teachers.end())
            teacher = result.teachers.insert(result.teachers.end(), Teacher { cell[TeacherField], {} });
        const TaughtClass taught { c->id, subject };
        if (std::none_of(teacher->classes.begin(), teacher->classes.end(),
                [&](const TaughtClass &t) { return t.id == taught.id && t.subject == taught.subject; }))
            teacher->classes.push_back(taught);
    }
    return result;
}

std::vector<TeacherRow> teacherRows(const School &school, const Teachers &teachers, bool noTeacherNames)
{
    std::vector<TeacherRow> rows;
    int number = 0;
    for (const Teacher &t : teachers.teachers) {
        const QString name = noTeacherNames ? QStringLiteral("Учитель %1").arg(number + 1) : t.name;
        // Sums weighted by the classes' respondents, and those weights, over the classes that have each figure.
        constexpr int Figures = 5;
        double sums[Figures] = {}, weights[Figures] = {};
        QStringList subjects; // as the rows name them, each once
        double respondents = 0;
        for (const TaughtClass &tc : t.classes) {
            const auto c = std::find_if(
                school.classes.begin(), school.classes.end(), [&](const ClassSummary &s) { return s.id == tc.id; });
            if (c == school.classes.end())
                continue; // a class the report leaves out
            const SubjectSummary &s = c->subjects[size_t(tc.subject)];
            TeacherRow row { name, c->name, subjectName(tc.subject, c->id.number), &*c, double(c->pupils()),
                c->favouriteShare(tc.subject), c->demandingShare(tc.subject), s.meanInterest, s.meanGrade,
                s.qualityShare() };
            const double figures[Figures] = { row.favourite, row.demanding, row.interest, row.grade, row.quality };
            for (int i = 0; i < Figures; ++i)
                if (!std::isnan(figures[i])) {
                    sums[i] += row.respondents * figures[i];
                    weights[i] += row.respondents;
                }
            respondents += row.respondents;
            if (!subjects.contains(row.subject))
                subjects << row.subject;
            rows.push_back(row);
        }
        if (subjects.isEmpty())
            continue;
        ++number;
        auto mean = [&](int i) { return weights[i] > 0 ? sums[i] / weights[i] : NaN; };
        rows.push_back({ name, QStringLiteral("Итого"), subjects.join(QStringLiteral(", ")), nullptr, respondents,
            mean(0), mean(1), mean(2), mean(3), mean(4) });
    }
    return rows;
}

Columns<TeacherRow> teacherColumns()
{
    using R = const TeacherRow &;
    return {
        { QStringLiteral("Учитель"), CellKind::Text, 28, [](R r) -> CellValue { return r.teacher; } },
        { QStringLiteral("Класс"), CellKind::Text, 9, [](R r) -> CellValue { return r.className; } },
        { QStringLiteral("Предмет"), CellKind::Text, 22, [](R r) -> CellValue { return r.subject; } },
        { QStringLiteral("Анкет"), CellKind::Count, 12, [](R r) -> CellValue { return r.respondents; } },
        { QStringLiteral("Любимый учитель, %"), CellKind::Percent, SameWidth,
            [](R r) -> CellValue { return r.favourite; }, Shown::Both, {}, QStringLiteral("Любимый учитель") },
        { QStringLiteral("Требовательный учитель, %"), CellKind::Percent, SameWidth,
            [](R r) -> CellValue { return r.demanding; }, Shown::Both, {}, QStringLiteral("Требовательный учитель") },
        { QStringLiteral("Интерес"), CellKind::Fraction, SameWidth, [](R r) -> CellValue { return r.interest; },
            Shown::Both, {}, QStringLiteral("Интерес (0–9)") },
        { QStringLiteral("Средняя оценка"), CellKind::Fraction, SameWidth, [](R r) -> CellValue { return r.grade; } },
        { QStringLiteral("Качество знаний, %"), CellKind::Percent, SameWidth,
            [](R r) -> CellValue { return r.quality; }, Shown::Both, {}, QStringLiteral("Качество знаний") },
    };
}

} // namespace Report
