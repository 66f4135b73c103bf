// A landscape sheet for each class's class teacher.
#include "HtmlPage.h"
#include "HtmlText.h"
#include "SociometryTexts.h"
#include "TargetSociogram.h"

#include "report/Sociometry.h"

#include <QRegularExpression>

namespace Report
{

namespace
{

class SummarySection final : public ChoicesSection
{
public:
    using ChoicesSection::ChoicesSection;

protected:
    // One landscape sheet for the class teacher: the figures read, the picture of all four
    // questions, the groups and who needs attention.
    void writeChoices(const ClassSummary &c, const ClassSociometry &s) override
    {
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
};

} // namespace

std::unique_ptr<HtmlSection> summarySection(HtmlPage &page)
{
    return std::make_unique<SummarySection>(page);
}

} // namespace Report
