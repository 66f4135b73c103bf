// The page's sections, in the order the page shows them. A new section is a
// file of its own that defines its function: name the function here twice,
// declared and in the list.
#include "HtmlPage.h"

namespace Report
{

std::unique_ptr<HtmlSection> overviewSection(HtmlPage &page);
std::unique_ptr<HtmlSection> subjectChangesSection(HtmlPage &page);
std::unique_ptr<HtmlSection> subjectsSection(HtmlPage &page);
std::unique_ptr<HtmlSection> teachersSection(HtmlPage &page);
std::unique_ptr<HtmlSection> sociometrySection(HtmlPage &page);
std::unique_ptr<HtmlSection> dynamicsSection(HtmlPage &page);
std::unique_ptr<HtmlSection> summarySection(HtmlPage &page);
std::unique_ptr<HtmlSection> cardsSection(HtmlPage &page);
std::unique_ptr<HtmlSection> parentCardsSection(HtmlPage &page);
std::unique_ptr<HtmlSection> problemsSection(HtmlPage &page);

std::span<const MakeSection> htmlSections()
{
    static const MakeSection list[] = {
        overviewSection, // the school's figures; each class's first lines
        subjectChangesSection, // with an earlier survey, the subjects of every class then and now
        subjectsSection, // the subjects across classes; each class's subjects
        teachersSection, // each teacher's classes, from the school's table of teachers
        sociometrySection, // the classes' sociometry; each class's figures and sociograms
        dynamicsSection, // the earlier survey beside this one
        summarySection, // each class's sheet for its class teacher
        cardsSection, // a card per pupil
        parentCardsSection, // a card per pupil for a parent, classmates only counted
        problemsSection, // what could not be read
    };
    return list;
}

} // namespace Report
