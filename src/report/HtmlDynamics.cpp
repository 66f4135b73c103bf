// This survey beside an earlier one, when one is given: which classes are which; each class's changes.
#include "DynamicsCharts.h"
#include "HtmlPage.h"
#include "HtmlText.h"

#include "report/Sociometry.h"

#include <cmath>

namespace Report
{

namespace
{

// Adds the comparison with an earlier survey to the page. Both of its parts write nothing when the
// options carry no Dynamics.
class DynamicsSection final : public HtmlSection
{
public:
    using HtmlSection::HtmlSection;

    // Which classes of the earlier survey are which of this one.
    void writeSchool() override
    {
        const Dynamics *d = m_options.dynamics;
        if (!d)
            return;
        // States the matching rule with NameWidth, the number of letters of a name the records
        // keep.
        m_out += QStringLiteral("<h3>Сравнение с прошлым опросом</h3>\n<p>Прошлый опрос: файлов <strong>%1</strong>, "
                                "анкет <strong>%2</strong>. Класс этого опроса сопоставлен с тем прошлым классом, где "
                                "стоит не меньше половины имён его списка (первые %3 букв, как их хранит анкета; без "
                                "списка — имена в записях), какими бы ни были номер и буква класса.</p>\n")
                     .arg(d->earlierFiles)
                     .arg(d->earlierRecords)
                     .arg(NameWidth);
        // The caller sets sameFiles, and the page only warns about it. The classes are still
        // listed.
        if (d->sameFiles)
            m_out += QStringLiteral("<p class=\"caveat\">Для прошлого опроса указаны те же файлы, что и для этого: "
                                    "изменений нет. Проверьте папку после <code>--earlier</code>.</p>\n");
        if (!d->classes.empty()) {
            m_out += QStringLiteral("<table>\n<tr><th>Класс</th><th>Прошлый класс</th><th>Общих имён</th>"
                                    "<th>Примечание</th></tr>\n");
            // Each matched class links to its own part of the page by the class's anchor.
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
        // earlier is dereferenced unchecked, so any Dynamics given to the page must point to its
        // earlier School.
        const std::vector<Problem> &problems = d->earlier->problems;
        if (problems.empty())
            return;
        // The first of the earlier survey's problems; a report of that survey lists them all.
        constexpr size_t Shown = 20;
        // At most 20 problems are listed. With 35, the heading reads "35, первые 20 — ниже…" and
        // the rest are left to that survey's own report.
        m_out += QStringLiteral("<p>Проблемы прошлого опроса: %1%2.</p>\n<table>\n<tr><th>Файл</th><th>Строка</th>"
                                "<th>Причина</th></tr>\n")
                     .arg(problems.size())
                     .arg(problems.size() > Shown ? QStringLiteral(", первые %1 — ниже, остальные — в отчёте, "
                                                                   "построенном по прошлому опросу отдельно")
                                                        .arg(Shown)
                                                  : QString());
        for (size_t i = 0; i < std::min(problems.size(), Shown); ++i) {
            const Problem &p = problems[i];
            // A line of 0 or less means the problem concerns the whole file. With noNames, the
            // cause is shown without excerpts, which may hold names.
            m_out += QStringLiteral("<tr><td>%1</td><td class=\"n\">%2</td><td>%3</td></tr>\n")
                         .arg(esc(p.file), p.line > 0 ? QString::number(p.line) : QStringLiteral("весь файл"),
                             esc(m_options.noNames ? causeWithoutExcerpts(p.cause) : p.cause));
        }
        m_out += QStringLiteral("</table>\n");
    }

    // A class beside its earlier self: its figures, its pupils' places, its subjects, and pictures.
    void writeClass(const ClassSummary &c) override
    {
        const Dynamics *d = m_options.dynamics;
        if (!d)
            return;
        // Matches by address, so ClassChange::now must point to the very ClassSummary the page
        // passes in, not to a copy.
        const auto found = std::find_if(
            d->classes.begin(), d->classes.end(), [&](const ClassChange &change) { return change.now == &c; });
        m_out += QStringLiteral("<h3>Изменения с прошлого опроса</h3>\n");
        if (found == d->classes.end()) {
            m_out += QStringLiteral("<p>В прошлом опросе нет класса, в котором была бы хотя бы половина учеников этого "
                                    "класса.</p>\n");
            return;
        }
        const ClassChange &ch = *found;
        // Shows how many of this class's names the earlier class shares, followed by any notes on
        // a split or merge.
        m_out += QStringLiteral("<p>Прошлый класс: <strong>%1</strong> (общих имён %2 из %3).%4</p>\n")
                     .arg(esc(ch.then->name))
                     .arg(ch.shared)
                     .arg(ch.names)
                     .arg(ch.notes.isEmpty() ? QString() : QStringLiteral(" ") + esc(sentence(ch.notes)));
        changeList(ch);
        m_out += QStringLiteral("<table class=\"changes\">\n<tr><th>Показатель</th><th>Раньше</th><th>Сейчас</th>"
                                "<th>Разница</th></tr>\n");
        // Rows of the class's own figures (subject -1) are always kept. A subject's rows are
        // dropped only when neither class studies it.
        for (const FigureChange &f : ch.figures) {
            if (f.figure->subject >= 0 && !studiedThenOrNow(ch, f.figure->subject))
                continue; // the sheet «Динамика классов» keeps its rows
            const FigureKind kind = f.figure->kind;
            m_out += QStringLiteral("<tr><td>%1</td>%2%3%4</tr>\n")
                         .arg(esc(f.name), figureCell(kind, f.then), figureCell(kind, f.now),
                             figureCell(kind, f.difference()));
        }
        m_out += QStringLiteral("</table>\n");
        // The pupil table needs both lists. The subjects chart is always drawn, while the choices
        // chart also needs statuses on both sides.
        if (ch.pupilsCompared)
            changedPupils(ch);
        m_out += QStringLiteral("<figure class=\"change\">\n") + subjectsChart(ch) + QStringLiteral("</figure>\n");
        if (ch.statusesCompared)
            m_out += QStringLiteral("<figure class=\"change\">\n") + choicesChart(ch, m_options.noNames)
                + QStringLiteral("</figure>\n");
    }

private:
    // Counts stay whole; means and shares get two places; "—" where a survey cannot give the figure.
    static QString figureCell(FigureKind kind, double value)
    {
        // Only a count that is not NaN is converted to int, since converting NaN to int is
        // undefined. NaN goes to numberCell for its "—".
        return kind == FigureKind::Count && !std::isnan(value) ? countCell(int(value)) : numberCell(value);
    }

    // «Изменения»: who became isolated, left isolation, joined or left a group; the stars.
    void changeList(const ClassChange &ch)
    {
        // Without statuses on both sides, no list is given, only the reason stored in withheldWhy.
        if (!ch.statusesCompared) {
            m_out += QStringLiteral("<p class=\"caveat\">Изменения учеников не определены: %1.</p>\n")
                         .arg(esc(ch.withheldWhy));
            return;
        }
        // Turns a list of indexes into pupils into escaped names joined by commas, or "никто" when
        // the list is empty.
        auto names = [&](const std::vector<size_t> &who) {
            QStringList out;
            for (size_t k : who)
                out << esc(changeName(ch.pupils[k], m_options.noNames));
            return out.isEmpty() ? QStringLiteral("никто") : out.join(QStringLiteral(", "));
        };
        // Newcomers and leavers are not kept in ClassChange, so they are gathered here from each
        // pupil's presence.
        std::vector<size_t> newcomers, leavers;
        for (size_t k = 0; k < ch.pupils.size(); ++k) {
            if (ch.pupils[k].presence == PupilChange::Presence::New)
                newcomers.push_back(k);
            if (ch.pupils[k].presence == PupilChange::Presence::Left)
                leavers.push_back(k);
        }
        m_out += QStringLiteral("<h4>Изменения</h4>\n<ul class=\"changes\">\n");
        // Fixes the order of the list: isolation first, then groups of friends, stars, and the
        // pupils who came and went.
        const std::pair<const char *, const std::vector<size_t> *> lines[] = {
            { "Остались изолированными", &ch.stayedIsolated },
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
        // Capitalises only the first letter of the joined notes. The caller passes notes only when
        // there are some.
        QString text = notes.join(QStringLiteral("; "));
        if (!text.isEmpty())
            text[0] = text[0].toUpper();
        return text + QLatin1Char('.');
    }

    void changedPupils(const ClassChange &ch)
    {
        // The columns depend on noNames. Rows follow ch.pupils: this survey's list, then those who
        // left.
        const Columns<PupilChangeRow> columns = pupilChangeColumns(m_options.noNames);
        m_out += QStringLiteral("<table class=\"pupils\">\n<tr>") + titlesHtml(columns) + QStringLiteral("</tr>\n");
        for (const PupilChange &p : ch.pupils)
            m_out += QStringLiteral("<tr>") + cellsHtml(columns, PupilChangeRow { ch, p }) + QStringLiteral("</tr>\n");
        // The note's threshold is taken from StatusIndexStep, so the page always shows the step
        // actually used.
        m_out += QStringLiteral("</table>\n<p class=\"note\">Получено — выборов по всем четырём вопросам и по каждому. "
                                "Номера — по списку этого опроса; выбывшие — после последнего. Положение сравнивается "
                                "по индексу статуса — доле одноклассников, выбравших ученика, в среднем по четырём "
                                "вопросам, — а не по числу выборов, которое зависит от размера класса и от того, "
                                "сколько учеников ответили: «положение улучшилось» или «ухудшилось» — если индекс "
                                "изменился на %1 или больше.</p>\n")
                     .arg(decimal(StatusIndexStep));
    }
};

} // namespace

// The page builds its sections through this, each holding a reference to the page.
std::unique_ptr<HtmlSection> dynamicsSection(HtmlPage &page)
{
    return std::make_unique<DynamicsSection>(page);
}

} // namespace Report
