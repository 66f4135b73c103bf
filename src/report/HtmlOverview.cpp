// The page's overview: the school's figures class by class; at the head of each class, who answered.
#include "HtmlPage.h"
#include "HtmlText.h"

#include "report/Sociometry.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace Report
{

namespace
{

// "m:ss"; a lower bound as "≥ m:ss".
QString duration(const TimeMedian &median)
{
    // An unknown median shows as a dash rather than 0:00, so a class with no timed records is not
    // read as zero time.
    if (!median.known)
        return QStringLiteral("—");
    // The seconds are rounded to a whole number first, and the sign is written apart so that
    // minutes and seconds both come from the absolute value: 125.4 s gives 125, "2:05"; -65.2 s
    // gives -65, "-1:05". The seconds are zero-padded to two digits.
    const qint64 total = qRound64(median.seconds);
    const qint64 a = std::abs(total);
    const QString text = QStringLiteral("%1%2:%3")
                             .arg(total < 0 ? QStringLiteral("-") : QString())
                             .arg(a / 60)
                             .arg(a % 60, 2, 10, QLatin1Char('0'));
    // The prefix marks a median that is only known to be at least this long.
    return median.atLeast ? QStringLiteral("≥ ") + text : text;
}

// Adds the school-wide table to the school part and, at the head of each class chapter, the
// answered line, the caveats about the class's sociometry and the counts of records and files.
class OverviewSection final : public HtmlSection
{
public:
    using HtmlSection::HtmlSection;

    // Writes the school totals, with a link to the problems only when there are any, then a table:
    // one column per subject up to SubjectCount, a row per class in m_school.classes order, and
    // the whole school last.
    void writeSchool() override
    {
        m_out += QStringLiteral("<p>Файлов результатов: <strong>%1</strong>. Классов: <strong>%2</strong>. Анкет: "
                                "<strong>%3</strong>.")
                     .arg(m_school.files.size())
                     .arg(m_school.classes.size())
                     .arg(m_school.pupils());
        if (!m_school.problems.empty())
            m_out += QStringLiteral(" <a href=\"#problems\">Проблем в файлах: %1</a>.").arg(m_school.problems.size());
        // The table sits in div.wide so a wide table scrolls on screen; the page's print rules
        // remove that overflow.
        m_out += QStringLiteral("</p>\n<div class=\"wide\"><table class=\"school\">\n<tr><th>Класс</th><th>Анкет</th>");
        for (int i = 0; i < SubjectCount; ++i)
            m_out += QStringLiteral("<th>%1</th>").arg(esc(schoolSubjectName(i)));
        m_out += QStringLiteral("<th>Медиана времени теста</th></tr>\n");
        // With link set, the class name links to its chapter's anchor; without it, the name is a
        // header cell and nothing links. Only the whole-school row is written that way. Subject
        // cells follow the order of c.subjects, which this code does not check against the
        // header's SubjectCount columns.
        auto row = [this](const ClassSummary &c, bool link) {
            m_out += link ? QStringLiteral("<tr><td><a href=\"#%1\">%2</a></td>").arg(anchor(c.id), esc(c.name))
                          : QStringLiteral("<tr><th>%1</th>").arg(esc(c.name));
            m_out += countCell(c.pupils());
            for (const SubjectSummary &s : c.subjects)
                m_out += numberCell(s.meanGrade);
            // The duration is escaped before it goes into the cell, the same as names.
            m_out += QStringLiteral("<td class=\"n\">%1</td></tr>\n").arg(esc(duration(c.medianTotal)));
        };
        for (const ClassSummary &c : m_school.classes)
            row(c, true);
        // The whole-school row comes last, after every class.
        row(m_school.whole, false);
        m_out += QStringLiteral(
            "</table></div>\n<p class=\"note\">Средняя оценка по предмету не учитывает ответы «нет» и "
            "предметы, которые класс не изучает (0). Время теста — от начала страницы оценок до "
            "конца анкеты, мин:с; «≥» — медиана не меньше этого: время 1000 с и больше анкета не "
            "записывает.</p>\n");
    }

    // The class's first lines: who answered, the records and files.
    void writeClass(const ClassSummary &c) override
    {
        // The answered line and its caveats come before the counts paragraph.
        answeredLine(c);
        // QString::arg fills the lowest-numbered marker left, so %4 is filled by the fourth arg
        // even though it stands before %2 in the text. The note about repeats left out appears
        // only when repeatsLeftOut is non-zero.
        m_out += QStringLiteral("<p>Анкет: <strong>%1</strong>%4. Файлов: %2. Медиана времени теста: %3.</p>\n")
                     .arg(c.pupils())
                     .arg(c.files)
                     .arg(esc(duration(c.medianTotal)))
                     .arg(c.repeatsLeftOut
                             ? QStringLiteral(" (и повторных, не учтённых: %1 — см. «Проблемы»)").arg(c.repeatsLeftOut)
                             : QString());
    }

private:
    // The pupils who answered twice with different choices, and whose statuses rest on which counts.
    void repeats(const ClassSummary &c)
    {
        const ClassSociometry &s = c.sociometry;
        for (const RepeatedAnswers &r : s.repeats) {
            // Repeats with the same choices are skipped, since which of them counts changes no
            // result.
            if (!r.choicesDiffer)
                continue;
            QStringList dependent;
            // Each pupil whose restsOn lists the repeated pupil is named, so the work grows with
            // pupils times repeats.
            for (const SociometricPupil &p : s.pupils) {
                if (std::find(p.restsOn.begin(), p.restsOn.end(), r.pupil) != p.restsOn.end())
                    dependent << pupilLabel(c, p);
            }
            // r.pupil is an index into s.pupils and must be in range.
            const SociometricPupil &who = s.pupils[r.pupil];
            m_out += QStringLiteral("<p class=\"caveat\">У %1 %2 анкеты (%3) с разными выборами одноклассников. "
                                    "Учтена последняя прочитанная; какая заполнена позже, по файлам не узнать.%4</p>\n")
                         .arg(pupilLabel(c, who))
                         .arg(r.records.size())
                         .arg(esc(where(r.records)))
                         .arg(dependent.isEmpty()
                                 ? QStringLiteral(" Ничей статус от этого не зависит.")
                                 : QStringLiteral(" От того, какая верна, зависит статус: %1. Он помечен «(?)», и его "
                                                  "изменение с прошлого опроса не определяется.")
                                       .arg(dependent.join(QStringLiteral(", "))));
        }
    }

    // Who answered, and how far the class's sociometry can be trusted.
    void answeredLine(const ClassSummary &c)
    {
        // NoList, ListUnreadable and FromRecords each write one caveat and return, so those
        // classes get no repeats and no caveat about too few answers. NoAnswers and Ready go on to
        // the common answered line.
        const ClassSociometry &s = c.sociometry;
        switch (s.state) {
        case ClassSociometry::State::NoList:
            m_out
                += QStringLiteral("<p class=\"caveat\">Социометрии нет: список класса %1 не найден ни рядом с файлами "
                                  "результатов, ни в папках, указанных ключом <code>--lists</code>, поэтому "
                                  "неизвестно, сколько в классе учеников и кто не отвечал.</p>\n")
                       .arg(esc(c.name));
            return;
        case ClassSociometry::State::ListUnreadable:
            // This case shows the whole listPath, while the answered line below shows only its
            // file name.
            m_out += QStringLiteral("<p class=\"caveat\">Социометрии нет: список класса «%1» не удалось прочитать "
                                    "(причина — в разделе «Проблемы»).</p>\n")
                         .arg(esc(s.listPath));
            return;
        case ClassSociometry::State::FromRecords:
            m_out += QStringLiteral(
                "<p class=\"caveat\"><strong>Список класса %1 не найден, и социометрия построена по фамилиям в "
                "записях: данные неполны.</strong> Без списка неизвестно, сколько в классе учеников, кто не отвечал "
                "и каковы полные имена (показаны первые %2 букв, как их хранит анкета), поэтому статусы, КБВ и "
                "индекс изолированности не определены. Положите список рядом с файлами результатов или укажите его "
                "папку ключом <code>--lists</code> и постройте отчёт заново.</p>\n<p class=\"answered\">Ответили "
                "<strong>%3</strong>.</p>\n")
                         .arg(esc(c.name))
                         .arg(NameWidth)
                         .arg(s.answered);
            return;
        case ClassSociometry::State::NoAnswers:
        case ClassSociometry::State::Ready:
            break;
        }
        // The share is rounded to a whole percent: if answeredShare() is 0.72, the text shows 72
        // %.
        m_out += QStringLiteral("<p class=\"answered\">Ответили <strong>%1 из %2</strong> (%3 %) по списку «%4».")
                     .arg(s.answered)
                     .arg(s.listed)
                     .arg(qRound(100 * s.answeredShare()))
                     .arg(esc(QFileInfo(s.listPath).fileName()));
        // Extra records and damaged ones are mentioned only when their counts are non-zero.
        if (s.othersAnswered)
            m_out += QStringLiteral(" Ещё анкет под фамилиями не из списка: %1.").arg(s.othersAnswered);
        if (s.damaged)
            m_out += QStringLiteral(" Заполнили, но запись повреждена и не прочитана: %1 (в таблицах — «запись "
                                    "повреждена», статуса нет).")
                         .arg(s.damaged);
        m_out += QStringLiteral("</p>\n");
        // Repeats come after the answered paragraph is closed, each in a caveat of its own.
        repeats(c);
        if (s.unreliable())
            m_out
                += QStringLiteral("<p class=\"caveat\"><strong>Ответили меньше двух третей класса: данные "
                                  "неполны, статусы не определены.</strong> Выборы тех, кто не отвечал, неизвестны, и "
                                  "ученик, которого никто из ответивших не выбрал, мог быть выбран ими, поэтому ни "
                                  "статусов, ни КБВ, ни индекса изолированности здесь нет; полученные выборы, "
                                  "социоматрица и социограммы показаны как есть. Повторите анкету с "
                                  "отсутствовавшими.</p>\n");
        // For NoAnswers this caveat follows the answered line, so the counts still show.
        if (s.state == ClassSociometry::State::NoAnswers)
            m_out += QStringLiteral("<p class=\"caveat\">Социометрии нет: никто из ответивших не выбрал ни одного "
                                    "одноклассника.</p>\n");
    }
};

} // namespace

// Makes the section for one page; it writes into that page's out through the reference HtmlSection
// keeps.
std::unique_ptr<HtmlSection> overviewSection(HtmlPage &page)
{
    return std::make_unique<OverviewSection>(page);
}

} // namespace Report
