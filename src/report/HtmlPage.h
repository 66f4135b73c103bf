#pragma once

#include "Columns.h"
#include "HtmlText.h"
#include "SubjectNames.h"
#include "Writers.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <span>

// index.html is written section by section. Each section is a class in a file
// of its own (HtmlOverview.cpp, HtmlSubjects.cpp, ...) with a function that
// makes it; the list in HtmlSections.cpp names those functions in the order of
// the page. A section adds its part to the school's overview, to each class's
// chapter and to the end of the page, as it needs; the page writes the head,
// the frame of the overview and of each chapter (its heading), and the end.
namespace Report
{

// The page being written.
class HtmlPage
{
public:
    HtmlPage(const School &school, const WriteOptions &options);

    const School &school;
    const WriteOptions &options;
    QString out; // written since the last flush()

    // The page in UTF-8: the head, then each section's parts in their places.
    QByteArray build();
    // Tells the progress line that one more sociogram is drawn.
    void drewSociogram();

private:
    void flush();

    QByteArray m_bytes;
    int m_sociograms = 0; // how many the page draws
    int m_drawn = 0;
};

class HtmlSection
{
public:
    explicit HtmlSection(HtmlPage &page);
    virtual ~HtmlSection() = default;
    HtmlSection(const HtmlSection &) = delete;
    HtmlSection &operator=(const HtmlSection &) = delete;

    // Its part of «Школа в целом», after the parts of the sections before it.
    virtual void writeSchool() { }
    // Its part of a class's chapter.
    virtual void writeClass(const ClassSummary &) { }
    // What it adds after the last class.
    virtual void writeEnd() { }

protected:
    // A pupil as the page names him: "3. Васильев Глеб", or "№ 3" with names withheld.
    QString pupilLabel(const ClassSummary &c, const SociometricPupil &p) const;
    // A pupil who needs attention; twins by their numbers together.
    QString attentionLabel(const ClassSummary &c, size_t pupil) const;

    HtmlPage &m_page;
    const School &m_school;
    const WriteOptions &m_options;
    QString &m_out;
};

// A section of each class whose pupils chose one another, in the class's chapter; nothing for
// another class.
class ChoicesSection : public HtmlSection
{
public:
    using HtmlSection::HtmlSection;

    void writeClass(const ClassSummary &c) final
    {
        if (c.sociometry.hasChoices())
            writeChoices(c, c.sociometry);
    }

protected:
    virtual void writeChoices(const ClassSummary &c, const ClassSociometry &s) = 0;
};

// The sections in the order the page shows them, made for one page.
using MakeSection = std::unique_ptr<HtmlSection> (*)(HtmlPage &page);
std::span<const MakeSection> htmlSections();

// Helpers the sections share.

// The anchor of a class's chapter: "class-9-2".
QString anchor(ClassId id);

// A cell of a table of Columns.h as the page shows it.
QString cellHtml(CellKind kind, const CellValue &value);

// The titles of a table's columns that the page shows, as <th> elements.
template <typename Row> QString titlesHtml(const Columns<Row> &columns)
{
    QString html;
    for (const Column<Row> &column : columns) {
        if (shownIn(column, Shown::Page))
            html += (column.hint.isEmpty() ? QStringLiteral("<th>")
                                           : QStringLiteral("<th title=\"%1\">").arg(esc(column.hint)))
                + esc(column.pageTitle.isEmpty() ? column.title : column.pageTitle) + QStringLiteral("</th>");
    }
    return html;
}

// A row's cells in the columns the page shows.
template <typename Row> QString cellsHtml(const Columns<Row> &columns, const Row &row)
{
    QString html;
    for (const Column<Row> &column : columns) {
        if (shownIn(column, Shown::Page))
            html += cellHtml(column.kind, column.value(row));
    }
    return html;
}

} // namespace Report
