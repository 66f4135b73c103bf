// The subjects: each subject across the classes; each class's grades, minutes, teachers, extra
// activities and hasty records.
#include "HtmlPage.h"
#include "HtmlText.h"

#include "report/Sociometry.h"
#include "results/RecordLayout.h"

#include <cmath>
#include <iterator>

namespace Report
{

namespace
{

using RecordLayout::GradeBucketCount;
using RecordLayout::GradeBuckets;

// A colour for each grade bucket, in their order.
const char *const GradeColours[] = { "#dc2626", "#f59e0b", "#84cc16", "#16a34a", "#9ca3af" };
static_assert(std::size(GradeColours) == GradeBucketCount);

// A teacher named by this many of the class, and that share of it.
QString teacherCell(int count, double share)
{
    return std::isnan(share) ? QStringLiteral("<td class=\"n\">%1</td>").arg(count)
                             : QStringLiteral("<td class=\"n\">%1 (%2 %)</td>").arg(count).arg(qRound(100 * share));
}

// The homework mean, with the median and the share of the open-ended top answer beside it.
QString homeworkCell(const SubjectSummary &s)
{
    if (std::isnan(s.meanHomework))
        return QStringLiteral("<td></td>");
    return QStringLiteral("<td class=\"n\">%1 <span class=\"note\">(%2; %3 %)</span></td>")
        .arg(decimal(s.meanHomework), decimal(s.medianHomework))
        .arg(qRound(100 * s.homeworkTopShare()));
}

// A stacked bar of the grades 2, 3, 4, 5 and "нет".
QString gradeBar(const SubjectSummary &s)
{
    int total = 0;
    for (int n : s.grades)
        total += n;
    QString svg = QStringLiteral("<svg width=\"160\" height=\"14\" viewBox=\"0 0 160 14\" role=\"img\">");
    if (total == 0)
        return svg + QStringLiteral("<rect width=\"160\" height=\"14\" fill=\"#f3f4f6\"/></svg>");
    double x = 0;
    for (int g = 0; g < GradeBucketCount; ++g) {
        const int n = s.grades[size_t(g)];
        if (n == 0)
            continue;
        const double w = 160.0 * n / total;
        svg += QStringLiteral("<rect x=\"%1\" width=\"%2\" height=\"14\" fill=\"%3\"><title>%4: %5</title></rect>")
                   .arg(x, 0, 'f', 2)
                   .arg(w, 0, 'f', 2)
                   .arg(QLatin1String(GradeColours[g]), QString::fromUtf8(GradeBuckets[size_t(g)].text))
                   .arg(n);
        x += w;
    }
    return svg + QStringLiteral("</svg>");
}

QString pupilName(const ClassSummary &c, const Record &r, bool noNames)
{
    const QString name = c.pupil(r, noNames);
    return name.isEmpty() ? QStringLiteral("(без фамилии)") : name;
}

class SubjectsSection final : public HtmlSection
{
public:
    using HtmlSection::HtmlSection;

    // For the deputy head: each subject class by class, the classes where too few answered marked.
    void writeSchool() override
    {
        m_out += QStringLiteral(
            "<h3>Предметы по классам</h3>\n<p class=\"note\">Для каждого предмета — классы рядом. Любимый и "
            "требовательный учитель — доля анкет класса, назвавших учителя этого предмета. Классы, где ответили меньше "
            "двух третей списка, отмечены «*»: их средние говорят о меньшей части класса.%1</p>\n")
                     .arg(hastyNote(m_school.whole));
        const Columns<SubjectRow> columns = subjectByClassColumns();
        for (int i = 0; i < SubjectCount; ++i) {
            m_out += QStringLiteral(
                         "<details open><summary>%1</summary>\n<div class=\"wide\"><table>\n<tr><th>Класс</th>")
                         .arg(esc(schoolSubjectName(i)))
                + titlesHtml(columns) + QStringLiteral("</tr>\n");
            for (const ClassSummary &c : m_school.classes) {
                if (c.subjects[size_t(i)].notStudied == c.pupils())
                    continue; // the class does not study it
                m_out
                    += QStringLiteral("<tr><td><a href=\"#%1\">%2</a>%3</td>")
                           .arg(anchor(c.id), esc(c.name), c.sociometry.unreliable() ? QStringLiteral(" *") : QString())
                    + cellsHtml(columns, SubjectRow { c, i }) + QStringLiteral("</tr>\n");
            }
            m_out += QStringLiteral("</table></div></details>\n");
        }
    }

    void writeClass(const ClassSummary &c) override
    {
        subjects(c);
        extras(c);
        hasty(c);
    }

private:
    // Each subject's grades, minutes, interest and teachers.
    void subjects(const ClassSummary &c)
    {
        m_out += QStringLiteral("<h3>Предметы</h3>\n<p class=\"legend note\">Оценки:");
        for (int g = 0; g < GradeBucketCount; ++g)
            m_out += QStringLiteral("<span style=\"background:%1\"></span>%2")
                         .arg(QLatin1String(GradeColours[g]), QString::fromUtf8(GradeBuckets[size_t(g)].text));
        m_out += QStringLiteral("</p>\n<table>\n<tr><th>Предмет</th>");
        for (const RecordLayout::GradeBucket &b : GradeBuckets)
            m_out += QStringLiteral("<th>%1</th>").arg(QString::fromUtf8(b.text));
        m_out += QStringLiteral("<th>Распределение</th><th>Средняя оценка</th><th>Домашняя работа, мин</th>"
                                "<th>Отвлечение на уроке, мин</th><th>Интерес (0–9)</th><th>Любимый учитель</th>"
                                "<th>Требовательный учитель</th></tr>\n");
        for (int i = 0; i < SubjectCount; ++i) {
            if (!c.studies(i))
                continue; // the book's sheet of the class keeps its row
            const SubjectSummary &s = c.subjects[size_t(i)];
            m_out += QStringLiteral("<tr><td>%1%2</td>")
                         .arg(esc(subjectName(i, c.id.number)),
                             s.notStudied
                                 ? QStringLiteral(" <span class=\"note\">(не изучают: %1)</span>").arg(s.notStudied)
                                 : QString());
            for (int n : s.grades)
                m_out += countCell(n);
            m_out += QStringLiteral("<td>") + gradeBar(s) + QStringLiteral("</td>");
            m_out += numberCell(s.meanGrade) + homeworkCell(s) + numberCell(s.meanDistraction)
                + numberCell(s.meanInterest) + teacherCell(c.favourite[size_t(i)], c.favouriteShare(i))
                + teacherCell(c.demanding[size_t(i)], c.demandingShare(i)) + QStringLiteral("</tr>\n");
        }
        m_out
            += QStringLiteral("</table>\n<p class=\"note\">Учителя: сколько анкет назвали учителя этого предмета "
                              "среди трёх любимых и трёх самых требовательных, и какая это доля анкет класса. Домашняя "
                              "работа: самый большой ответ — «90 и больше», поэтому среднее не больше настоящего; в "
                              "скобках медиана и доля ответивших «90 и больше».%1</p>\n")
                   .arg(hastyNote(c));
    }

    void extras(const ClassSummary &c)
    {
        m_out += QStringLiteral("<h3>Дополнительные занятия</h3>\n<table>\n<tr><th>Занятие</th><th>Средний интерес "
                                "(0–9)</th></tr>\n");
        for (int i = 0; i < ExtraCount; ++i)
            m_out += QStringLiteral("<tr><td>%1</td>%2</tr>\n")
                         .arg(esc(extraName(i)), numberCell(c.extraInterest[size_t(i)]));
        m_out += QStringLiteral("</table>\n");
    }

    // The records filled in too fast to be trusted.
    void hasty(const ClassSummary &c)
    {
        m_out += QStringLiteral("<h3>Торопливые ответы</h3>\n");
        if (c.hasty.empty()) {
            m_out
                += QStringLiteral("<p>Нет записей, заполненных быстрее чем за %1 минуты.</p>\n").arg(HastySeconds / 60);
        } else {
            m_out += QStringLiteral("<p>Записи, заполненные быстрее чем за %1 минуты: к их ответам стоит отнестись "
                                    "осторожно.</p>\n<table>\n<tr><th>Ученик</th><th>Файл</th><th>Запись</th>"
                                    "<th>Время теста, с</th></tr>\n")
                         .arg(HastySeconds / 60);
            for (const RecordRef &r : c.hasty)
                m_out += QStringLiteral("<tr><td>%1</td><td>%2</td>%3%4</tr>\n")
                             .arg(esc(pupilName(c, *r.record, m_options.noNames)), esc(r.file->shownName),
                                 countCell(r.record->number()), countCell(*r.record->totalSeconds));
            m_out += QStringLiteral("</table>\n");
        }
    }

    // How many hasty records the means leave out.
    static QString hastyNote(const ClassSummary &c)
    {
        if (!c.hastyLeftOut)
            return {};
        return QStringLiteral(
            " Средние и число оценок не учитывают торопливые записи (быстрее %1 минут): их %2; в листе «Записи» "
            "они отмечены в столбце «Торопливо».")
            .arg(HastySeconds / 60)
            .arg(c.hastyLeftOut);
    }
};

} // namespace

std::unique_ptr<HtmlSection> subjectsSection(HtmlPage &page)
{
    return std::make_unique<SubjectsSection>(page);
}

} // namespace Report
