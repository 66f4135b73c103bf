// What could not be read, at the end of the page.
#include "HtmlPage.h"
#include "HtmlText.h"

#include "report/ResultsReader.h"

#include <algorithm>

namespace Report
{

namespace
{

// A page section that writes nothing until the page's end. In writeEnd it lists the school's
// reading problems, one table per problem kind that has any problems.
class ProblemsSection final : public HtmlSection
{
public:
    using HtmlSection::HtmlSection;

    void writeEnd() override
    {
        m_out += QStringLiteral("<section id=\"problems\">\n<h2>Проблемы</h2>\n");
        // When there are no problems, only a short all-clear paragraph is written and the section
        // closes. The note on line numbering and every table are then left out.
        if (m_school.problems.empty()) {
            m_out += QStringLiteral("<p>Все файлы прочитаны без замечаний.</p>\n</section>\n");
            return;
        }
        m_out += QStringLiteral("<p>Номер строки считается с 1, строка 1 — счётчик записей.</p>\n");
        // Each kind under a heading that says what became of its records.
        for (int k = 0; k < ProblemKindCount; ++k) {
            const auto kind = Problem::Kind(k);
            const auto ofKind = [kind](const Problem &p) { return p.kind == kind; };
            // A kind with no problems gets neither a heading nor an empty table.
            if (std::none_of(m_school.problems.begin(), m_school.problems.end(), ofKind))
                continue;
            m_out += QStringLiteral("<h3>%1</h3>\n<p class=\"note\">%2</p>\n<table>\n<tr><th>Файл</th><th>Строка</th>"
                                    "<th>Причина</th></tr>\n")
                         .arg(esc(problemKindTitle(kind)), esc(problemKindMeaning(kind)));
            // Each kind's table rescans the whole list, so problems keep their collected order
            // within their kind.
            for (const Problem &p : m_school.problems) {
                // A line of 0 or less means the problem concerns the whole file. With noNames, the
                // cause is passed through causeWithoutExcerpts before it is escaped.
                if (ofKind(p))
                    m_out += QStringLiteral("<tr><td>%1</td><td class=\"n\">%2</td><td>%3</td></tr>\n")
                                 .arg(esc(p.file), p.line > 0 ? QString::number(p.line) : QStringLiteral("весь файл"),
                                     esc(m_options.noNames ? causeWithoutExcerpts(p.cause) : p.cause));
            }
            m_out += QStringLiteral("</table>\n");
        }
        m_out += QStringLiteral("</section>\n");
    }
};

} // namespace

std::unique_ptr<HtmlSection> problemsSection(HtmlPage &page)
{
    return std::make_unique<ProblemsSection>(page);
}

} // namespace Report
