#include "SociogramSvg.h"
#include "Writers.h"

#include "subjects/SubjectCatalogue.h"

#include <QSaveFile>

#include <cmath>

namespace Report
{

namespace
{

const char Style[] = R"(
body { font-family: "Liberation Sans", Arial, sans-serif; font-size: 11pt; color: #1f2933; margin: 1.5em; }
h1 { font-size: 18pt; } h2 { font-size: 15pt; border-bottom: 2px solid #4a6fa5; padding-bottom: 2px; margin-top: 1.6em; }
h3 { font-size: 12.5pt; margin-top: 1.2em; }
table { border-collapse: collapse; margin: 0.4em 0 1em; }
th, td { border: 1px solid #c5ccd6; padding: 2px 6px; vertical-align: top; }
th { background: #eef3fb; text-align: left; }
td.n { text-align: right; font-variant-numeric: tabular-nums; }
.privacy { border: 2px solid #c2410c; background: #fff4ec; padding: 0.6em 0.9em; }
.note { color: #52606d; font-size: 10pt; }
.legend span { display: inline-block; width: 0.9em; height: 0.9em; margin: 0 0.2em 0 0.8em; vertical-align: -0.1em; }
figure.sociogram { margin: 0 0 1.2em; page-break-inside: avoid; break-inside: avoid; }
figure.sociogram svg { max-width: 100%; height: auto; }
.sociogram-row { display: flex; flex-wrap: wrap; gap: 1.5em; align-items: flex-start; }
.sociogram-row > div { flex: 1 1 16em; }
.sociogram-row > div:first-child { flex: 3 1 28em; }
section.class { page-break-before: always; break-before: page; }
div.wide { overflow-x: auto; }
table.school { font-size: 9.5pt; }
@page { size: A4 landscape; margin: 10mm; }
@media print { body { margin: 0; font-size: 10pt; } table { font-size: 9pt; } table.school { font-size: 8pt; } nav { display: none; } a { color: inherit; text-decoration: none; } }
)";

const char *const GradeColours[] = { "#dc2626", "#f59e0b", "#84cc16", "#16a34a", "#9ca3af" };
const char *const GradeLabels[] = { "2", "3", "4", "5", "нет" };

QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

QString subjectName(int index, int classNumber)
{
    return SubjectCatalogue::displayName(index + 1, QByteArray::number(classNumber));
}

QString anchor(ClassId id)
{
    return QStringLiteral("class-%1-%2").arg(id.number).arg(id.stream);
}

QString numberCell(double v)
{
    return QStringLiteral("<td class=\"n\">%1</td>").arg(decimal(v));
}

QString countCell(int v)
{
    return QStringLiteral("<td class=\"n\">%1</td>").arg(v);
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
    for (int g = 0; g < 5; ++g) {
        const int n = s.grades[size_t(g)];
        if (n == 0)
            continue;
        const double w = 160.0 * n / total;
        svg += QStringLiteral("<rect x=\"%1\" width=\"%2\" height=\"14\" fill=\"%3\"><title>%4: %5</title></rect>")
                   .arg(x, 0, 'f', 2)
                   .arg(w, 0, 'f', 2)
                   .arg(QLatin1String(GradeColours[g]), QString::fromUtf8(GradeLabels[g]))
                   .arg(n);
        x += w;
    }
    return svg + QStringLiteral("</svg>");
}

QString pupilName(const ClassSummary &c, const Record &r, bool noNames)
{
    const QString name = c.display(r.surname, noNames);
    return name.isEmpty() ? QStringLiteral("(без фамилии)") : name;
}

class Page
{
public:
    Page(const School &school, const WriteOptions &options)
        : m_school(school)
        , m_options(options)
    {
    }

    // The page in UTF-8. Graphviz's drawings are UTF-8 already and go in as they are.
    QByteArray build()
    {
        m_out += QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
                                "<title>Результаты анкетирования</title>\n<style>");
        m_out += QString::fromUtf8(Style);
        m_out += QStringLiteral("</style>\n</head>\n<body>\n<h1>Результаты анкетирования школы</h1>\n");
        privacy();
        overview();
        for (const ClassSummary &c : m_school.classes)
            classSection(c);
        problems();
        m_out += QStringLiteral("</body>\n</html>\n");
        flush();
        return m_bytes;
    }

private:
    void privacy()
    {
        if (m_options.noNames)
            m_out += QStringLiteral(
                "<p class=\"privacy\"><strong>Персональные данные.</strong> В этом отчёте фамилии учеников заменены "
                "номерами (свои в каждом классе), но он всё ещё описывает выбор, который дети сделали в отношении "
                "одноклассников. Показывайте его только тем, кому он нужен по работе.</p>\n");
        else
            m_out += QStringLiteral(
                "<p class=\"privacy\"><strong>Персональные данные детей.</strong> Отчёт содержит фамилии учеников и "
                "то, кого каждый из них выбрал среди одноклассников. Храните его как личные дела учеников, не "
                "публикуйте и не пересылайте; для показа другим людям постройте отчёт с ключом "
                "<code>--no-names</code>, который заменяет каждую фамилию номером.</p>\n");
    }

    void overview()
    {
        m_out += QStringLiteral("<section id=\"school\">\n<h2>Школа в целом</h2>\n");
        m_out += QStringLiteral("<p>Файлов результатов: <strong>%1</strong>. Классов: <strong>%2</strong>. Учеников "
                                "(записей): <strong>%3</strong>.")
                     .arg(m_school.files.size())
                     .arg(m_school.classes.size())
                     .arg(m_school.pupils());
        if (!m_school.problems.empty())
            m_out += QStringLiteral(" <a href=\"#problems\">Проблем в файлах: %1</a>.").arg(m_school.problems.size());
        m_out += QStringLiteral(
            "</p>\n<div class=\"wide\"><table class=\"school\">\n<tr><th>Класс</th><th>Учеников</th>");
        for (int i = 0; i < SubjectCount; ++i)
            m_out += QStringLiteral("<th>%1</th>").arg(esc(subjectName(i, 11)));
        m_out += QStringLiteral("<th>Медиана времени теста</th></tr>\n");
        auto row = [this](const ClassSummary &c, bool link) {
            m_out += link ? QStringLiteral("<tr><td><a href=\"#%1\">%2</a></td>").arg(anchor(c.id), esc(c.name))
                          : QStringLiteral("<tr><th>%1</th>").arg(esc(c.name));
            m_out += countCell(int(c.records.size()));
            for (const SubjectSummary &s : c.subjects)
                m_out += numberCell(s.meanGrade);
            m_out += QStringLiteral("<td class=\"n\">%1</td></tr>\n").arg(esc(duration(c.medianTotal)));
        };
        for (const ClassSummary &c : m_school.classes)
            row(c, true);
        row(m_school.whole, false);
        m_out += QStringLiteral(
            "</table></div>\n<p class=\"note\">Средняя оценка по предмету не учитывает ответы «нет» и "
            "предметы, которые класс не изучает (0). Время теста — от начала страницы оценок до "
            "конца анкеты, мин:с; «≥» — медиана не меньше этого: время 1000 с и больше анкета не "
            "записывает.</p>\n</section>\n");
    }

    void classSection(const ClassSummary &c)
    {
        const bool noNames = m_options.noNames;
        m_out += QStringLiteral("<section class=\"class\" id=\"%1\">\n<h2>Класс %2</h2>\n")
                     .arg(anchor(c.id), esc(c.name));
        m_out += QStringLiteral("<p>Учеников: <strong>%1</strong>. Файлов: %2. Медиана времени теста: %3.</p>\n")
                     .arg(c.records.size())
                     .arg(c.files)
                     .arg(esc(duration(c.medianTotal)));

        m_out += QStringLiteral("<h3>Предметы</h3>\n<p class=\"legend note\">Оценки:");
        for (int g = 0; g < 5; ++g)
            m_out += QStringLiteral("<span style=\"background:%1\"></span>%2")
                         .arg(QLatin1String(GradeColours[g]), QString::fromUtf8(GradeLabels[g]));
        m_out
            += QStringLiteral("</p>\n<table>\n<tr><th>Предмет</th><th>2</th><th>3</th><th>4</th><th>5</th><th>нет</th>"
                              "<th>Распределение</th><th>Средняя оценка</th><th>Домашняя работа, мин</th>"
                              "<th>Отвлечение на уроке, мин</th><th>Интерес (0–9)</th><th>Любимый учитель</th>"
                              "<th>Требовательный учитель</th></tr>\n");
        for (int i = 0; i < SubjectCount; ++i) {
            const SubjectSummary &s = c.subjects[size_t(i)];
            m_out += QStringLiteral("<tr><td>%1%2</td>")
                         .arg(esc(subjectName(i, c.id.number)),
                             s.notStudied
                                 ? QStringLiteral(" <span class=\"note\">(не изучают: %1)</span>").arg(s.notStudied)
                                 : QString());
            for (int n : s.grades)
                m_out += countCell(n);
            m_out += QStringLiteral("<td>") + gradeBar(s) + QStringLiteral("</td>");
            m_out += numberCell(s.meanGrade) + numberCell(s.meanHomework) + numberCell(s.meanDistraction)
                + numberCell(s.meanInterest) + countCell(c.favourite[size_t(i)]) + countCell(c.demanding[size_t(i)])
                + QStringLiteral("</tr>\n");
        }
        m_out += QStringLiteral("</table>\n<p class=\"note\">Учителя: сколько учеников назвали учителя этого предмета "
                                "среди трёх любимых и трёх самых требовательных.</p>\n");

        m_out += QStringLiteral("<h3>Дополнительные занятия</h3>\n<table>\n<tr><th>Занятие</th><th>Средний интерес "
                                "(0–9)</th></tr>\n");
        for (int i = 0; i < ExtraCount; ++i)
            m_out += QStringLiteral("<tr><td>%1</td>%2</tr>\n")
                         .arg(esc(QString::fromUtf8(ExtraNames[size_t(i)])), numberCell(c.extraInterest[size_t(i)]));
        m_out += QStringLiteral("</table>\n");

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
                             .arg(esc(pupilName(c, *r.record, noNames)), esc(r.file->shownName),
                                 countCell(r.record->number()), countCell(*r.record->totalSeconds));
            m_out += QStringLiteral("</table>\n");
        }

        if (c.hasClassmates)
            sociograms(c);
        m_out += QStringLiteral("</section>\n");
    }

    QString names(const Sociogram &g, const std::vector<int> &nodes)
    {
        if (nodes.empty())
            return QStringLiteral("—");
        QStringList list;
        for (int n : nodes)
            list << esc(g.nodes[n]);
        return list.join(QStringLiteral(", "));
    }

    void sociograms(const ClassSummary &c)
    {
        const auto grams = buildSociograms(c, m_options.noNames);
        m_out += QStringLiteral("<h3>Социограммы</h3>\n<p class=\"note\">Стрелка ведёт от выбравшего к выбранному; "
                                "взаимный выбор — одна толстая оранжевая стрелка с двумя концами; пунктирная рамка — "
                                "ученик, которого выбирали, но чьей записи нет.</p>\n");
        for (const Sociogram &g : grams) {
            m_out += QStringLiteral("<figure class=\"sociogram\">\n<figcaption><h3>%1</h3></figcaption>\n"
                                    "<div class=\"sociogram-row\">\n<div>")
                         .arg(esc(questionTitle(g.question)));
            const QByteArray svg = m_drawer.svg(g);
            if (svg.isEmpty()) {
                m_out += QStringLiteral("<p>Graphviz не смог нарисовать эту социограмму.</p>");
            } else {
                flush();
                m_bytes += svg;
            }
            ++m_drawn;
            if (m_options.progress)
                m_options.progress(m_drawn, m_total);

            m_out += QStringLiteral("</div>\n<div>\n<table>\n<tr><th>Ученик</th><th>Его выбрали</th></tr>\n");
            for (qsizetype n = 0; n < g.nodes.size(); ++n)
                m_out += QStringLiteral("<tr><td>%1</td>%2</tr>\n")
                             .arg(esc(g.nodes[n]), countCell(g.received[size_t(n)]));
            m_out += QStringLiteral("</table>\n<p><strong>Взаимные выборы:</strong> ");
            if (g.mutualPairs.empty()) {
                m_out += QStringLiteral("нет");
            } else {
                QStringList pairs;
                for (const auto &[a, b] : g.mutualPairs)
                    pairs << esc(g.nodes[a]) + QStringLiteral(" — ") + esc(g.nodes[b]);
                m_out += pairs.join(QStringLiteral("; "));
            }
            m_out += QStringLiteral(".</p>\n<p><strong>Чаще всех выбирали:</strong> %1.</p>\n"
                                    "<p><strong>Никто не выбрал:</strong> %2.</p>\n</div>\n</div>\n</figure>\n")
                         .arg(names(g, g.mostChosen), names(g, g.unchosen));
        }
    }

    void problems()
    {
        m_out += QStringLiteral("<section id=\"problems\">\n<h2>Проблемы</h2>\n");
        if (m_school.problems.empty()) {
            m_out += QStringLiteral("<p>Все файлы прочитаны без замечаний.</p>\n</section>\n");
            return;
        }
        m_out += QStringLiteral("<p>Записи из этих строк в отчёт не вошли, остальные записи тех же файлов учтены. "
                                "Номер строки считается с 1, строка 1 — счётчик записей.</p>\n"
                                "<table>\n<tr><th>Файл</th><th>Строка</th><th>Причина</th></tr>\n");
        for (const Problem &p : m_school.problems)
            m_out += QStringLiteral("<tr><td>%1</td><td class=\"n\">%2</td><td>%3</td></tr>\n")
                         .arg(esc(p.file), p.line > 0 ? QString::number(p.line) : QStringLiteral("весь файл"),
                             esc(m_options.noNames ? causeWithoutExcerpts(p.cause) : p.cause));
        m_out += QStringLiteral("</table>\n</section>\n");
    }

    void flush()
    {
        m_bytes += m_out.toUtf8();
        m_out.clear();
    }

public:
    int m_total = 0;

private:
    const School &m_school;
    const WriteOptions &m_options;
    SociogramDrawer m_drawer;
    QString m_out; // not yet in m_bytes
    QByteArray m_bytes;
    int m_drawn = 0;
};

} // namespace

QString decimal(double value)
{
    if (std::isnan(value))
        return QStringLiteral("—");
    return QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString duration(const TimeMedian &median)
{
    if (!median.known)
        return QStringLiteral("—");
    const qint64 total = qRound64(median.seconds);
    const qint64 a = std::abs(total);
    const QString text = QStringLiteral("%1%2:%3")
                             .arg(total < 0 ? QStringLiteral("-") : QString())
                             .arg(a / 60)
                             .arg(a % 60, 2, 10, QLatin1Char('0'));
    return median.atLeast ? QStringLiteral("≥ ") + text : text;
}

QString writeHtml(const School &school, const QString &path, const WriteOptions &options)
{
    Page page(school, options);
    for (const ClassSummary &c : school.classes)
        page.m_total += c.hasClassmates ? QuestionCount : 0;
    const QByteArray html = page.build();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(html) != html.size() || !file.commit())
        return QStringLiteral("Не удалось записать страницу отчёта «%1»: %2. Проверьте, что папка доступна для записи "
                              "и на диске есть место, или укажите другую папку ключом -o.")
            .arg(path, file.errorString());
    return {};
}

} // namespace Report
