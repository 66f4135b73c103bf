// A card per pupil for the psychologist: whom the pupil chose and who chose the pupil; a parent's card,
// with classmates only counted, is HtmlParentCards.cpp.
#include "HtmlPage.h"
#include "HtmlText.h"
#include "SociometryTexts.h"
#include "TargetSociogram.h"

#include "report/Sociometry.h"

namespace Report
{

namespace
{

class CardsSection final : public ChoicesSection
{
public:
    using ChoicesSection::ChoicesSection;

protected:
    // A card per pupil, for a talk with the pupil or a parent: whom the pupil chose and who chose
    // the pupil in each question, the statuses and the group of friends.
    void writeChoices(const ClassSummary &c, const ClassSociometry &s) override
    {
        m_out += QStringLiteral("<h3>Карточки учеников</h3>\n<p class=\"note\">↔ — взаимный выбор. Карточка "
                                "печатается целиком, по несколько на лист.</p>\n<div class=\"cards\">\n");
        for (size_t i = 0; i < s.pupils.size(); ++i) {
            const SociometricPupil &p = s.pupils[i];
            const PupilTexts t = pupilTexts(s, i);
            // Twins: whose records are whose is not known, and so is not the status.
            const QString overall = p.indistinct() ? QStringLiteral("Статус не определён: записи не различить")
                                                   : QStringLiteral("Статус по всем вопросам: ") + t.status;
            m_out += QStringLiteral(
                "<div class=\"card\">\n<h4>%1, %2</h4>\n<p>%3: %4. %5.</p>\n<table>\n<tr><th>Вопрос</th>"
                "<th>%6</th><th>%7</th><th>Статус</th></tr>\n")
                         .arg(esc(c.name), pupilLabel(c, p), bySex(p, "Ответил", "Ответила", "Ответил(а)"), t.answered,
                             overall, bySex(p, "Выбрал", "Выбрала", "Выбрал(а)"),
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
                const QString status
                    = !t.figures || s.statusesWithheld() ? t.status : statusGroupName(groupIn(p, q), sexOf(p));
                const QString unknown = QStringLiteral("не различить");
                m_out += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>\n")
                             .arg(esc(questionTitle(q)), t.figures ? esc(chose.join(QStringLiteral(", "))) : unknown,
                                 t.figures ? esc(chosenBy.join(QStringLiteral(", "))) : unknown, status);
            }
            if (p.statusUncertain() && !s.statusesWithheld()) {
                QStringList numbers;
                for (size_t r : p.restsOn)
                    numbers << QString::number(s.pupils[r].number);
                m_out += QStringLiteral("<p>(?) Статус зависит от того, какая из повторных анкет № %1 верна: "
                                        "учтена последняя прочитанная.</p>\n")
                             .arg(numbers.join(QStringLiteral(", ")));
            }
            const QString friends = friendsOf(s, i);
            m_out += QStringLiteral("</table>\n<p class=\"card-end\">Группа друзей: %1.</p>\n</div>\n")
                         .arg(friends.isEmpty() ? QStringLiteral("нет") : esc(friends));
        }
        m_out += QStringLiteral("</div>\n");
    }

private:
    // A classmate on a card: "3. Васильев Г." or "№ 3"; twins "№ 5, 6 (не различить)".
    QString cardName(const ClassSociometry &s, size_t j) const
    {
        const SociometricPupil &p = s.pupils[j];
        if (p.indistinct())
            return QStringLiteral("№ %1 (не различить)").arg(numbersOf(s, j));
        return m_options.noNames ? QStringLiteral("№ %1").arg(p.number)
                                 : QStringLiteral("%1. %2").arg(p.number).arg(shortName(p.fullName));
    }
};

} // namespace

std::unique_ptr<HtmlSection> cardsSection(HtmlPage &page)
{
    return std::make_unique<CardsSection>(page);
}

} // namespace Report
