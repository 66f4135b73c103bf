// A card per pupil for a talk with a parent: the child's own figures, classmates only as counts.
#include "HtmlPage.h"
#include "HtmlText.h"

#include "report/Sociometry.h"

#include <algorithm>

namespace Report
{

namespace
{

// The word for a count: 1 человек, 3 человека, 5 человек.
QString counted(int n, const char *one, const char *few, const char *many)
{
    // Russian plural forms: 11 to 14 at the end always take the many form, then a last digit of 1
    // takes one, 2 to 4 take few, and the rest take many. So 1 and 21 take one, 3 and 24 take few,
    // and 0, 5, 12 and 112 take many.
    const int tens = n % 100, units = n % 10;
    const char *word = tens >= 11 && tens <= 14 ? many : units == 1 ? one : units >= 2 && units <= 4 ? few : many;
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(word));
}

// Adds a block of parent cards to the chapter of each class with choices; ChoicesSection skips the
// other classes.
class ParentCardsSection final : public ChoicesSection
{
public:
    using ChoicesSection::ChoicesSection;

protected:
    // A card per pupil of the list, to be printed and given to a parent: the child is named, the
    // classmates are only counted, and a sentence tells what the figures mean.
    void writeChoices(const ClassSummary &c, const ClassSociometry &s) override
    {
        m_out += QStringLiteral(
            "<h3>Карточки для беседы с родителями</h3>\n<p class=\"note\">Эти карточки можно распечатать и отдать "
            "родителям: в них нет ни имён, ни номеров других учеников, одноклассники только сосчитаны. Карточка "
            "печатается целиком, по несколько на лист.</p>\n<div class=\"cards\">\n");
        // In a class with a list, only listed pupils get cards, and pupils found only in records
        // get none. Without a list, every pupil in the records gets one.
        for (size_t i = 0; i < s.pupils.size(); ++i) {
            const SociometricPupil &p = s.pupils[i];
            if (p.onList || !s.hasList())
                writeCard(c, s, p);
        }
        m_out += QStringLiteral("</div>\n");
    }

private:
    // Each card opens with the class and the pupil's label. An indistinct or damaged pupil gets an
    // explanation and the card closes early; otherwise the figures, the status, friends and
    // meaning follow.
    void writeCard(const ClassSummary &c, const ClassSociometry &s, const SociometricPupil &p)
    {
        m_out += QStringLiteral("<div class=\"card parent\">\n<h4>Для родителей: %1, %2</h4>\n")
                     .arg(esc(c.name), pupilLabel(c, p));
        // Indistinct is checked before damaged, so a pupil who is both gets only the first
        // explanation.
        if (p.indistinct()) {
            // Whose choices are whose is not known: no figure is the child's own.
            m_out += QStringLiteral(
                "<p class=\"card-end\">Что это значит: в анкете помещаются только первые 12 букв фамилии и имени, "
                "и у ребёнка есть одноклассник с теми же первыми буквами. Записи их не различают, поэтому ни "
                "выборы одноклассников, ни статус ребёнка не определены. Если нужна полная картина, попросите "
                "классного руководителя записать имена в списке класса так, чтобы они различались.</p>\n</div>\n");
            return;
        }
        if (p.damaged) {
            m_out += QStringLiteral(
                "<p class=\"card-end\">Что это значит: анкета ребёнка записана с повреждением и не прочитана, "
                "поэтому его ответы потеряны, а статус в классе не определён. Попросите классного руководителя "
                "дать ребёнку заполнить анкету ещё раз.</p>\n</div>\n");
            return;
        }
        m_out += QStringLiteral("<table>\n<tr><th>Вопрос</th><th>Выбрали ребёнка (одноклассников)</th>"
                                "<th>Взаимных выборов</th></tr>\n");
        // One row per question gives what the child received and the mutual choices, indexed by
        // question; the totals row follows.
        for (int q = 0; q < QuestionCount; ++q)
            m_out += QStringLiteral("<tr><td>%1</td><td class=\"n\">%2</td><td class=\"n\">%3</td></tr>\n")
                         .arg(esc(questionTitle(q)))
                         .arg(p.received[size_t(q)])
                         .arg(p.mutual[size_t(q)]);
        m_out += QStringLiteral("<tr><td>Всего выборов по четырём вопросам</td><td class=\"n\">%1</td><td "
                                "class=\"n\">%2</td></tr>\n</table>\n")
                     .arg(p.receivedTotal)
                     .arg(p.mutualTotal);
        // One classmate may choose the child in several questions: counted once here.
        const size_t self = size_t(&p - s.pupils.data());
        // Each classmate adds at most 1, because the bool adds 0 or 1 and the child's own index is
        // skipped. A classmate who chose the child in three questions adds 3 to receivedTotal but
        // 1 here.
        int choosers = 0;
        for (size_t j = 0; j < s.pupils.size(); ++j)
            choosers += j != self && s.chose(j, self, questionMask(-1));
        m_out += QStringLiteral("<p>Одноклассников, которые выбрали ребёнка хотя бы в одном вопросе: %1.</p>\n")
                     .arg(choosers);
        // A pupil who did not answer chose nobody, so his mutual counts are zero, and the card
        // says why.
        if (!p.answered)
            m_out += QStringLiteral("<p>Ребёнок анкету не заполнял, поэтому взаимных выборов у него нет.</p>\n");
        // A status resting on which of a classmate's two questionnaires counts: said without naming him.
        if (!s.statusesWithheld())
            m_out += QStringLiteral("<p>Статус в классе: %1%2.</p>\n")
                         .arg(statusGroupName(p.groupTotal, sexOf(p)),
                             p.statusUncertain() ? QStringLiteral(" (?): он зависит от того, какую из повторных анкет "
                                                                  "одного из одноклассников считать верной")
                                                 : QString());
        // The card closes after the friends sentence and the plain meaning.
        m_out += QStringLiteral("<p>%1</p>\n<p class=\"card-end\">Что это значит: %2</p>\n</div>\n")
                     .arg(friendsText(s, p), meaning(s, p));
    }

    // The child's groups of friends (desk mates chosen back) by their sizes, and the friends outside
    // any group, by count.
    static QString friendsText(const ClassSociometry &s, const SociometricPupil &p)
    {
        // The index comes from the pupil's address, so p must be an element of s.pupils, as
        // writeChoices passes it.
        const size_t self = size_t(&p - s.pupils.data());
        QStringList sizes;
        // Each group that holds the child adds its size; a child in two groups gets two entries.
        for (const std::vector<size_t> &g : s.groups) {
            if (std::find(g.begin(), g.end(), self) != g.end())
                sizes << QString::number(g.size());
        }
        // Every pair with the child on either side counts, whichever side he is on.
        const int pairs = int(std::count_if(s.pairs.begin(), s.pairs.end(),
            [&](const auto &pair) { return pair.first == self || pair.second == self; }));
        QString text;
        // None, one or several groups: for sizes "3" and "5" the text lists 2 groups "из 3 и 5",
        // and for three sizes the last one follows "и" after a comma list.
        if (sizes.isEmpty())
            text = QStringLiteral(
                "В группу друзей (трое и больше, выбравших друг друга соседом по парте) ребёнок не входит");
        else if (sizes.size() == 1)
            text = QStringLiteral("В группе друзей ребёнка %1 вместе с ним")
                       .arg(counted(sizes.front().toInt(), "человек", "человека", "человек"));
        else
            text = QStringLiteral("Ребёнок входит в %1: из %2 и %3 человек вместе с ним")
                       .arg(counted(int(sizes.size()), "группу", "группы", "групп") + QStringLiteral(" друзей"),
                           sizes.mid(0, sizes.size() - 1).join(QStringLiteral(", ")), sizes.back());
        // Pairs are added only when there are some, and their wording depends on whether the child
        // is in a group.
        if (pairs > 0)
            text
                += QStringLiteral("; %1: %2")
                       .arg(sizes.isEmpty() ? QStringLiteral("друзей, с кем ребёнок выбрал друг друга соседом по парте")
                                            : QStringLiteral("друзей вне группы"))
                       .arg(pairs);
        return text + QLatin1Char('.');
    }

    // What the figures mean for a parent, in a plain sentence.
    static QString meaning(const ClassSociometry &s, const SociometricPupil &p)
    {
        // The order matters: a record-built class and a class with statuses withheld get their
        // sentence before the status is read at all.
        if (s.state == ClassSociometry::State::FromRecords)
            return QStringLiteral(
                "список класса не найден, поэтому неизвестно, сколько в классе учеников и кто не заполнил анкету; "
                "статус в классе по таким данным не определяется, а числа выше могут быть неполными.");
        if (s.statusesWithheld())
            return QStringLiteral("анкету заполнили %1 из %2 учеников класса — меньше двух третей, поэтому статус в "
                                  "классе не определяется: числа выше неполные, и делать по ним выводы о положении "
                                  "ребёнка в классе нельзя.")
                .arg(s.answered)
                .arg(s.listed);
        // Isolated breaks out to the closing sentence, which also serves any value the switch does
        // not return for.
        switch (p.groupTotal) {
        case StatusGroup::Star:
            return QStringLiteral(
                "одноклассники выбирают ребёнка очень часто, вдвое чаще среднего по классу: его ценят и к нему "
                "тянутся. Такое положение бывает и нагрузкой, поэтому стоит замечать, не тяжело ли ребёнку.");
        case StatusGroup::Preferred:
            return QStringLiteral("одноклассники выбирают ребёнка чаще, чем в среднем по классу: его ценят и охотно "
                                  "зовут в общие дела.");
        case StatusGroup::Accepted:
            return QStringLiteral(
                "у ребёнка есть связи в классе: одноклассники его выбирают, хотя и реже, чем в среднем по классу. "
                "Это обычное положение; если ребёнку в классе одиноко, об этом стоит поговорить с классным "
                "руководителем.");
        case StatusGroup::Isolated:
            break;
        }
        return QStringLiteral("в этих четырёх вопросах никто из одноклассников не выбрал ребёнка. Это не приговор "
                              "и не оценка ребёнка: анкета показывает один день и четыре вопроса. Об этом стоит "
                              "спокойно поговорить с классным руководителем или школьным психологом.");
    }
};

} // namespace

// Makes the parent-cards section for one page.
std::unique_ptr<HtmlSection> parentCardsSection(HtmlPage &page)
{
    return std::make_unique<ParentCardsSection>(page);
}

} // namespace Report
