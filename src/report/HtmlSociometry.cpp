// The sociometry: the classes side by side; each class's figures, pupils, groups, sociomatrix and
// sociograms.
#include "HtmlPage.h"
#include "HtmlText.h"
#include "SociometryTexts.h"
#include "TargetSociogram.h"

#include "report/Sociometry.h"

#include <cmath>

namespace Report
{

namespace
{

// Writes the sociometry part of the page. writeSchool adds one overview row per class. writeClass
// adds a fixed series of blocks for each class that has choices: figures, readings, sexes, pupils,
// groups, attention, the matrix and the sociograms.
class SociometrySection final : public HtmlSection
{
public:
    using HtmlSection::HtmlSection;

    void writeSchool() override
    {
        // The header's cells must stay in step with those written by sociometryOverviewRow. Those
        // cells are: list, answered, share, one mutual-pairs cell per question, one Cg cell per
        // question, КБВ, then one cell per status group.
        m_out += QStringLiteral("<h3>Социометрия по классам</h3>\n<div class=\"wide\"><table class=\"school\">\n<tr>"
                                "<th>Класс</th><th>В списке (N)</th><th>Ответили</th><th>Доля</th>");
        for (int q = 0; q < QuestionCount; ++q)
            m_out += QStringLiteral("<th>Взаимных пар: %1</th>").arg(questionShortTitle(q));
        for (int q = 0; q < QuestionCount; ++q)
            m_out += QStringLiteral("<th>Cg: %1</th>").arg(questionShortTitle(q));
        m_out += QStringLiteral("<th>КБВ</th>");
        for (int g = 0; g < StatusGroupCount; ++g)
            m_out += QStringLiteral("<th>%1</th>").arg(statusGroupTitle(StatusGroup(g)));
        m_out += QStringLiteral("</tr>\n");
        for (const ClassSummary &c : m_school.classes)
            sociometryOverviewRow(c);
        // The red marking this note refers to is the "low" class that sociometryOverviewRow puts
        // on the share of classes where too few answered.
        m_out
            += QStringLiteral("</table></div>\n<p class=\"note\">Cg — сплочённость: взаимные пары / (N(N−1)/2); КБВ "
                              "— (звёзды + предпочитаемые) / N; группы — по всем четырём вопросам. Красным — %1.</p>\n")
                   .arg(sociometryNote(SociometryNote::Kind::FewAnswered).text());
    }

    void writeClass(const ClassSummary &c) override
    {
        const ClassSociometry &s = c.sociometry;
        // A class with no choices gets no per-class sociometry at all. Its row in the school
        // overview is still written.
        if (!s.hasChoices())
            return;
        // The blocks are appended in this order, and each one writes its own heading. Moving a
        // call moves that block on the page.
        classFigures(s);
        readings(s);
        sexes(s);
        pupilFigures(c);
        groups(c);
        attention(c);
        sociomatrix(c);
        // Question −1 stands for all questions together, so the combined sociogram comes first and
        // then one sociogram per question.
        for (int q = -1; q < QuestionCount; ++q)
            figure(c, q);
    }

private:
    void sociometryOverviewRow(const ClassSummary &c)
    {
        const ClassSociometry &s = c.sociometry;
        m_out += QStringLiteral("<tr><td><a href=\"#%1\">%2</a></td>").arg(anchor(c.id), esc(c.name));
        // A class with neither a list nor choices gets one cell spanning all the remaining
        // columns, holding the note's cause. With four questions and four status groups, the span
        // is 3 + 8 + 1 + 4 = 16, matching the header.
        if (!s.hasList() && !s.hasChoices()) {
            m_out += QStringLiteral("<td colspan=\"%1\">%2</td></tr>\n")
                         .arg(3 + 2 * QuestionCount + 1 + StatusGroupCount)
                         .arg(sociometryNote(s).cause);
            return;
        }
        const QString empty = QStringLiteral("<td></td>");
        // With a list, the share is rounded to a whole percent: an answered share of 0.666 gives
        // qRound(66.6) = 67 %. The low class is added when the class is unreliable. Without a
        // list, the answered count is still shown, but the share cell stays empty.
        if (s.hasList())
            m_out += countCell(s.listed) + countCell(s.answered)
                + QStringLiteral("<td class=\"n%1\">%2 %</td>")
                      .arg(s.unreliable() ? QStringLiteral(" low") : QString())
                      .arg(qRound(100 * s.answeredShare()));
        else
            m_out += QStringLiteral("<td class=\"low\">нет списка</td>") + countCell(s.answered) + empty;
        // There are three levels of visibility. Cohesion needs only choices. Mutual-pair counts
        // also need a reliable class. КБВ and the group totals need statuses that are not
        // withheld. Empty cells keep every row the same width either way.
        const bool ready = s.hasChoices();
        const bool statuses = ready && !s.statusesWithheld();
        // One cell is written per entry of s.questions and one per entry of groupsTotal, so these
        // containers' sizes fix the row's width against the header.
        for (const QuestionFigures &f : s.questions)
            m_out += ready && !s.unreliable() ? countCell(f.mutualPairs) : empty;
        for (const QuestionFigures &f : s.questions)
            m_out += ready ? numberCell(f.cohesion) : empty;
        m_out += statuses ? numberCell(s.wellBeing) : empty;
        for (int n : s.groupsTotal)
            m_out += statuses ? countCell(n) : empty;
        m_out += QStringLiteral("</tr>\n");
    }

    // Each question's choices, mutual pairs, indices and groups, and what they mean.
    void classFigures(const ClassSociometry &s)
    {
        m_out
            += QStringLiteral("<h3>Социометрия: показатели класса</h3>\n<table class=\"figures\">\n<tr><th>Вопрос</th>"
                              "<th>Выборов</th><th>Взаимных пар (П)</th><th>Взаимность Кв = 2П / выборов</th>"
                              "<th>Сплочённость Cg = П / (N(N−1)/2)</th>");
        for (int g = 0; g < StatusGroupCount; ++g)
            m_out += QStringLiteral("<th>%1</th>").arg(statusGroupTitle(StatusGroup(g)));
        m_out += QStringLiteral("</tr>\n");
        const bool statuses = !s.statusesWithheld();
        // Group counts are blanked rather than left out when statuses are withheld, so the table
        // keeps its columns.
        auto groupCell = [statuses](int n) { return statuses ? countCell(n) : QStringLiteral("<td></td>"); };
        for (int q = 0; q < QuestionCount; ++q) {
            const QuestionFigures &f = s.questions[size_t(q)];
            // Mutual pairs are hidden for unreliable classes, as in the overview row. Reciprocity
            // and cohesion are always shown.
            m_out += QStringLiteral("<tr><td>%1</td>").arg(esc(questionTitle(q))) + countCell(f.choices)
                + (s.unreliable() ? QStringLiteral("<td></td>") : countCell(f.mutualPairs)) + numberCell(f.reciprocity)
                + numberCell(f.cohesion);
            for (int n : f.groups)
                m_out += groupCell(n);
            m_out += QStringLiteral("</tr>\n");
        }
        // The four empty cells stand under choices, pairs, reciprocity and cohesion, so the totals
        // of all four questions line up under the status-group columns.
        m_out += QStringLiteral("<tr><th>Все четыре</th><td></td><td></td><td></td><td></td>");
        for (int n : s.groupsTotal)
            m_out += groupCell(n);
        m_out += QStringLiteral("</tr>\n</table>\n");
        // КБВ and the isolation index are printed only when statuses are known. Otherwise the
        // caveat gives the note's cause instead.
        if (statuses)
            m_out += QStringLiteral("<p>Коэффициент благополучия взаимоотношений <strong>КБВ = (звёзды + "
                                    "предпочитаемые) / N = %1</strong>; индекс изолированности = изолированные / N = "
                                    "<strong>%2</strong>; N = %3 — учеников в списке.</p>\n")
                         .arg(decimal(s.wellBeing), decimal(s.isolation))
                         .arg(s.listed);
        else
            m_out += QStringLiteral("<p class=\"caveat\">Статусные группы, КБВ и индекс изолированности не "
                                    "определены: %1.</p>\n")
                         .arg(esc(sociometryNote(s).cause));
        // The thresholds are derived from PicksPerQuestion and QuestionCount. With 3 picks and
        // four questions, the average is 3; stars start at 6 in a question and at 24 over all
        // four; the preferred start at 3 and at 12.
        m_out += QStringLiteral(
            "<p class=\"note\">Все четыре вопроса — положительные выборы (до трёх одноклассников). Индекс "
            "статуса ученика = полученные выборы / (N − 1) в одном вопросе и полученные выборы / (4 (N − 1)) "
            "по всем четырём. Статусные группы — по числу полученных выборов, в сравнении со средним (%1 "
            "выбора на ученика в вопросе): звёзды — вдвое больше среднего и выше (от %2 в вопросе, от %3 по "
            "всем четырём), предпочитаемые — от среднего (от %1 / %4), принятые — хотя бы один выбор, "
            "изолированные — ни одного. Выбор себя не засчитан.</p>\n")
                     .arg(PicksPerQuestion)
                     .arg(2 * PicksPerQuestion)
                     .arg(2 * PicksPerQuestion * QuestionCount)
                     .arg(PicksPerQuestion * QuestionCount);
    }

    // Each figure with the sentence that reads it, and what each question measures.
    void readings(const ClassSociometry &s)
    {
        m_out += QStringLiteral("<ul class=\"readings\">\n");
        // Each reading line is escaped on its own and becomes one list item.
        for (const QString &line : classReadings(s))
            m_out += QStringLiteral("<li>%1</li>\n").arg(esc(line));
        m_out += QStringLiteral("</ul>\n<p class=\"note\">Что измеряет вопрос: ");
        QStringList meanings;
        for (int q = 0; q < QuestionCount; ++q)
            meanings << QStringLiteral("«%1» — %2").arg(esc(questionTitle(q)), esc(questionMeaning(q)));
        m_out += meanings.join(QStringLiteral("; ")) + QStringLiteral(".</p>\n");
    }

    // Each pupil's choices received, made and mutual, his status index and group.
    void pupilFigures(const ClassSummary &c)
    {
        const ClassSociometry &s = c.sociometry;
        // The column set depends on noNames, so the header and every row are built from the same
        // columns object.
        const Columns<PupilRow> columns = pupilColumns(m_options.noNames);
        m_out += QStringLiteral("<h3>Социометрия: ученики</h3>\n<table class=\"pupils\">\n<thead><tr>")
            + titlesHtml(columns) + QStringLiteral("</tr></thead>\n");
        bool bracketed = false;
        for (size_t i = 0; i < s.pupils.size(); ++i) {
            const SociometricPupil &p = s.pupils[i];
            const PupilRow row { c, p, pupilTexts(s, i) };
            // A row is shaded by its group only when its texts carry figures and statuses are
            // known. The class name is g followed by the numeric value of groupTotal.
            const bool shaded = row.texts.figures && !s.statusesWithheld();
            // This records whether any pupil outside the class list appeared while a list exists.
            // The explanation of bracketed numbers is then written once, after the table, and only
            // in that case.
            bracketed = bracketed || (!p.onList && s.hasList());
            m_out += (shaded ? QStringLiteral("<tr class=\"g%1\">").arg(int(p.groupTotal)) : QStringLiteral("<tr>"))
                + cellsHtml(columns, row) + QStringLiteral("</tr>\n");
        }
        m_out += QStringLiteral("</table>\n");
        if (bracketed)
            m_out += QStringLiteral("<p class=\"note\">Номер в скобках — ученик не из списка класса (см. "
                                    "«Проблемы»).</p>\n");
        // The note on indistinct names appears only if at least one pupil is indistinct. NameWidth
        // is the number of leading letters the survey keeps.
        if (std::any_of(s.pupils.begin(), s.pupils.end(), [](const SociometricPupil &p) { return p.indistinct(); }))
            m_out += QStringLiteral("<p class=\"note\">«Не различить» — имена этих учеников в списке совпадают в "
                                    "первых %1 буквах, а анкета хранит только их, поэтому ни их ответы, ни выборы, "
                                    "которые они получили, не различить; как исправить список — в разделе "
                                    "«Проблемы».</p>\n")
                         .arg(NameWidth);
    }

    // The groups of friends, then the microgroups of all four questions, and their pairs, by number and name.
    void groups(const ClassSummary &c)
    {
        // Friendship groups are written first, then the groups of any question.
        for (const Links links : { Links::Friendship, Links::AnyQuestion })
            groupsOf(c, links);
    }

    void groupsOf(const ClassSummary &c, Links links)
    {
        const ClassSociometry &s = c.sociometry;
        m_out
            += QStringLiteral("<h3>%1</h3>\n<p class=\"note\">%2</p>\n").arg(groupsTitle(links), groupsMeaning(links));
        // For unreliable classes the caveat is added, but the groups found among those who
        // answered are still listed.
        if (s.unreliable())
            m_out += QStringLiteral("<p class=\"caveat\">Ответили меньше двух третей класса: группы и пары неполны — "
                                    "здесь только найденные среди ответивших.</p>\n");
        const std::vector<std::vector<size_t>> all = groupsAndPairs(s, links);
        // An empty result gets a sentence worded for the kind of links, and no table.
        if (all.empty()) {
            m_out += links == Links::Friendship
                ? QStringLiteral("<p>Ни одной пары, выбравшей друг друга соседом по парте: групп и пар нет.</p>\n")
                : QStringLiteral("<p>Ни одной пары, выбравшей друг друга: групп и пар нет.</p>\n");
            return;
        }
        // The names column is added to the header only without noNames, matching the cell written
        // further down for each row.
        m_out += QStringLiteral("<table class=\"groups\">\n<tr><th></th><th>Размер</th><th>Участники</th>%1</tr>\n")
                     .arg(m_options.noNames ? QString() : QStringLiteral("<th>Имена</th>"));
        int number = 0;
        // Only entries of more than two members are numbered, counting from 1 within this kind of
        // links. Two-member entries are labelled as pairs and use up no number. Sizes 4, 2, 3 give
        // Группа 1, Пара, Группа 2.
        for (const std::vector<size_t> &members : all) {
            const QString kind
                = links == Links::Friendship ? QStringLiteral("Группа %1") : QStringLiteral("Микрогруппа %1");
            m_out += QStringLiteral("<tr><th>%1</th>%2<td>%3</td>")
                         .arg(members.size() > 2 ? kind.arg(++number) : QStringLiteral("Пара"))
                         .arg(countCell(int(members.size())), memberNumbers(s, members));
            if (!m_options.noNames)
                m_out += QStringLiteral("<td>%1</td>").arg(esc(memberNames(s, members)));
            m_out += QStringLiteral("</tr>\n");
        }
        m_out += QStringLiteral("</table>\n");
    }

    // The pupils to look at, with the reasons.
    void attention(const ClassSummary &c)
    {
        const ClassSociometry &s = c.sociometry;
        m_out += QStringLiteral("<h3>Требуют внимания</h3>\n");
        // When statuses are withheld, no list of pupils needing attention is made, and the note's
        // full text says why.
        if (s.statusesWithheld()) {
            m_out += QStringLiteral("<p>Список не составлен: %1.</p>\n").arg(esc(sociometryNote(s).text()));
            return;
        }
        const std::vector<Attention> who = needAttention(s);
        // With nobody to list, a sentence says so. A remark on indistinct pupils is added when any
        // pupil is indistinct, because their choices cannot be checked.
        if (who.empty()) {
            m_out += QStringLiteral("<p>Никого: каждого кто-то выбрал, и соседом по парте тоже, и у каждого "
                                    "ответившего есть взаимный выбор%1.</p>\n")
                         .arg(std::any_of(s.pupils.begin(), s.pupils.end(),
                                  [](const SociometricPupil &p) { return p.indistinct(); })
                                 ? QStringLiteral(" (кроме учеников, которых записи не различают)")
                                 : QString());
            return;
        }
        m_out += QStringLiteral("<ul class=\"attention\">\n");
        // Each pupil needing attention becomes one item, with all of that pupil's reasons joined
        // by semicolons.
        for (const Attention &a : who)
            m_out += QStringLiteral("<li><strong>%1</strong>: %2</li>\n")
                         .arg(attentionLabel(c, a.pupil), esc(a.reasons.join(QStringLiteral("; "))));
        m_out += QStringLiteral("</ul>\n");
    }

    // Boys and girls: who answered, the choices given to the other sex, and the pairs across.
    void sexes(const ClassSociometry &s)
    {
        // The counts of boys and girls are shown in every case, before the checks that may end the
        // paragraph early.
        m_out += QStringLiteral("<p>Ответили мальчиков: <strong>%1</strong>, девочек: <strong>%2</strong>. ")
                     .arg(s.boys)
                     .arg(s.girls);
        const double all = s.otherSexShare(-1);
        // The unreliable check comes first, so the share across all questions is used only for
        // reliable classes. It is NaN when no pupil who answered chose another pupil who answered.
        if (s.unreliable()) {
            m_out += QStringLiteral("Доля выборов другого пола не определена: ответили меньше двух третей "
                                    "класса.</p>\n");
            return;
        }
        if (std::isnan(all)) {
            m_out += QStringLiteral("Доля выборов другого пола неизвестна: никто из ответивших не выбрал ответившего "
                                    "(пол известен только у ответивших).</p>\n");
            return;
        }
        QStringList byQuestion;
        for (int q = 0; q < QuestionCount; ++q) {
            // A single question's share can be NaN on its own even when the overall share is
            // known. That question then reads "нет выборов".
            const double share = s.otherSexShare(q);
            byQuestion << QStringLiteral("%1 — %2").arg(questionTitle(q).toLower(),
                std::isnan(share) ? QStringLiteral("нет выборов") : QStringLiteral("%1 %").arg(qRound(100 * share)));
        }
        // Shares are rounded to whole percents: 0.347 becomes 35 %. mixedPairs counts mutual
        // boy–girl pairs.
        m_out += QStringLiteral("Выборы другого пола: <strong>%1 %</strong> (%2). Взаимных пар мальчик — девочка: "
                                "<strong>%3</strong>.")
                     .arg(qRound(100 * all))
                     .arg(byQuestion.join(QStringLiteral(", ")))
                     .arg(s.mixedPairs);
        // The split remark uses ClassSociometry::SplitShare as a percent, rounded the same way.
        if (s.splitBySex())
            m_out += QStringLiteral(" <strong>Класс делится на мальчиков и девочек:</strong> другому полу отдано "
                                    "меньше %1 % выборов.")
                         .arg(qRound(100 * ClassSociometry::SplitShare));
        m_out += QStringLiteral("</p>\n<p class=\"note\">Считаются выборы между ответившими: пол того, кто не "
                                "отвечал, неизвестен.</p>\n");
    }

    // Who chose whom in which questions, the mutual choices marked.
    void sociomatrix(const ClassSummary &c)
    {
        const ClassSociometry &s = c.sociometry;
        const MatrixLegend legend = matrixLegend();
        // The axes text begins the note's sentence, so only its first character is upper-cased, on
        // a copy; the legend itself is unchanged.
        QString axes = legend.axes;
        axes[0] = axes[0].toUpper();
        // The heading's %4 takes the fourth argument, the incomplete-data suffix. The note's %1 to
        // %3 take the axes, the cells and the questions.
        m_out += QStringLiteral("<h3>Социоматрица%4</h3>\n<p class=\"note\">%1; %2: %3.</p>\n"
                                "<div class=\"wide\"><table class=\"matrix\">\n<tr><th></th>")
                     .arg(axes, legend.cells, legend.questions,
                         s.statusesWithheld() ? QStringLiteral(" (данные неполны)") : QString());
        // Columns and rows both follow s.order, so each pupil has the same position across and
        // down, and the diagonal holds the self cells.
        for (size_t j : s.order)
            m_out += QStringLiteral("<th>%1</th>").arg(s.pupils[j].number);
        m_out += QStringLiteral("</tr>\n");
        for (size_t i : s.order) {
            m_out += QStringLiteral("<tr><th>%1%2</th>")
                         .arg(pupilLabel(c, s.pupils[i]),
                             s.pupils[i].indistinct() ? QStringLiteral(" (не различить)") : QString());
            // The row pupil is the chooser i and the column pupil is the chosen j.
            for (size_t j : s.order)
                m_out += matrixCellHtml(matrixCell(s, i, j));
            m_out += QStringLiteral("</tr>\n");
        }
        // The last row gives each column pupil's total received choices. The cell is blank where
        // that pupil's texts carry no figures.
        m_out += QStringLiteral("<tr><th>%1</th>").arg(legend.received);
        for (size_t j : s.order)
            m_out += pupilTexts(s, j).figures ? countCell(s.pupils[j].receivedTotal) : QStringLiteral("<td></td>");
        m_out += QStringLiteral("</tr>\n</table></div>\n<p class=\"note\">Жирным выделен номер вопроса, в котором "
                                "выбор взаимный: ученик столбца тоже выбрал ученика строки. Ученики одной "
                                "группы друзей стоят рядом: сначала группы, затем пары, затем остальные.</p>\n");
    }

    // Builds one matrix cell. The diagonal gets the self class, and a pair with no choices gets an
    // empty cell.
    static QString matrixCellHtml(const MatrixCell &cell)
    {
        if (cell.self)
            return QStringLiteral("<td class=\"self\"></td>");
        if (cell.questions.isEmpty())
            return QStringLiteral("<td></td>");
        // The numbers of the questions in which the choice is mutual in bold, the others plain.
        QStringList parts;
        // parts() yields each question number with whether that choice is mutual; a cell might
        // read "1, <b>3</b>".
        for (const auto &[question, isMutual] : cell.parts())
            parts << (isMutual ? QStringLiteral("<b>%1</b>") : QStringLiteral("%1")).arg(question);
        return QStringLiteral("<td>%1</td>").arg(parts.join(QStringLiteral(", ")));
    }

    // A target sociogram with, beside it, who is in each band and the mutual pairs, by number.
    void figure(const ClassSummary &c, int question)
    {
        const ClassSociometry &s = c.sociometry;
        // A negative question gives the heading for all four questions together.
        const QString heading = question < 0
            ? QStringLiteral("Социограмма класса %1: все четыре вопроса").arg(esc(c.name))
            : QStringLiteral("Социограмма класса %1: %2").arg(esc(c.name), esc(questionTitle(question).toLower()));
        m_out
            += QStringLiteral("<figure class=\"sociogram\">\n<figcaption><h3>%1%2</h3></figcaption>\n"
                              "<div class=\"sociogram-row\">\n<div class=\"picture\">")
                   .arg(heading, s.statusesWithheld() ? QStringLiteral(" (данные неполны, без статусов)") : QString());
        // The drawing's markup is appended first, and the page is then told through drewSociogram
        // that a sociogram was drawn.
        m_out += targetSociogram(s, question, c.name, m_options.noNames);
        m_page.drewSociogram();
        m_out += QStringLiteral("</div>\n");
        // The aside follows the picture inside the same row div, so the two sit side by side.
        sociogramAside(s, question);
        m_out += QStringLiteral("</div>\n</figure>\n");
    }

    // Who is in each band of a sociogram and the mutual pairs, by number.
    void sociogramAside(const ClassSociometry &s, int question)
    {
        m_out += QStringLiteral("<div class=\"aside\">\n<table>\n");
        // With statuses withheld the loop does not run, so the aside holds only the row of mutual
        // choices.
        for (int g = 0; g < StatusGroupCount && !s.statusesWithheld(); ++g) {
            QStringList who;
            for (size_t i = 0; i < s.pupils.size(); ++i) {
                // Indistinct pupils are left out of the bands and out of the pairs, since their
                // choices cannot be told apart.
                if (int(groupIn(s.pupils[i], question)) == g && !s.pupils[i].indistinct())
                    who << QString::number(s.pupils[i].number);
            }
            m_out += QStringLiteral("<tr><th>%1</th><td>%2</td></tr>\n")
                         .arg(statusGroupTitle(StatusGroup(g)),
                             who.isEmpty() ? QStringLiteral("—") : who.join(QStringLiteral(", ")));
        }
        // The mask selects the question, or all questions for −1, and is passed to mutual for each
        // pair.
        const quint8 mask = questionMask(question);
        QStringList pairs;
        for (size_t i = 0; i < s.pupils.size(); ++i) {
            // Starting j at i + 1 lists each unordered pair once, the lower index first. Pupils
            // numbered 5 and 9 give "5–9".
            for (size_t j = i + 1; j < s.pupils.size(); ++j) {
                if (s.mutual(i, j, mask) && !s.pupils[i].indistinct() && !s.pupils[j].indistinct())
                    pairs << QStringLiteral("%1–%2").arg(s.pupils[i].number).arg(s.pupils[j].number);
            }
        }
        m_out += QStringLiteral("<tr><th>Взаимные выборы</th><td>%1</td></tr>\n</table>\n<p class=\"note\">Номера — по "
                                "списку класса, как в таблице учеников.</p>\n</div>\n")
                     .arg(pairs.isEmpty() ? QStringLiteral("нет") : pairs.join(QStringLiteral(", ")));
    }
};

} // namespace

std::unique_ptr<HtmlSection> sociometrySection(HtmlPage &page)
{
    return std::make_unique<SociometrySection>(page);
}

} // namespace Report
