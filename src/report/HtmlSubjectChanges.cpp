// With an earlier survey, for the deputy head at a glance: each subject's interest, mean grade and
// homework in every matched class then and now, a table each, the large changes coloured.
#include "HtmlPage.h"
#include "HtmlText.h"

#include <algorithm>
#include <cmath>

namespace Report
{

namespace
{

// A value with the places given, as the page shows it: "8,0", "4,25", "40"; "—" for none.
QString shownValue(double value, int places)
{
    // A NaN value, meaning no answers, is shown as a dash.
    if (std::isnan(value))
        return QStringLiteral("—");
    // The value is first brought to the given places by MeasureChange::shown, then printed fixed
    // with the same places and a decimal comma. For example, 4.25 with 2 places gives "4,25".
    return QString::number(MeasureChange::shown(value, places), 'f', places)
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

// A difference as the cell's hint says it: "+30", "−5,0", "0,00".
QString signedValue(double value, int places)
{
    // The magnitude is formatted, and the sign is chosen from the original value. A negative uses
    // the minus sign U+2212, and zero has no sign: −5 with 1 place gives "−5,0", 0 with 2 gives
    // "0,00".
    const QString text = shownValue(std::abs(value), places);
    return value > 0 ? QStringLiteral("+") + text : value < 0 ? QStringLiteral("−") + text : text;
}

// Writes only the school part of the page, and only when an earlier survey with matched classes is
// given.
class SubjectChangesSection final : public HtmlSection
{
public:
    using HtmlSection::HtmlSection;

    void writeSchool() override
    {
        const Dynamics *d = m_options.dynamics;
        if (!d || d->classes.empty())
            return;
        QStringList steps;
        // Each measure's threshold text is filled with its step, formatted to that measure's
        // places.
        for (const SubjectMeasure &m : subjectMeasures())
            steps << m.threshold.arg(shownValue(m.step, m.places));
        m_out += QStringLiteral(
            "<h3>Предметы: раньше и сейчас</h3>\n<p class=\"note\">В клетке — прошлый опрос → этот; в заголовке — "
            "класс "
            "сейчас и каким он был. Цветом отмечено изменение не меньше порога: %1. Пустая клетка — класс не изучает "
            "предмет ни в одном из опросов; «—» — в одном из опросов о предмете нет ответов.</p>\n<p class=\"legend "
            "note\"><span class=\"worse\"></span>хуже: интерес "
            "или оценка ниже, домашней работы больше<span class=\"better\"></span>лучше: интерес или оценка выше, "
            "домашней работы меньше</p>\n<div class=\"then-now\">\n")
                     .arg(steps.join(QStringLiteral(", ")));
        // The lowest and highest class numbers are taken over both the then and the now classes,
        // and passed to subjectName. Starting at 99 and 0 means any real class number replaces
        // them.
        int low = 99, high = 0;
        for (const ClassChange &c : d->classes)
            for (const ClassSummary *s : { c.then, c.now }) {
                low = std::min(low, s->id.number);
                high = std::max(high, s->id.number);
            }
        for (const SubjectMeasure &m : subjectMeasures()) {
            m_out += QStringLiteral("<div><h4>%1</h4>\n<div class=\"wide\"><table>\n<tr><th>Предмет</th>")
                         .arg(esc(m.name));
            for (const ClassChange &c : d->classes)
                m_out += QStringLiteral("<th><a href=\"#%1\">%2</a> (был %3)</th>")
                             .arg(anchor(c.now->id), esc(c.now->name), esc(c.then->name));
            m_out += QStringLiteral("</tr>\n");
            // A subject gets a row only if at least one matched class studies it then or now.
            // Within a row, a class that studies it in neither survey gets an empty cell.
            for (int i = 0; i < SubjectCount; ++i) {
                if (std::none_of(d->classes.begin(), d->classes.end(),
                        [i](const ClassChange &c) { return studiedThenOrNow(c, i); }))
                    continue;
                m_out += QStringLiteral("<tr><td>%1</td>").arg(esc(subjectName(i, low, high)));
                for (const ClassChange &c : d->classes)
                    m_out += studiedThenOrNow(c, i) ? cell(measureChange(c, i, m)) : QStringLiteral("<td></td>");
                m_out += QStringLiteral("</tr>\n");
            }
            m_out += QStringLiteral("</table></div></div>\n");
        }
        m_out += QStringLiteral("</div>\n");
    }

private:
    // "8,0 → 3,0", coloured when the change reaches the measure's threshold; its difference in the hint.
    static QString cell(const MeasureChange &change)
    {
        // The difference is taken at the measure's places, so it matches the rounded values shown,
        // and the mark chooses the worse or better colour.
        const int places = change.measure->places;
        const double difference = change.difference(places);
        const MeasureChange::Mark mark = change.mark();
        // The hint is left out when the difference is NaN, that is, when either survey has no
        // answers for the subject.
        return QStringLiteral("<td class=\"n%1\"%2>%3 → %4</td>")
            .arg(mark == MeasureChange::Mark::Worse       ? QStringLiteral(" worse")
                    : mark == MeasureChange::Mark::Better ? QStringLiteral(" better")
                                                          : QString(),
                std::isnan(difference) ? QString()
                                       : QStringLiteral(" title=\"разница %1\"").arg(signedValue(difference, places)),
                shownValue(change.then, places), shownValue(change.now, places));
    }
};

} // namespace

std::unique_ptr<HtmlSection> subjectChangesSection(HtmlPage &page)
{
    return std::make_unique<SubjectChangesSection>(page);
}

} // namespace Report
