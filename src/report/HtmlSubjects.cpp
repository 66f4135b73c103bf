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
// Colours are indexed by grade bucket. The assertion stops compilation if a bucket is added
// without a colour.
static_assert(std::size(GradeColours) == GradeBucketCount);

// The legend of the grade shares and the «Без оценки» column, under each table that shows them.
QString sharesNote()
{
    return QStringLiteral(
        " Качество знаний — доля учеников с оценкой 4 или 5 среди получивших оценку (2, 3, 4 или 5). Успеваемость — "
        "доля учеников без двойки среди получивших оценку. «Без оценки» — ответившие «нет»: они не входят ни в "
        "среднюю оценку, ни в качество знаний, ни в успеваемость; не изучающие предмет (0) тоже.");
}

// A figure of a group of homework loads, in whole minutes.
QString loadCells(const HomeworkLoad &h)
{
    // The cell order here must match the headers of the homework-load table: pupils, median, lower
    // and upper quartile, least, most, then the count of pupils with many top answers.
    return countCell(h.pupils) + minutesCell(h.median) + minutesCell(h.lowerQuartile) + minutesCell(h.upperQuartile)
        + minutesCell(h.least) + minutesCell(h.most) + countCell(h.manyTop);
}

// A stacked bar of the grades 2, 3, 4, 5 and "нет".
QString gradeBar(const SubjectSummary &s)
{
    // The total counts every bucket, including "нет", so the bar shows all answers.
    int total = 0;
    for (int n : s.grades)
        total += n;
    QString svg = QStringLiteral("<svg width=\"160\" height=\"14\" viewBox=\"0 0 160 14\" role=\"img\">");
    // With no answers at all, the bar is one full-width grey rectangle.
    if (total == 0)
        return svg + QStringLiteral("<rect width=\"160\" height=\"14\" fill=\"#f3f4f6\"/></svg>");
    double x = 0;
    // Widths are proportional to counts and stack from left to right. With 10 answers, 3 of them a
    // 5, that segment is 48 wide. Empty buckets are skipped, so no zero-width rectangles are
    // drawn.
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

// A pupil without a surname is shown with a placeholder instead of an empty cell.
QString pupilName(const ClassSummary &c, const Record &r, bool noNames)
{
    const QString name = c.pupil(r, noNames);
    return name.isEmpty() ? QStringLiteral("(без фамилии)") : name;
}

// Writes the subject tables. writeSchool gives subjects by class plus the homework load, and
// writeClass gives each class's subjects, extra activities and hasty records.
class SubjectsSection final : public HtmlSection
{
public:
    using HtmlSection::HtmlSection;

    // For the deputy head: each subject class by class, the classes where too few answered marked,
    // and the whole school; then the pupils' homework load.
    void writeSchool() override
    {
        // The hasty-records remark at the top covers the whole school, because the rows below are
        // based on the same means.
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
                // A class is left out of a subject's table only when its not-studied count equals
                // its count of pupils.
                if (c.subjects[size_t(i)].notStudied == c.pupils())
                    continue; // the class does not study it
                // A "*" follows the class name when its sociometry is unreliable, meaning too few
                // of the list answered.
                m_out
                    += QStringLiteral("<tr><td><a href=\"#%1\">%2</a>%3</td>")
                           .arg(anchor(c.id), esc(c.name), c.sociometry.unreliable() ? QStringLiteral(" *") : QString())
                    + cellsHtml(columns, SubjectRow { c, i }) + QStringLiteral("</tr>\n");
            }
            // The whole school's row always closes each subject's table, even when no class row
            // was written.
            m_out += QStringLiteral("<tr><th>%1</th>").arg(esc(m_school.whole.name))
                + cellsHtml(columns, SubjectRow { m_school.whole, i }) + QStringLiteral("</tr>\n");
            m_out += QStringLiteral("</table></div></details>\n");
        }
        m_out += QStringLiteral(
            "<p class=\"note\">Столбцы: анкет — учтённые анкеты класса; средняя оценка — по оценкам 2–5;%1 "
            "Интерес — средний ответ от 0 до 9. Домашняя работа — сколько минут, по ответам, занимает домашнее "
            "задание по предмету: среднее и медиана в целых минутах, «90 и больше» — доля выбравших самый большой "
            "ответ (поэтому среднее не больше настоящего). Отвлечение — среднее число минут урока, когда ученик "
            "отвлекается. Все эти числа — по ученикам, которые предмет изучают.</p>\n")
                     .arg(sharesNote());
        homeworkLoad();
    }

    void writeClass(const ClassSummary &c) override
    {
        // The class blocks follow this order on the page.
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
        m_out += QStringLiteral("</p>\n<div class=\"wide\"><table>\n<tr><th>Предмет</th>");
        // One column per grade bucket, in bucket order; the NoGrade bucket is titled «Без оценки».
        for (const RecordLayout::GradeBucket &b : GradeBuckets)
            m_out += QStringLiteral("<th>%1</th>")
                         .arg(b.grade == RecordLayout::NoGrade ? QStringLiteral("Без оценки")
                                                               : QString::fromUtf8(b.text));
        m_out += QStringLiteral("<th>Распределение</th><th>Средняя оценка</th><th>Качество знаний</th>"
                                "<th>Успеваемость</th><th>Домашняя работа, мин: среднее</th><th>медиана</th>"
                                "<th>«90 и больше»</th><th>Отвлечение на уроке, мин</th><th>Интерес (0–9)</th>"
                                "<th>Любимый учитель</th><th>Любимый учитель, %</th><th>Требовательный учитель</th>"
                                "<th>Требовательный учитель, %</th></tr>\n");
        for (int i = 0; i < SubjectCount; ++i) {
            if (!c.studies(i))
                continue; // the book's sheet of the class keeps its row
            const SubjectSummary &s = c.subjects[size_t(i)];
            // The number of pupils not studying the subject is shown only when it is not zero.
            m_out += QStringLiteral("<tr><td>%1%2</td>")
                         .arg(esc(subjectName(i, c.id.number)),
                             s.notStudied
                                 ? QStringLiteral(" <span class=\"note\">(не изучают: %1)</span>").arg(s.notStudied)
                                 : QString());
            for (int n : s.grades)
                m_out += countCell(n);
            m_out += QStringLiteral("<td>") + gradeBar(s) + QStringLiteral("</td>");
            // The cell order here must match the header above. Moving one column means changing
            // both places.
            m_out += numberCell(s.meanGrade) + percentCell(s.qualityShare()) + percentCell(s.successShare())
                + minutesCell(s.meanHomework) + minutesCell(s.medianHomework) + percentCell(s.homeworkTopShare())
                + minutesCell(s.meanDistraction) + numberCell(s.meanInterest) + countCell(c.favourite[size_t(i)])
                + percentCell(c.favouriteShare(i)) + countCell(c.demanding[size_t(i)])
                + percentCell(c.demandingShare(i)) + QStringLiteral("</tr>\n");
        }
        m_out += QStringLiteral(
            "</table></div>\n<p class=\"note\">Столбцы 2, 3, 4, 5 — сколько учеников назвали эту оценку; средняя "
            "оценка — по ним.%1 Домашняя работа — минуты на домашнее задание по предмету: среднее и медиана в целых "
            "минутах; самый большой ответ — «90 и больше», поэтому среднее не больше настоящего; «90 и больше» — "
            "доля выбравших его. Отвлечение на уроке — среднее число минут. Интерес — средний ответ от 0 до 9. "
            "Учителя: сколько анкет назвали учителя этого предмета среди трёх любимых и трёх самых требовательных, и "
            "какая это доля анкет класса.%2</p>\n")
                     .arg(sharesNote(), hastyNote(c));
    }

    void extras(const ClassSummary &c)
    {
        m_out += QStringLiteral("<h3>Дополнительные занятия</h3>\n<table>\n<tr><th>Занятие</th><th>Средний интерес "
                                "(0–9)</th></tr>\n");
        // Every extra activity gets a row, whether or not the class has answers for it.
        for (int i = 0; i < ExtraCount; ++i)
            m_out += QStringLiteral("<tr><td>%1</td>%2</tr>\n")
                         .arg(esc(extraName(i)), numberCell(c.extraInterest[size_t(i)]));
        m_out += QStringLiteral("</table>\n");
    }

    // The records filled in too fast to be trusted.
    void hasty(const ClassSummary &c)
    {
        m_out += QStringLiteral("<h3>Торопливые ответы</h3>\n");
        // HastySeconds / 60 is integer division, so a threshold of 150 seconds would read as 2
        // minutes.
        if (c.hasty.empty()) {
            m_out
                += QStringLiteral("<p>Нет записей, заполненных быстрее чем за %1 минуты.</p>\n").arg(HastySeconds / 60);
        } else {
            m_out += QStringLiteral("<p>Записи, заполненные быстрее чем за %1 минуты: к их ответам стоит отнестись "
                                    "осторожно.</p>\n<table>\n<tr><th>Ученик</th><th>Файл</th><th>Запись</th>"
                                    "<th>Время теста, с</th></tr>\n")
                         .arg(HastySeconds / 60);
            // Each hasty record is shown with its file, its record number and its total time in
            // seconds, so every listed record must have a total time.
            for (const RecordRef &r : c.hasty)
                m_out += QStringLiteral("<tr><td>%1</td><td>%2</td>%3%4</tr>\n")
                             .arg(esc(pupilName(c, *r.record, m_options.noNames)), esc(r.file->shownName),
                                 countCell(r.record->number()), countCell(*r.record->totalSeconds));
            m_out += QStringLiteral("</table>\n");
        }
    }

    // Each pupil's homework minutes summed over the subjects his class studies, class by class
    // and for each class number.
    void homeworkLoad()
    {
        m_out += QStringLiteral(
            "<h3>Домашняя нагрузка ученика</h3>\n<p class=\"note\">Анкета спрашивает, сколько минут занимает "
            "домашнее задание по каждому предмету, а не сколько минут в день. Здесь для каждого ученика сложены его "
            "минуты по всем предметам, которые изучает класс: это нагрузка по всем предметам вместе, а не за день. "
            "Самый большой ответ — «90 и больше», поэтому сумма не больше настоящей. Медиана — половина учеников "
            "тратит не больше; нижний и верхний квартили — четверть учеников тратит не больше и четверть не меньше; "
            "меньше всего и больше всего — крайние ученики; последний столбец — сколько учеников ответили «90 и "
            "больше» по %1 предметам или больше.%2</p>\n<table>\n<tr><th>Класс</th><th>Анкет</th><th>Медиана, "
            "мин</th><th>Нижний квартиль</th><th>Верхний квартиль</th><th>Меньше всего</th><th>Больше всего</th>"
            "<th>«90 и больше» по %1+ предметам</th></tr>\n")
                     .arg(TopAnswersOfMany)
                     .arg(m_school.whole.hastyLeftOut ? QStringLiteral(
                              " Торопливые записи (быстрее %1 минут) сюда не входят, как и в средние: их %2.")
                                                            .arg(HastySeconds / 60)
                                                            .arg(m_school.whole.hastyLeftOut)
                                                      : QString());
        // Classes are expected to be ordered so that classes with the same number sit together. A
        // subtotal row follows the last class of each number: 5а, 5б, 6а give «Все 5-е» after 5б
        // and «Все 6-е» after 6а.
        const std::vector<ClassSummary> &classes = m_school.classes;
        for (size_t i = 0; i < classes.size(); ++i) {
            const ClassSummary &c = classes[i];
            m_out += QStringLiteral("<tr><td><a href=\"#%1\">%2</a></td>").arg(anchor(c.id), esc(c.name))
                + loadCells(Report::homeworkLoad(c.loads)) + QStringLiteral("</tr>\n");
            if (i + 1 == classes.size() || classes[i + 1].id.number != c.id.number)
                m_out += QStringLiteral("<tr><th>Все %1-е классы</th>").arg(c.id.number)
                    + loadCells(classNumberLoad(m_school, c.id.number)) + QStringLiteral("</tr>\n");
        }
        // The whole school's load comes last, after every class and subtotal row.
        m_out += QStringLiteral("<tr><th>%1</th>").arg(esc(m_school.whole.name))
            + loadCells(Report::homeworkLoad(m_school.whole.loads)) + QStringLiteral("</tr>\n</table>\n");
    }

    // How many hasty records the means leave out.
    static QString hastyNote(const ClassSummary &c)
    {
        // With no hasty records left out, the note adds nothing to the sentence it ends.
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
