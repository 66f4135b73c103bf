#include "DynamicsCharts.h"
#include "SociometryTexts.h"
#include "TargetSociogram.h"
#include "Writers.h"

#include "report/Sociometry.h"

#include "subjects/SubjectCatalogue.h"

#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>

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
h2, h3, figcaption { page-break-after: avoid; break-after: avoid; }
.caveat { border-left: 4px solid #c2410c; background: #fff4ec; padding: 0.3em 0.7em; }
td.low { color: #b91c1c; font-weight: bold; }
table.matrix { font-size: 8.5pt; } table.matrix td { min-width: 1.6em; text-align: center; padding: 1px 3px; }
table.matrix td.self { background: #e5e7eb; } table.matrix td.mutual { background: #fde2cf; font-weight: bold; }
table.pupils tr.g0 td { background: #fdf0c4; } table.pupils tr.g3 td { background: #f4f4f5; }
figure.sociogram { margin: 0 0 1.2em; page-break-inside: avoid; break-inside: avoid; }
figure.sociogram h3 { margin: 0.4em 0; }
figure.sociogram svg { max-width: 100%; height: auto; }
.sociogram-row { display: flex; flex-wrap: wrap; gap: 1.2em; align-items: flex-start; }
.sociogram-row > div.aside { flex: 1 1 14em; font-size: 9.5pt; }
.sociogram-row > div.picture { flex: 0 1 auto; }
section.class { page-break-before: always; break-before: page; }
section.summary-page { break-before: page; break-after: page; break-inside: avoid; }
.summary-row { display: flex; gap: 1em; align-items: flex-start; }
.summary-text { flex: 1 1 40%; font-size: 10pt; } .summary-picture { flex: 0 1 60%; }
svg.summary { width: 100%; height: auto; max-height: 150mm; }
div.cards { font-size: 8.5pt; }
div.card { display: inline-block; box-sizing: border-box; vertical-align: top; width: calc(50% - 0.6em);
  margin: 0 0.4em 0.6em 0; border: 1px solid #94a3b8; padding: 0.3em 0.5em; break-inside: avoid; page-break-inside: avoid; }
div.card h4 { margin: 0.1em 0 0.2em; font-size: 10.5pt; } div.card table { margin: 0.2em 0; width: 100%; }
div.card p { margin: 0.2em 0; }
figure.change { margin: 0.5em 0 1em; break-inside: avoid; page-break-inside: avoid; }
svg.change { max-width: 100%; height: auto; }
section#problems h2, section#problems > p { break-after: avoid; page-break-after: avoid; }
section#problems tr { break-inside: avoid; }
div.wide { overflow-x: auto; }
table.school { font-size: 9.5pt; }
@page { size: A4 landscape; margin: 10mm; }
@media print { body { margin: 0; font-size: 10pt; } figure.sociogram svg { max-height: 160mm; width: auto; }
  div.wide { overflow: visible; } .summary-text { font-size: 9pt; }
  .sociogram-row { flex-wrap: nowrap; } .sociogram-row > div.picture { max-width: 72%; } table { font-size: 9pt; } table.school { font-size: 8pt; } nav { display: none; } a { color: inherit; text-decoration: none; } }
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

// A number as the page shows it: a decimal comma, two places; "—" for none.
QString decimal(double value)
{
    if (std::isnan(value))
        return QStringLiteral("—");
    return QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// "m:ss"; a lower bound as "≥ m:ss".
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

QString numberCell(double v)
{
    return QStringLiteral("<td class=\"n\">%1</td>").arg(decimal(v));
}

QString percentCell(double share)
{
    return std::isnan(share) ? QStringLiteral("<td></td>")
                             : QStringLiteral("<td class=\"n\">%1 %</td>").arg(qRound(100 * share));
}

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
    const QString name = c.pupil(r, noNames);
    return name.isEmpty() ? QStringLiteral("(без фамилии)") : name;
}

// Each class with its sociometry has a picture of all four questions and one of each.
int sociogramCount(const School &school)
{
    int count = 0;
    for (const ClassSummary &c : school.classes)
        count += c.sociometry.hasChoices() ? QuestionCount + 1 : 0;
    return count;
}

class Page
{
public:
    // sociograms: how many the page draws, for the progress line.
    Page(const School &school, const WriteOptions &options, int sociograms)
        : m_school(school)
        , m_options(options)
        , m_sociograms(sociograms)
    {
    }

    // The page in UTF-8.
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
        m_out += QStringLiteral("<p>Файлов результатов: <strong>%1</strong>. Классов: <strong>%2</strong>. Анкет: "
                                "<strong>%3</strong>.")
                     .arg(m_school.files.size())
                     .arg(m_school.classes.size())
                     .arg(m_school.pupils());
        if (!m_school.problems.empty())
            m_out += QStringLiteral(" <a href=\"#problems\">Проблем в файлах: %1</a>.").arg(m_school.problems.size());
        m_out += QStringLiteral("</p>\n<div class=\"wide\"><table class=\"school\">\n<tr><th>Класс</th><th>Анкет</th>");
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
            "записывает.</p>\n");
        subjectsAcrossClasses();
        sociometryOverview();
        changesOverview();
        m_out += QStringLiteral("</section>\n");
    }

    // For the deputy head: each subject class by class, the classes where too few answered marked.
    void subjectsAcrossClasses()
    {
        m_out += QStringLiteral(
            "<h3>Предметы по классам</h3>\n<p class=\"note\">Для каждого предмета — классы рядом. Любимый и "
            "требовательный учитель — доля анкет класса, назвавших учителя этого предмета. Классы, где ответили меньше "
            "двух третей списка, отмечены «*»: их средние говорят о меньшей части класса.%1</p>\n")
                     .arg(hastyNote(m_school.whole));
        for (int i = 0; i < SubjectCount; ++i) {
            m_out
                += QStringLiteral("<details open><summary>%1</summary>\n<div class=\"wide\"><table>\n<tr><th>Класс</th>"
                                  "<th>Анкет</th><th>Средняя оценка</th><th>Интерес (0–9)</th><th>Домашняя работа, "
                                  "мин: среднее</th><th>медиана</th><th>«90 и больше»</th><th>Отвлечение, мин</th>"
                                  "<th>Любимый учитель</th><th>Требовательный учитель</th></tr>\n")
                       .arg(esc(subjectName(i, 11)));
            for (const ClassSummary &c : m_school.classes) {
                const SubjectSummary &s = c.subjects[size_t(i)];
                if (s.notStudied == int(c.records.size()))
                    continue; // the class does not study it
                m_out
                    += QStringLiteral("<tr><td><a href=\"#%1\">%2</a>%3</td>")
                           .arg(anchor(c.id), esc(c.name), c.sociometry.unreliable() ? QStringLiteral(" *") : QString())
                    + countCell(int(c.records.size())) + numberCell(s.meanGrade) + numberCell(s.meanInterest)
                    + numberCell(s.meanHomework) + numberCell(s.medianHomework) + percentCell(s.homeworkTopShare())
                    + numberCell(s.meanDistraction) + percentCell(c.favouriteShare(i))
                    + percentCell(c.demandingShare(i)) + QStringLiteral("</tr>\n");
            }
            m_out += QStringLiteral("</table></div></details>\n");
        }
    }

    // Which classes of the earlier survey are which of this one.
    void changesOverview()
    {
        const Dynamics *d = m_options.dynamics;
        if (!d)
            return;
        m_out += QStringLiteral("<h3>Сравнение с прошлым опросом</h3>\n<p>Прошлый опрос: файлов <strong>%1</strong>, "
                                "анкет <strong>%2</strong>. Класс этого опроса сопоставлен с тем прошлым классом, где "
                                "стоит не меньше половины имён его списка (первые %3 букв, как их хранит анкета; без "
                                "списка — имена в записях), какими бы ни были номер и буква класса.</p>\n")
                     .arg(d->earlierFiles)
                     .arg(d->earlierRecords)
                     .arg(NameWidth);
        if (d->sameFiles)
            m_out += QStringLiteral("<p class=\"caveat\">Для прошлого опроса указаны те же файлы, что и для этого: "
                                    "изменений нет. Проверьте папку после <code>--earlier</code>.</p>\n");
        if (!d->classes.empty()) {
            m_out += QStringLiteral("<table>\n<tr><th>Класс</th><th>Прошлый класс</th><th>Общих имён</th>"
                                    "<th>Примечание</th></tr>\n");
            for (const ClassChange &c : d->classes)
                m_out += QStringLiteral("<tr><td><a href=\"#%1\">%2</a></td><td>%3</td><td class=\"n\">%4 из %5</td>"
                                        "<td>%6</td></tr>\n")
                             .arg(anchor(c.now->id), esc(c.now->name), esc(c.then->name))
                             .arg(c.shared)
                             .arg(c.names)
                             .arg(esc(c.notes.join(QStringLiteral("; "))));
            m_out += QStringLiteral("</table>\n");
        }
        if (!d->unmatchedNow.isEmpty())
            m_out += QStringLiteral("<p>Нет пары в прошлом опросе: %1.</p>\n")
                         .arg(esc(d->unmatchedNow.join(QStringLiteral(", "))));
        if (!d->unmatchedThen.isEmpty())
            m_out += QStringLiteral("<p>Прошлые классы без пары в этом опросе: %1.</p>\n")
                         .arg(esc(d->unmatchedThen.join(QStringLiteral(", "))));
        const std::vector<Problem> &problems = d->earlier->problems;
        if (problems.empty())
            return;
        // The first of the earlier survey's problems; a report of that survey lists them all.
        constexpr size_t Shown = 20;
        m_out += QStringLiteral("<p>Проблемы прошлого опроса: %1%2.</p>\n<table>\n<tr><th>Файл</th><th>Строка</th>"
                                "<th>Причина</th></tr>\n")
                     .arg(problems.size())
                     .arg(problems.size() > Shown ? QStringLiteral(", первые %1 — ниже, остальные — в отчёте, "
                                                                   "построенном по прошлому опросу отдельно")
                                                        .arg(Shown)
                                                  : QString());
        for (size_t i = 0; i < std::min(problems.size(), Shown); ++i) {
            const Problem &p = problems[i];
            m_out += QStringLiteral("<tr><td>%1</td><td class=\"n\">%2</td><td>%3</td></tr>\n")
                         .arg(esc(p.file), p.line > 0 ? QString::number(p.line) : QStringLiteral("весь файл"),
                             esc(m_options.noNames ? causeWithoutExcerpts(p.cause) : p.cause));
        }
        m_out += QStringLiteral("</table>\n");
    }

    // A class beside its earlier self: its figures, its pupils' places, its subjects, and pictures.
    void changes(const ClassSummary &c)
    {
        const Dynamics *d = m_options.dynamics;
        if (!d)
            return;
        const auto found = std::find_if(
            d->classes.begin(), d->classes.end(), [&](const ClassChange &change) { return change.now == &c; });
        m_out += QStringLiteral("<h3>Изменения с прошлого опроса</h3>\n");
        if (found == d->classes.end()) {
            m_out += QStringLiteral("<p>В прошлом опросе нет класса, где стояла бы хотя бы половина имён этого "
                                    "класса.</p>\n");
            return;
        }
        const ClassChange &ch = *found;
        m_out += QStringLiteral("<p>Прошлый класс: <strong>%1</strong> (общих имён %2 из %3).%4</p>\n")
                     .arg(esc(ch.then->name))
                     .arg(ch.shared)
                     .arg(ch.names)
                     .arg(ch.notes.isEmpty() ? QString() : QStringLiteral(" ") + esc(sentence(ch.notes)));
        changeList(ch);
        m_out += QStringLiteral("<table class=\"changes\">\n<tr><th>Показатель</th><th>Раньше</th><th>Сейчас</th>"
                                "<th>Разница</th></tr>\n");
        // Counts stay whole; means and shares get two places.
        auto cell = [](double v) { return !std::isnan(v) && v == std::floor(v) ? countCell(int(v)) : numberCell(v); };
        for (const FigureChange &f : ch.figures)
            m_out += QStringLiteral("<tr><td>%1</td>%2%3%4</tr>\n")
                         .arg(esc(f.name), cell(f.then), cell(f.now), cell(f.difference()));
        m_out += QStringLiteral("</table>\n");
        if (ch.pupilsCompared)
            changedPupils(ch);
        m_out += QStringLiteral("<figure class=\"change\">\n") + subjectsChart(ch) + QStringLiteral("</figure>\n");
        if (ch.statusesCompared)
            m_out += QStringLiteral("<figure class=\"change\">\n") + choicesChart(ch, m_options.noNames)
                + QStringLiteral("</figure>\n");
    }

    // «Изменения»: who became isolated, left isolation, joined or left a group; the stars.
    void changeList(const ClassChange &ch)
    {
        if (!ch.statusesCompared) {
            m_out += QStringLiteral("<p class=\"caveat\">Изменения учеников не определены: %1.</p>\n")
                         .arg(esc(ch.withheldWhy));
            return;
        }
        auto names = [&](const std::vector<size_t> &who) {
            QStringList out;
            for (size_t k : who)
                out << changeName(ch.pupils[k]);
            return out.isEmpty() ? QStringLiteral("никто") : out.join(QStringLiteral(", "));
        };
        std::vector<size_t> newcomers, leavers;
        for (size_t k = 0; k < ch.pupils.size(); ++k) {
            if (ch.pupils[k].presence == PupilChange::Presence::New)
                newcomers.push_back(k);
            if (ch.pupils[k].presence == PupilChange::Presence::Left)
                leavers.push_back(k);
        }
        m_out += QStringLiteral("<h4>Изменения</h4>\n<ul class=\"changes\">\n");
        const std::pair<const char *, const std::vector<size_t> *> lines[] = {
            { "Стали изолированными", &ch.becameIsolated },
            { "Вышли из изоляции", &ch.leftIsolation },
            { "Вошли в группу друзей", &ch.joinedGroup },
            { "Вышли из группы друзей", &ch.leftGroup },
            { "Звёзды раньше", &ch.starsThen },
            { "Звёзды сейчас", &ch.starsNow },
            { "Новые ученики", &newcomers },
            { "Выбыли", &leavers },
        };
        for (const auto &[title, who] : lines)
            m_out += QStringLiteral("<li><strong>%1:</strong> %2</li>\n").arg(QString::fromUtf8(title), names(*who));
        m_out += QStringLiteral("</ul>\n");
    }

    // Notes as one sentence: "Объединён: …; сопоставлен по фамилиям …."
    static QString sentence(const QStringList &notes)
    {
        QString text = notes.join(QStringLiteral("; "));
        if (!text.isEmpty())
            text[0] = text[0].toUpper();
        return text + QLatin1Char('.');
    }

    // A pupil of the change tables: "3. Васильев Глеб" or "№ 3".
    QString changeName(const PupilChange &p) const
    {
        return m_options.noNames ? QStringLiteral("№ %1").arg(p.number)
                                 : QStringLiteral("%1. %2").arg(p.number).arg(esc(p.fullName));
    }

    void changedPupils(const ClassChange &ch)
    {
        m_out += QStringLiteral("<table class=\"pupils\">\n<tr><th>Ученик</th><th>Получено раньше</th><th>Получено "
                                "сейчас</th>");
        for (int q = 0; q < QuestionCount; ++q)
            m_out += QStringLiteral("<th>%1: раньше → сейчас</th>").arg(questionShortTitle(q));
        m_out += QStringLiteral("<th>Статус раньше</th><th>Статус сейчас</th><th>Изменение</th></tr>\n");
        for (const PupilChange &p : ch.pupils) {
            m_out += QStringLiteral("<tr><td>%1</td>%2%3")
                         .arg(changeName(p), p.thenKnown ? countCell(p.totalThen) : QStringLiteral("<td></td>"),
                             p.nowKnown ? countCell(p.totalNow) : QStringLiteral("<td></td>"));
            for (int q = 0; q < QuestionCount; ++q) {
                const QString then = p.thenKnown ? QString::number(p.receivedThen[size_t(q)]) : QStringLiteral("—");
                const QString now = p.nowKnown ? QString::number(p.receivedNow[size_t(q)]) : QStringLiteral("—");
                m_out += QStringLiteral("<td class=\"n\">%1 → %2</td>").arg(then, now);
            }
            m_out += QStringLiteral("<td>%1</td><td>%2</td><td>%3</td></tr>\n")
                         .arg(statusText(p, true), statusText(p, false), esc(p.change));
        }
        m_out += QStringLiteral("</table>\n<p class=\"note\">Получено — выборов по всем четырём вопросам и по каждому. "
                                "Номера — по списку этого опроса; выбывшие — после последнего.</p>\n");
    }

    // How many hasty records the means leave out.
    static QString hastyNote(const ClassSummary &c)
    {
        if (!c.hastyLeftOut)
            return {};
        return QStringLiteral(" Средние не учитывают торопливые записи (быстрее %1 минут): их %2; в листе «Записи» "
                              "они отмечены в столбце «Торопливо».")
            .arg(HastySeconds / 60)
            .arg(c.hastyLeftOut);
    }

    void sociometryOverview()
    {
        m_out += QStringLiteral("<h3>Социометрия по классам</h3>\n<div class=\"wide\"><table class=\"school\">\n<tr>"
                                "<th>Класс</th><th>В списке (N)</th><th>Ответили</th><th>Доля</th>");
        for (int q = 0; q < QuestionCount; ++q)
            m_out += QStringLiteral("<th>Взаимных пар: %1</th>").arg(questionShortTitle(q));
        for (int q = 0; q < QuestionCount; ++q)
            m_out += QStringLiteral("<th>Cg: %1</th>").arg(questionShortTitle(q));
        m_out += QStringLiteral("<th>КБВ</th>");
        for (int g = 0; g < StatusGroupCount; ++g)
            m_out += QStringLiteral("<th>%1</th>").arg(statusGroupTitle(StatusGroup(g)));
        m_out += QStringLiteral("</tr>\n");
        for (const ClassSummary &c : m_school.classes)
            sociometryOverviewRow(c);
        m_out
            += QStringLiteral("</table></div>\n<p class=\"note\">Cg — сплочённость: взаимные пары / (N(N−1)/2); КБВ "
                              "— (звёзды + предпочитаемые) / N; группы — по всем четырём вопросам. Красным — %1.</p>\n")
                   .arg(sociometryNote(SociometryNote::Kind::FewAnswered).text());
    }

    void sociometryOverviewRow(const ClassSummary &c)
    {
        const ClassSociometry &s = c.sociometry;
        m_out += QStringLiteral("<tr><td><a href=\"#%1\">%2</a></td>").arg(anchor(c.id), esc(c.name));
        if (!s.hasList() && !s.hasChoices()) {
            m_out += QStringLiteral("<td colspan=\"%1\">%2</td></tr>\n")
                         .arg(3 + 2 * QuestionCount + 1 + StatusGroupCount)
                         .arg(sociometryNote(s).cause);
            return;
        }
        const QString empty = QStringLiteral("<td></td>");
        if (s.hasList())
            m_out += countCell(s.listed) + countCell(s.answered)
                + QStringLiteral("<td class=\"n%1\">%2 %</td>")
                      .arg(s.unreliable() ? QStringLiteral(" low") : QString())
                      .arg(qRound(100 * s.answeredShare()));
        else
            m_out += QStringLiteral("<td class=\"low\">нет списка</td>") + countCell(s.answered) + empty;
        const bool ready = s.hasChoices();
        const bool statuses = ready && !s.statusesWithheld();
        for (const QuestionFigures &f : s.questions)
            m_out += ready ? countCell(f.mutualPairs) : empty;
        for (const QuestionFigures &f : s.questions)
            m_out += ready ? numberCell(f.cohesion) : empty;
        m_out += statuses ? numberCell(s.wellBeing) : empty;
        for (int n : s.groupsTotal)
            m_out += statuses ? countCell(n) : empty;
        m_out += QStringLiteral("</tr>\n");
    }

    void classSection(const ClassSummary &c)
    {
        m_out += QStringLiteral("<section class=\"class\" id=\"%1\">\n<h2>Класс %2</h2>\n")
                     .arg(anchor(c.id), esc(c.name));
        answeredLine(c);
        m_out += QStringLiteral("<p>Анкет: <strong>%1</strong>. Файлов: %2. Медиана времени теста: %3.</p>\n")
                     .arg(c.records.size())
                     .arg(c.files)
                     .arg(esc(duration(c.medianTotal)));
        subjects(c);
        extras(c);
        hasty(c);
        sociometry(c);
        changes(c);
        if (c.sociometry.hasChoices()) {
            summaryPage(c);
            cards(c);
        }
        m_out += QStringLiteral("</section>\n");
        flush();
    }

    // Each subject's grades, minutes, interest and teachers.
    void subjects(const ClassSummary &c)
    {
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
                         .arg(esc(QString::fromUtf8(ExtraNames[size_t(i)])), numberCell(c.extraInterest[size_t(i)]));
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

    QString pupilLabel(const ClassSummary &c, const SociometricPupil &p) const
    {
        return m_options.noNames ? QStringLiteral("№ %1").arg(p.number)
                                 : QStringLiteral("%1. %2").arg(p.number).arg(esc(c.display(p, false)));
    }

    // Who answered, and how far the class's sociometry can be trusted.
    void answeredLine(const ClassSummary &c)
    {
        const ClassSociometry &s = c.sociometry;
        switch (s.state) {
        case ClassSociometry::State::NoList:
            m_out
                += QStringLiteral("<p class=\"caveat\">Социометрии нет: список класса %1 не найден ни рядом с файлами "
                                  "результатов, ни в папках, указанных ключом <code>--lists</code>, поэтому "
                                  "неизвестно, сколько в классе учеников и кто не отвечал.</p>\n")
                       .arg(esc(c.name));
            return;
        case ClassSociometry::State::ListUnreadable:
            m_out += QStringLiteral("<p class=\"caveat\">Социометрии нет: список класса «%1» не удалось прочитать "
                                    "(причина — в разделе «Проблемы»).</p>\n")
                         .arg(esc(s.listPath));
            return;
        case ClassSociometry::State::FromRecords:
            m_out += QStringLiteral(
                "<p class=\"caveat\"><strong>Список класса %1 не найден, и социометрия построена по фамилиям в "
                "записях: данные неполны.</strong> Без списка неизвестно, сколько в классе учеников, кто не отвечал "
                "и каковы полные имена (показаны первые %2 букв, как их хранит анкета), поэтому статусы, КБВ и "
                "индекс изолированности не определены. Положите список рядом с файлами результатов или укажите его "
                "папку ключом <code>--lists</code> и постройте отчёт заново.</p>\n<p class=\"answered\">Ответили "
                "<strong>%3</strong>.</p>\n")
                         .arg(esc(c.name))
                         .arg(NameWidth)
                         .arg(s.answered);
            return;
        case ClassSociometry::State::NoAnswers:
        case ClassSociometry::State::Ready:
            break;
        }
        m_out += QStringLiteral("<p class=\"answered\">Ответили <strong>%1 из %2</strong> (%3 %) по списку «%4».")
                     .arg(s.answered)
                     .arg(s.listed)
                     .arg(qRound(100 * s.answeredShare()))
                     .arg(esc(QFileInfo(s.listPath).fileName()));
        if (s.othersAnswered)
            m_out += QStringLiteral(" Ещё анкет под фамилиями не из списка: %1.").arg(s.othersAnswered);
        m_out += QStringLiteral("</p>\n");
        if (s.unreliable())
            m_out
                += QStringLiteral("<p class=\"caveat\"><strong>Ответили меньше двух третей класса: данные "
                                  "неполны, статусы не определены.</strong> Выборы тех, кто не отвечал, неизвестны, и "
                                  "ученик, которого никто из ответивших не выбрал, мог быть выбран ими, поэтому ни "
                                  "статусов, ни КБВ, ни индекса изолированности здесь нет; полученные выборы, "
                                  "социоматрица и социограммы показаны как есть. Повторите анкету с "
                                  "отсутствовавшими.</p>\n");
        if (s.state == ClassSociometry::State::NoAnswers)
            m_out += QStringLiteral("<p class=\"caveat\">Социометрии нет: никто из ответивших не выбрал ни одного "
                                    "одноклассника.</p>\n");
    }

    void sociometry(const ClassSummary &c)
    {
        const ClassSociometry &s = c.sociometry;
        if (!s.hasChoices())
            return;
        classFigures(s);
        readings(s);
        sexes(s);
        pupilFigures(s);
        groups(c);
        attention(c);
        sociomatrix(c);
        for (int q = -1; q < QuestionCount; ++q)
            figure(c, q);
    }

    // Each question's choices, mutual pairs, indices and groups, and what they mean.
    void classFigures(const ClassSociometry &s)
    {
        m_out
            += QStringLiteral("<h3>Социометрия: показатели класса</h3>\n<table class=\"figures\">\n<tr><th>Вопрос</th>"
                              "<th>Выборов</th><th>Взаимных пар (П)</th><th>Взаимность Кв = 2П / выборов</th>"
                              "<th>Сплочённость Cg = П / (N(N−1)/2)</th>");
        for (int g = 0; g < StatusGroupCount; ++g)
            m_out += QStringLiteral("<th>%1</th>").arg(statusGroupTitle(StatusGroup(g)));
        m_out += QStringLiteral("</tr>\n");
        const bool statuses = !s.statusesWithheld();
        auto groupCell = [statuses](int n) { return statuses ? countCell(n) : QStringLiteral("<td></td>"); };
        for (int q = 0; q < QuestionCount; ++q) {
            const QuestionFigures &f = s.questions[size_t(q)];
            m_out += QStringLiteral("<tr><td>%1</td>").arg(esc(questionTitle(q))) + countCell(f.choices)
                + countCell(f.mutualPairs) + numberCell(f.reciprocity) + numberCell(f.cohesion);
            for (int n : f.groups)
                m_out += groupCell(n);
            m_out += QStringLiteral("</tr>\n");
        }
        m_out += QStringLiteral("<tr><th>Все четыре</th><td></td><td></td><td></td><td></td>");
        for (int n : s.groupsTotal)
            m_out += groupCell(n);
        m_out += QStringLiteral("</tr>\n</table>\n");
        if (statuses)
            m_out += QStringLiteral("<p>Коэффициент благополучия взаимоотношений <strong>КБВ = (звёзды + "
                                    "предпочитаемые) / N = %1</strong>; индекс изолированности = изолированные / N = "
                                    "<strong>%2</strong>; N = %3 — учеников в списке.</p>\n")
                         .arg(decimal(s.wellBeing), decimal(s.isolation))
                         .arg(s.listed);
        else
            m_out += QStringLiteral("<p class=\"caveat\">Статусные группы, КБВ и индекс изолированности не "
                                    "определены: %1.</p>\n")
                         .arg(esc(sociometryNote(s).cause));
        m_out += QStringLiteral(
            "<p class=\"note\">Все четыре вопроса — положительные выборы (до трёх одноклассников). Индекс "
            "статуса ученика = полученные выборы / (N − 1) в одном вопросе и полученные выборы / (4 (N − 1)) "
            "по всем четырём. Статусные группы — по числу полученных выборов, в сравнении со средним (%1 "
            "выбора на ученика в вопросе): звёзды — вдвое больше среднего и выше (от %2 в вопросе, от %3 по "
            "всем четырём), предпочитаемые — от среднего (от %1 / %4), принятые — хотя бы один выбор, "
            "изолированные — ни одного. Выбор себя не засчитан.</p>\n")
                     .arg(PicksPerQuestion)
                     .arg(2 * PicksPerQuestion)
                     .arg(2 * PicksPerQuestion * QuestionCount)
                     .arg(PicksPerQuestion * QuestionCount);
    }

    // Each figure with the sentence that reads it, and what each question measures.
    void readings(const ClassSociometry &s)
    {
        m_out += QStringLiteral("<ul class=\"readings\">\n");
        for (const QString &line : classReadings(s))
            m_out += QStringLiteral("<li>%1</li>\n").arg(esc(line));
        m_out += QStringLiteral("</ul>\n<p class=\"note\">Что измеряет вопрос: ");
        QStringList meanings;
        for (int q = 0; q < QuestionCount; ++q)
            meanings << QStringLiteral("«%1» — %2").arg(esc(questionTitle(q)), esc(questionMeaning(q)));
        m_out += meanings.join(QStringLiteral("; ")) + QStringLiteral(".</p>\n");
    }

    // The pupils to look at, with the reasons.
    void attention(const ClassSummary &c)
    {
        const ClassSociometry &s = c.sociometry;
        m_out += QStringLiteral("<h3>Требуют внимания</h3>\n");
        if (s.statusesWithheld()) {
            m_out += QStringLiteral("<p>Список не составлен: %1.</p>\n").arg(esc(sociometryNote(s).text()));
            return;
        }
        const std::vector<Attention> who = needAttention(s);
        if (who.empty()) {
            m_out += QStringLiteral("<p>Никого: каждого кто-то выбрал, и у каждого ответившего есть взаимный "
                                    "выбор%1.</p>\n")
                         .arg(std::any_of(s.pupils.begin(), s.pupils.end(),
                                  [](const SociometricPupil &p) { return p.indistinct(); })
                                 ? QStringLiteral(" (кроме учеников, которых записи не различают)")
                                 : QString());
            return;
        }
        m_out += QStringLiteral("<ul class=\"attention\">\n");
        for (const Attention &a : who)
            m_out += QStringLiteral("<li><strong>%1</strong>: %2</li>\n")
                         .arg(attentionLabel(c, a.pupil), esc(a.reasons.join(QStringLiteral("; "))));
        m_out += QStringLiteral("</ul>\n");
    }

    // A pupil who needs attention; twins by their numbers together.
    QString attentionLabel(const ClassSummary &c, size_t pupil) const
    {
        const ClassSociometry &s = c.sociometry;
        if (s.pupils[pupil].indistinct())
            return QStringLiteral("№ %1 (не различить)").arg(numbersOf(s, pupil));
        return pupilLabel(c, s.pupils[pupil]);
    }

    // One landscape sheet for the class teacher: the figures read, the picture of all four
    // questions, the groups and who needs attention.
    void summaryPage(const ClassSummary &c)
    {
        const ClassSociometry &s = c.sociometry;
        m_out += QStringLiteral("<section class=\"summary-page\">\n<h3>Класс %1: сводка для классного "
                                "руководителя</h3>\n<div class=\"summary-row\">\n<div class=\"summary-text\">\n<ul>\n")
                     .arg(esc(c.name));
        for (const QString &line : classReadings(s))
            m_out += QStringLiteral("<li>%1</li>\n").arg(esc(line));
        m_out += QStringLiteral("</ul>\n<p><strong>Группы друзей:</strong> ");
        QStringList groups;
        int number = 0;
        for (const std::vector<size_t> &members : groupsAndPairs(s))
            groups << QStringLiteral("%1 %2").arg(
                members.size() > 2 ? QStringLiteral("Г%1").arg(++number) : QStringLiteral("пара"),
                memberNumbers(s, members));
        m_out += groups.isEmpty() ? QStringLiteral("нет") : esc(groups.join(QStringLiteral("; ")));
        m_out += QStringLiteral("</p>\n<p><strong>Требуют внимания:</strong> ");
        QStringList who;
        for (const Attention &a : needAttention(s))
            who << attentionLabel(c, a.pupil) + QStringLiteral(" — ") + esc(a.reasons.join(QStringLiteral("; ")));
        m_out += s.statusesWithheld() ? QStringLiteral("не определено: данные неполны")
            : who.isEmpty()           ? QStringLiteral("никто")
                                      : who.join(QStringLiteral("; "));
        m_out += QStringLiteral("</p>\n</div>\n<div class=\"summary-picture\">");
        // The picture once more, under a class of its own: the page counts its sociograms by theirs.
        static const QRegularExpression ids(QStringLiteral("(id=\"|url\\(#)sg"));
        m_out += targetSociogram(s, -1, c.name, m_options.noNames)
                     .replace(QStringLiteral("<svg class=\"target\""), QStringLiteral("<svg class=\"summary\""))
                     .replace(ids, QStringLiteral("\\1ss"));
        m_out += QStringLiteral("</div>\n</div>\n</section>\n");
    }

    // A card per pupil, for a talk with the pupil or a parent: whom the pupil chose and who chose
    // the pupil in each question, the statuses and the group of friends.
    void cards(const ClassSummary &c)
    {
        const ClassSociometry &s = c.sociometry;
        m_out += QStringLiteral("<h3>Карточки учеников</h3>\n<p class=\"note\">↔ — взаимный выбор. Карточка "
                                "печатается целиком, по несколько на лист.</p>\n<div class=\"cards\">\n");
        for (size_t i = 0; i < s.pupils.size(); ++i) {
            const SociometricPupil &p = s.pupils[i];
            const PupilTexts t = pupilTexts(s, i);
            m_out += QStringLiteral("<div class=\"card\">\n<h4>%1, %2</h4>\n<p>%3: %4. Статус по всем вопросам: "
                                    "%5.</p>\n<table>\n<tr><th>Вопрос</th><th>%6</th><th>%7</th><th>Статус</th></tr>\n")
                         .arg(esc(c.name), pupilLabel(c, p), bySex(p, "Ответил", "Ответила", "Ответил(а)"), t.answered,
                             t.status, bySex(p, "Выбрал", "Выбрала", "Выбрал(а)"),
                             bySex(p, "Выбрали его", "Выбрали её", "Выбрали его (её)"));
            for (int q = 0; q < QuestionCount; ++q) {
                const quint8 mask = questionMask(q);
                QStringList chose, chosenBy;
                for (size_t j = 0; j < s.pupils.size(); ++j) {
                    if (j == i)
                        continue;
                    // Whether a choice with twins is returned cannot be told.
                    const bool told = !s.pupils[j].indistinct() && t.figures;
                    const QString mark = told && s.mutual(i, j, mask) ? QStringLiteral(" ↔") : QString();
                    if (s.chose(i, j, mask) && t.figures)
                        chose << cardName(s, j) + mark;
                    if (s.chose(j, i, mask) && t.figures)
                        chosenBy << cardName(s, j) + mark;
                }
                chose.removeDuplicates();
                chosenBy.removeDuplicates();
                const QString status = !t.figures || s.statusesWithheld() ? t.status : statusGroupName(groupIn(p, q));
                const QString unknown = QStringLiteral("не различить");
                m_out += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>\n")
                             .arg(esc(questionTitle(q)), t.figures ? esc(chose.join(QStringLiteral(", "))) : unknown,
                                 t.figures ? esc(chosenBy.join(QStringLiteral(", "))) : unknown, status);
            }
            const QString friends = friendsOf(s, i);
            m_out += QStringLiteral("</table>\n<p class=\"card-end\">Группа друзей: %1.</p>\n</div>\n")
                         .arg(friends.isEmpty() ? QStringLiteral("нет") : esc(friends));
        }
        m_out += QStringLiteral("</div>\n");
    }

    // A classmate on a card: "3. Васильев Г." or "№ 3"; twins "№ 5, 6 (не различить)".
    QString cardName(const ClassSociometry &s, size_t j) const
    {
        const SociometricPupil &p = s.pupils[j];
        if (p.indistinct())
            return QStringLiteral("№ %1 (не различить)").arg(numbersOf(s, j));
        return m_options.noNames ? QStringLiteral("№ %1").arg(p.number)
                                 : QStringLiteral("%1. %2").arg(p.number).arg(shortName(p.fullName));
    }

    // Each pupil's choices received, made and mutual, his status index and group.
    void pupilFigures(const ClassSociometry &s)
    {
        m_out += QStringLiteral("<h3>Социометрия: ученики</h3>\n<table class=\"pupils\">\n<thead><tr><th>№</th>");
        if (!m_options.noNames)
            m_out += QStringLiteral("<th>Ученик</th>");
        m_out += QStringLiteral("<th>Пол</th><th>Ответил(а)</th>");
        for (int q = 0; q < QuestionCount; ++q)
            m_out += QStringLiteral("<th>Получено: %1</th>").arg(questionShortTitle(q));
        m_out += QStringLiteral("<th>Получено всего</th><th>Сделано выборов</th><th title=\"пара, выбравшая друг друга "
                                "в нескольких вопросах, считается в каждом\">Взаимных (по вопросам)</th><th>Индекс "
                                "статуса</th><th>Статус</th></tr></thead>\n");
        bool bracketed = false;
        for (size_t i = 0; i < s.pupils.size(); ++i) {
            const SociometricPupil &p = s.pupils[i];
            const PupilTexts t = pupilTexts(s, i);
            const bool shaded = t.figures && !s.statusesWithheld();
            bracketed = bracketed || (!p.onList && s.hasList());
            m_out += (shaded ? QStringLiteral("<tr class=\"g%1\">").arg(int(p.groupTotal)) : QStringLiteral("<tr>"))
                + (p.onList || !s.hasList() ? countCell(p.number)
                                            : QStringLiteral("<td class=\"n\">(%1)</td>").arg(p.number));
            if (!m_options.noNames)
                m_out += QStringLiteral("<td>%1</td>").arg(esc(p.fullName));
            m_out += QStringLiteral("<td>%1</td><td>%2</td>").arg(t.sex, t.answered);
            if (t.figures) {
                for (int r : p.received)
                    m_out += countCell(r);
                m_out += countCell(p.receivedTotal) + countCell(p.madeTotal) + countCell(p.mutualTotal)
                    + numberCell(p.statusTotal);
            } else {
                m_out += QStringLiteral("<td></td>").repeated(QuestionCount + 4);
            }
            m_out += QStringLiteral("<td>%1</td></tr>\n").arg(t.status);
        }
        m_out += QStringLiteral("</table>\n");
        if (bracketed)
            m_out += QStringLiteral("<p class=\"note\">Номер в скобках — ученик не из списка класса (см. "
                                    "«Проблемы»).</p>\n");
        if (std::any_of(s.pupils.begin(), s.pupils.end(), [](const SociometricPupil &p) { return p.indistinct(); }))
            m_out += QStringLiteral("<p class=\"note\">«Не различить» — имена этих учеников в списке совпадают в "
                                    "первых %1 буквах, а анкета хранит только их, поэтому ни их ответы, ни выборы, "
                                    "которые они получили, не различить; как исправить список — в разделе "
                                    "«Проблемы».</p>\n")
                         .arg(NameWidth);
    }

    // The groups of friends and the pairs, by number and name.
    void groups(const ClassSummary &c)
    {
        const ClassSociometry &s = c.sociometry;
        m_out += QStringLiteral("<h3>Группы друзей</h3>\n<p class=\"note\">Двое связаны, если выбрали друг друга в "
                                "одном и том же вопросе (в любом из четырёх). Группа — не меньше трёх учеников, каждые "
                                "двое из которых связаны; пара — связанные двое, не входящие вместе ни в одну "
                                "группу.</p>\n");
        if (s.groups.empty() && s.pairs.empty()) {
            m_out += QStringLiteral("<p>Ни одной пары, выбравшей друг друга: групп и пар нет.</p>\n");
            return;
        }
        m_out += QStringLiteral("<table class=\"groups\">\n<tr><th></th><th>Размер</th><th>Участники</th>%1</tr>\n")
                     .arg(m_options.noNames ? QString() : QStringLiteral("<th>Имена</th>"));
        int number = 0;
        for (const std::vector<size_t> &members : groupsAndPairs(s)) {
            ++number;
            m_out += QStringLiteral("<tr><th>%1</th>%2<td>%3</td>")
                         .arg(members.size() > 2 ? QStringLiteral("Группа %1").arg(number) : QStringLiteral("Пара"))
                         .arg(countCell(int(members.size())), memberNumbers(s, members));
            if (!m_options.noNames)
                m_out += QStringLiteral("<td>%1</td>").arg(esc(memberNames(s, members)));
            m_out += QStringLiteral("</tr>\n");
        }
        m_out += QStringLiteral("</table>\n");
    }

    // Boys and girls: who answered, the choices given to the other sex, and the pairs across.
    void sexes(const ClassSociometry &s)
    {
        m_out += QStringLiteral("<p>Ответили мальчиков: <strong>%1</strong>, девочек: <strong>%2</strong>. ")
                     .arg(s.boys)
                     .arg(s.girls);
        const double all = s.otherSexShare(-1);
        if (std::isnan(all)) {
            m_out += QStringLiteral("Доля выборов другого пола неизвестна: никто из ответивших не выбрал ответившего "
                                    "(пол известен только у ответивших).</p>\n");
            return;
        }
        QStringList byQuestion;
        for (int q = 0; q < QuestionCount; ++q) {
            const double share = s.otherSexShare(q);
            byQuestion << QStringLiteral("%1 — %2").arg(questionTitle(q).toLower(),
                std::isnan(share) ? QStringLiteral("нет выборов") : QStringLiteral("%1 %").arg(qRound(100 * share)));
        }
        m_out += QStringLiteral("Выборы другого пола: <strong>%1 %</strong> (%2). Взаимных пар мальчик — девочка: "
                                "<strong>%3</strong>.")
                     .arg(qRound(100 * all))
                     .arg(byQuestion.join(QStringLiteral(", ")))
                     .arg(s.mixedPairs);
        if (s.splitBySex())
            m_out += QStringLiteral(" <strong>Класс делится на мальчиков и девочек:</strong> другому полу отдано "
                                    "меньше %1 % выборов.")
                         .arg(qRound(100 * ClassSociometry::SplitShare));
        m_out += QStringLiteral("</p>\n<p class=\"note\">Считаются выборы между ответившими: пол того, кто не "
                                "отвечал, неизвестен.</p>\n");
    }

    // Who chose whom in which questions, the mutual choices marked.
    void sociomatrix(const ClassSummary &c)
    {
        const ClassSociometry &s = c.sociometry;
        const MatrixLegend legend = matrixLegend();
        QString axes = legend.axes;
        axes[0] = axes[0].toUpper();
        m_out += QStringLiteral("<h3>Социоматрица%4</h3>\n<p class=\"note\">%1; %2: %3.</p>\n"
                                "<div class=\"wide\"><table class=\"matrix\">\n<tr><th></th>")
                     .arg(axes, legend.cells, legend.questions,
                         s.statusesWithheld() ? QStringLiteral(" (данные неполны)") : QString());
        for (size_t j : s.order)
            m_out += QStringLiteral("<th>%1</th>").arg(s.pupils[j].number);
        m_out += QStringLiteral("</tr>\n");
        for (size_t i : s.order) {
            m_out += QStringLiteral("<tr><th>%1%2</th>")
                         .arg(pupilLabel(c, s.pupils[i]),
                             s.pupils[i].indistinct() ? QStringLiteral(" (не различить)") : QString());
            for (size_t j : s.order)
                m_out += matrixCellHtml(matrixCell(s, i, j));
            m_out += QStringLiteral("</tr>\n");
        }
        m_out += QStringLiteral("<tr><th>%1</th>").arg(legend.received);
        for (size_t j : s.order)
            m_out += pupilTexts(s, j).figures ? countCell(s.pupils[j].receivedTotal) : QStringLiteral("<td></td>");
        m_out += QStringLiteral("</tr>\n</table></div>\n<p class=\"note\">Выделены взаимные выборы. Ученики одной "
                                "группы друзей стоят рядом: сначала группы, затем пары, затем остальные.</p>\n");
    }

    static QString matrixCellHtml(const MatrixCell &cell)
    {
        if (cell.self)
            return QStringLiteral("<td class=\"self\"></td>");
        if (cell.questions.isEmpty())
            return QStringLiteral("<td></td>");
        return QStringLiteral("<td%1>%2</td>")
            .arg(cell.mutual ? QStringLiteral(" class=\"mutual\"") : QString(), cell.questions);
    }

    // A target sociogram with, beside it, who is in each band and the mutual pairs, by number.
    void figure(const ClassSummary &c, int question)
    {
        const ClassSociometry &s = c.sociometry;
        const QString heading = question < 0
            ? QStringLiteral("Социограмма класса %1: все четыре вопроса").arg(esc(c.name))
            : QStringLiteral("Социограмма класса %1: %2").arg(esc(c.name), esc(questionTitle(question).toLower()));
        m_out
            += QStringLiteral("<figure class=\"sociogram\">\n<figcaption><h3>%1%2</h3></figcaption>\n"
                              "<div class=\"sociogram-row\">\n<div class=\"picture\">")
                   .arg(heading, s.statusesWithheld() ? QStringLiteral(" (данные неполны, без статусов)") : QString());
        m_out += targetSociogram(s, question, c.name, m_options.noNames);
        ++m_drawn;
        if (m_options.progress)
            m_options.progress(m_drawn, m_sociograms);
        m_out += QStringLiteral("</div>\n");
        sociogramAside(s, question);
        m_out += QStringLiteral("</div>\n</figure>\n");
    }

    // Who is in each band of a sociogram and the mutual pairs, by number.
    void sociogramAside(const ClassSociometry &s, int question)
    {
        m_out += QStringLiteral("<div class=\"aside\">\n<table>\n");
        for (int g = 0; g < StatusGroupCount && !s.statusesWithheld(); ++g) {
            QStringList who;
            for (size_t i = 0; i < s.pupils.size(); ++i) {
                if (int(groupIn(s.pupils[i], question)) == g && !s.pupils[i].indistinct())
                    who << QString::number(s.pupils[i].number);
            }
            m_out += QStringLiteral("<tr><th>%1</th><td>%2</td></tr>\n")
                         .arg(statusGroupTitle(StatusGroup(g)),
                             who.isEmpty() ? QStringLiteral("—") : who.join(QStringLiteral(", ")));
        }
        const quint8 mask = questionMask(question);
        QStringList pairs;
        for (size_t i = 0; i < s.pupils.size(); ++i) {
            for (size_t j = i + 1; j < s.pupils.size(); ++j) {
                if (s.mutual(i, j, mask) && !s.pupils[i].indistinct() && !s.pupils[j].indistinct())
                    pairs << QStringLiteral("%1–%2").arg(s.pupils[i].number).arg(s.pupils[j].number);
            }
        }
        m_out += QStringLiteral("<tr><th>Взаимные выборы</th><td>%1</td></tr>\n</table>\n<p class=\"note\">Номера — по "
                                "списку класса, как в таблице учеников.</p>\n</div>\n")
                     .arg(pairs.isEmpty() ? QStringLiteral("нет") : pairs.join(QStringLiteral(", ")));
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

    const School &m_school;
    const WriteOptions &m_options;
    const int m_sociograms;
    QString m_out; // not yet in m_bytes
    QByteArray m_bytes;
    int m_drawn = 0;
};

} // namespace

QString writeHtml(const School &school, QIODevice &out, const WriteOptions &options)
{
    const QByteArray html = Page(school, options, sociogramCount(school)).build();
    return out.write(html) == html.size() ? QString() : out.errorString();
}

} // namespace Report
