// The teachers by name, from the school's table of teachers: each teacher's classes side by side.
#include "HtmlPage.h"
#include "HtmlText.h"

#include "report/TeacherTable.h"

namespace Report
{

namespace
{

// The page section that lists, school-wide, each teacher of the school's teacher table with their
// classes; it writes only in writeSchool, not per class.
class TeachersSection final : public HtmlSection
{
public:
    using HtmlSection::HtmlSection;

    void writeSchool() override
    {
        // With no teacher table given, or one listing nobody, the section adds nothing at all, not
        // even its heading.
        if (!m_options.teachers || m_options.teachers->teachers.empty())
            return;
        // One set of columns gives both the heading titles and every row's cells, so they stay
        // aligned.
        const Columns<TeacherRow> columns = teacherColumns();
        m_out += QStringLiteral("<h3>Учителя</h3>\n<p class=\"note\">По таблице учителей школы: в каких классах и по "
                                "какому предмету учитель ведёт уроки. Любимый и требовательный учитель — доля анкет "
                                "класса, назвавших учителя этого предмета; интерес и средняя оценка — класса по этому "
                                "предмету. В строке «Итого» — средние по классам учителя с весом по числу анкет.</p>\n"
                                "<div class=\"wide\"><table>\n<tr>")
            + titlesHtml(columns) + QStringLiteral("</tr>\n");
        // Rows come from the school and the teacher table, with names held back when
        // noTeacherNames is set; a row whose summary flag is false is printed bold.
        for (const TeacherRow &row : teacherRows(m_school, *m_options.teachers, m_options.noTeacherNames))
            m_out += (row.summary ? QStringLiteral("<tr>") : QStringLiteral("<tr style=\"font-weight:bold\">"))
                + cellsHtml(columns, row) + QStringLiteral("</tr>\n");
        m_out += QStringLiteral("</table></div>\n");
    }
};

} // namespace

std::unique_ptr<HtmlSection> teachersSection(HtmlPage &page)
{
    return std::make_unique<TeachersSection>(page);
}

} // namespace Report
