/*
 * Puts the report's HTML together from its sections. build() makes every section from
 * htmlSections() for this page. It then writes the head, style and privacy notice, then the school
 * part, or a note for a class-only report, and a chapter per class. Each part calls every
 * section's hook in list order, and writeEnd follows the last chapter. Sections append to the
 * page's out string through a reference, and flush() moves that text into UTF-8 bytes after each
 * chapter and at the end. drewSociogram() reports progress against a total counted in the
 * constructor. Pupil labels, anchors and table cells are shared helpers for the sections.
 */
#include "HtmlPage.h"

#include "HtmlText.h"

#include "report/Sociometry.h"

namespace Report
{

namespace
{

// The style is written inline into the head so the page needs no other file. For print it sets A4
// landscape pages, starts each section.class on a new page, keeps cards and figures whole and
// hides nav.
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
div.then-now { display: flex; flex-wrap: wrap; gap: 0 2.5em; align-items: flex-start; }
div.then-now > div { min-width: 0; max-width: 100%; } div.then-now h4 { margin: 0.6em 0 0; }
div.then-now td { white-space: nowrap; }
td.worse, .legend span.worse { background: #fecaca; color: #991b1b; font-weight: bold; }
td.better, .legend span.better { background: #bbf7d0; color: #166534; font-weight: bold; }
.legend span.worse { border: 1px solid #991b1b; } .legend span.better { border: 1px solid #166534; }
table.matrix { font-size: 8.5pt; } table.matrix td { min-width: 1.6em; text-align: center; padding: 1px 3px; }
table.matrix td.self { background: #e5e7eb; } table.matrix td b { color: #c2410c; }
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

// Each class with its sociometry has a picture of all four questions and one of each.
int sociogramCount(const School &school)
{
    // Classes without choices add nothing. If QuestionCount is 4, each class with choices adds 5,
    // so three such classes give 15.
    int count = 0;
    for (const ClassSummary &c : school.classes)
        count += c.sociometry.hasChoices() ? QuestionCount + 1 : 0;
    return count;
}

QString privacy(bool noNames)
{
    // The notice matches the names option: numbers in place of surnames, or the full warning with
    // a hint to use --no-names.
    if (noNames)
        return QStringLiteral(
            "<p class=\"privacy\"><strong>Персональные данные.</strong> В этом отчёте фамилии учеников заменены "
            "номерами (свои в каждом классе), но он всё ещё описывает выбор, который дети сделали в отношении "
            "одноклассников. Показывайте его только тем, кому он нужен по работе.</p>\n");
    return QStringLiteral(
        "<p class=\"privacy\"><strong>Персональные данные детей.</strong> Отчёт содержит фамилии учеников и "
        "то, кого каждый из них выбрал среди одноклассников. Храните его как личные дела учеников, не "
        "публикуйте и не пересылайте; для показа другим людям постройте отчёт с ключом "
        "<code>--no-names</code>, который заменяет каждую фамилию номером.</p>\n");
}

} // namespace

// The sociogram total is counted once here, before anything is drawn, so progress has a fixed
// denominator.
HtmlPage::HtmlPage(const School &school, const WriteOptions &options)
    : school(school)
    , options(options)
    , m_sociograms(sociogramCount(school))
{
}

QByteArray HtmlPage::build()
{
    // Every section is made before anything is written, so each holds the page's out from the
    // start. They live until build returns.
    std::vector<std::unique_ptr<HtmlSection>> sections;
    for (MakeSection make : htmlSections())
        sections.push_back(make(*this));
    // An empty class list means a whole-school report. Otherwise the joined names, such as "9А,
    // 9Б", go into the title and heading.
    const QString classes = options.classes.join(QStringLiteral(", "));
    out += QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
                          "<title>Результаты анкетирования%1</title>\n<style>")
               .arg(classes.isEmpty() ? QString() : QStringLiteral(" — ") + esc(classes));
    out += QString::fromUtf8(Style);
    // The heading wording is chosen by count: no classes gives the school, one gives the singular
    // form, more give the plural form.
    out += QStringLiteral("</style>\n</head>\n<body>\n<h1>Результаты анкетирования %1</h1>\n")
               .arg(classes.isEmpty()                ? QStringLiteral("школы")
                       : options.classes.size() == 1 ? QStringLiteral("класса ") + esc(classes)
                                                     : QStringLiteral("классов ") + esc(classes));
    out += privacy(options.noNames);
    // Only a whole-school report has the school part; a report limited to classes gets the note
    // instead.
    if (classes.isEmpty()) {
        out += QStringLiteral("<section id=\"school\">\n<h2>Школа в целом</h2>\n");
        for (const auto &section : sections)
            section->writeSchool();
        out += QStringLiteral("</section>\n");
    } else {
        // The school as a whole and the other classes are another report's.
        out += QStringLiteral("<p class=\"note\">Отчёт построен только по %1: сводок по школе и других классов в нём "
                              "нет. Отчёт по всей школе строится, когда отмечены все классы (в окне «Отчёт по "
                              "анкетам») или не указан ключ <code>--class</code>.</p>\n")
                   .arg(options.classes.size() == 1 ? QStringLiteral("классу ") + esc(classes)
                                                    : QStringLiteral("классам ") + esc(classes));
    }
    for (const ClassSummary &c : school.classes) {
        // The stop callback is optional and is checked before each class. Once it returns true,
        // the remaining chapters are skipped, but writeEnd and the closing tags are still written,
        // so the partial page is still closed.
        if (options.stopped && options.stopped())
            break;
        out += QStringLiteral("<section class=\"class\" id=\"%1\">\n<h2>Класс %2</h2>\n")
                   .arg(anchor(c.id), esc(c.name));
        for (const auto &section : sections)
            section->writeClass(c);
        out += QStringLiteral("</section>\n");
        // Each finished chapter becomes UTF-8 bytes at once, so out holds one chapter at a time
        // rather than the whole page.
        flush();
    }
    for (const auto &section : sections)
        section->writeEnd();
    out += QStringLiteral("</body>\n</html>\n");
    flush();
    return m_bytes;
}

void HtmlPage::drewSociogram()
{
    // m_drawn rises by one per call, and the optional progress callback gets the count with the
    // total, for example (6, 15).
    ++m_drawn;
    if (options.progress)
        options.progress(m_drawn, m_sociograms);
}

void HtmlPage::flush()
{
    m_bytes += out.toUtf8();
    out.clear();
}

// m_out is a reference to page.out, so all sections append to one string in the order their hooks
// are called. The page must outlive its sections.
HtmlSection::HtmlSection(HtmlPage &page)
    : m_page(page)
    , m_school(page.school)
    , m_options(page.options)
    , m_out(page.out)
{
}

QString HtmlSection::pupilLabel(const ClassSummary &c, const SociometricPupil &p) const
{
    // With names withheld, only the number shows, such as "№ 3"; otherwise the number and the
    // escaped display name, such as "3. Васильев Глеб".
    return m_options.noNames ? QStringLiteral("№ %1").arg(p.number)
                             : QStringLiteral("%1. %2").arg(p.number).arg(esc(c.display(p, false)));
}

QString HtmlSection::attentionLabel(const ClassSummary &c, size_t pupil) const
{
    const ClassSociometry &s = c.sociometry;
    // A pupil whose record can't be told apart from another's is shown by numbersOf, marked as not
    // distinguishable, rather than by one name.
    if (s.pupils[pupil].indistinct())
        return QStringLiteral("№ %1 (не различить)").arg(numbersOf(s, pupil));
    return pupilLabel(c, s.pupils[pupil]);
}

QString anchor(ClassId id)
{
    // The class number and stream make the id: number 9, stream 2 gives "class-9-2".
    return QStringLiteral("class-%1-%2").arg(id.number).arg(id.stream);
}

QString cellHtml(CellKind kind, const CellValue &value)
{
    // A number is formatted by its kind, and a Count is truncated to int. Text is escaped: a Text
    // kind stays left-aligned, any other kind is right-aligned with class n. A value holding
    // neither gives an empty cell.
    if (const double *number = std::get_if<double>(&value))
        return kind == CellKind::Count  ? countCell(int(*number))
            : kind == CellKind::Percent ? percentCell(*number)
            : kind == CellKind::Minutes ? minutesCell(*number)
                                        : numberCell(*number);
    if (const QString *text = std::get_if<QString>(&value))
        return (kind == CellKind::Text ? QStringLiteral("<td>%1</td>") : QStringLiteral("<td class=\"n\">%1</td>"))
            .arg(esc(*text));
    return QStringLiteral("<td></td>");
}

} // namespace Report
