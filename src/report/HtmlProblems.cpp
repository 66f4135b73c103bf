// What could not be read, at the end of the page.
#include "HtmlPage.h"
#include "HtmlText.h"

#include "report/ResultsReader.h"

namespace Report
{

namespace
{

class ProblemsSection final : public HtmlSection
{
public:
    using HtmlSection::HtmlSection;

    void writeEnd() override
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
};

} // namespace

std::unique_ptr<HtmlSection> problemsSection(HtmlPage &page)
{
    return std::make_unique<ProblemsSection>(page);
}

} // namespace Report
