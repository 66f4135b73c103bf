/*
 * Turns a worked-out ClassSociometry into the texts and small records the report draws:
 * sociomatrix cells, a pupil's answered, sex and status cells, the member lists of groups,
 * readings of the class's figures, the pupils needing attention, the matrix legend and a note on a
 * missing or partial sociometry. Every function only reads the sociometry it is given. Each one
 * that shows a status or a status-based figure checks statusesWithheld() or unreliable() itself,
 * so a caller can use them in any order.
 */
#include "SociometryTexts.h"

#include "report/HtmlText.h"

#include <QStringList>

#include <algorithm>

namespace Report
{

// The chooser's row gives the bits; ANDing them with the reverse cell gives the questions chosen
// both ways. Example: bits 0b0101 and reverse 0b0100 give questions "1, 3", mutualIn 0b0100 and
// mutual true. Unlike chose(), choices is indexed directly, so it must be filled and both indices
// in range.
MatrixCell matrixCell(const ClassSociometry &s, size_t chooser, size_t chosen)
{
    MatrixCell cell;
    cell.self = chooser == chosen;
    const quint8 bits = s.choices[chooser][chosen];
    QStringList questions;
    for (int q = 0; q < QuestionCount; ++q) {
        if ((bits >> q) & 1)
            questions << QString::number(q + 1);
    }
    cell.questions = questions.join(QStringLiteral(", "));
    cell.chosenIn = bits;
    cell.mutualIn = bits & s.choices[chosen][chooser];
    cell.mutual = cell.mutualIn != 0;
    return cell;
}

// One entry per question chosen, in question order, numbered from 1 and flagged when mutual in
// that question: chosenIn 0b0101 with mutualIn 0b0100 gives (1, false), (3, true).
std::vector<std::pair<int, bool>> MatrixCell::parts() const
{
    std::vector<std::pair<int, bool>> out;
    for (int q = 0; q < QuestionCount; ++q) {
        if ((chosenIn >> q) & 1)
            out.emplace_back(q + 1, (mutualIn >> q) & 1);
    }
    return out;
}

PupilTexts pupilTexts(const ClassSociometry &s, size_t pupil)
{
    const SociometricPupil &p = s.pupils[pupil];
    PupilTexts t;
    const QString yes = QStringLiteral("да"), no = QStringLiteral("нет");
    // Twins come first because their records cannot be told apart. Every pupil sharing this twinOf
    // is counted, the first included, since its twinOf is its own index. "да" is given only when
    // all of them answered and "нет" when none did. Example: three twins with one answer give "не
    // различить". Sex stays empty.
    if (p.indistinct()) {
        int twins = 0, answered = 0;
        for (const SociometricPupil &o : s.pupils) {
            if (o.twinOf == p.twinOf) {
                ++twins;
                answered += o.answered;
            }
        }
        t.answered = answered == 0 ? no : answered == twins ? yes : QStringLiteral("не различить");
        t.status = QStringLiteral("не различить");
        t.figures = false;
        return t;
    }
    // A damaged line gives no sex and no figures; both cells carry the same words.
    if (p.damaged) {
        t.answered = t.status = QStringLiteral("запись повреждена");
        t.figures = false;
        return t;
    }
    t.answered = p.answered ? yes : no;
    if (p.answered)
        t.sex = p.male ? QStringLiteral("М") : QStringLiteral("Ж");
    // The status word agrees with the pupil's sex. The "(?)" below is added only when a status is
    // shown at all.
    t.status = s.statusesWithheld() ? QStringLiteral("нет данных") : statusGroupName(p.groupTotal, sexOf(p));
    if (p.statusUncertain() && !s.statusesWithheld())
        t.status += QStringLiteral(" (?)");
    return t;
}

// The list numbers are sorted, not the indices, so the text reads "4, 7, 12" whatever order the
// members come in. No members give an empty string.
QString memberNumbers(const ClassSociometry &s, const std::vector<size_t> &members)
{
    std::vector<int> numbers;
    for (size_t i : members)
        numbers.push_back(s.pupils[i].number);
    std::sort(numbers.begin(), numbers.end());
    QStringList texts;
    for (int n : numbers)
        texts << QString::number(n);
    return texts.join(QStringLiteral(", "));
}

// Orders by list number like memberNumbers, so numbers and names line up when both are shown.
QString memberNames(const ClassSociometry &s, const std::vector<size_t> &members)
{
    std::vector<size_t> sorted = members;
    std::sort(
        sorted.begin(), sorted.end(), [&](size_t a, size_t b) { return s.pupils[a].number < s.pupils[b].number; });
    QStringList names;
    for (size_t i : sorted)
        names << s.pupils[i].fullName;
    return names.join(QStringLiteral(", "));
}

// A copy: the groups in the order sociometry() gives them, then each pair as a two-member group
// after them.
std::vector<std::vector<size_t>> groupsAndPairs(const ClassSociometry &s, Links links)
{
    const bool friends = links == Links::Friendship;
    std::vector<std::vector<size_t>> all = friends ? s.groups : s.microgroups;
    for (const auto &[a, b] : friends ? s.pairs : s.micropairs)
        all.push_back({ a, b });
    return all;
}

QString groupsTitle(Links links)
{
    return links == Links::Friendship ? QStringLiteral("Группы друзей")
                                      : QStringLiteral("Микрогруппы по всем вопросам");
}

QString groupsMeaning(Links links)
{
    return links == Links::Friendship
        ? QStringLiteral("Двое — друзья, если выбрали друг друга соседом по парте: этот вопрос о близости и "
                         "симпатии. Группа — не меньше трёх учеников, каждые двое из которых друзья; пара — друзья, "
                         "не входящие вместе ни в одну группу.")
        : QStringLiteral("Двое связаны, если выбрали друг друга в одном и том же вопросе, в любом из четырёх: "
                         "взаимный выбор старосты или напарника по олимпиаде говорит о доверии в деле, а не о "
                         "дружбе. Микрогруппа — не меньше трёх учеников, каждые двое из которых связаны; пара — "
                         "связанные двое, не входящие вместе ни в одну микрогруппу.");
}

// Only friendship groups and pairs count here, not microgroups. Groups are numbered from 1 in
// their order in s.groups. A pupil in none gives an empty string.
QString friendsOf(const ClassSociometry &s, size_t pupil)
{
    QStringList in;
    for (size_t g = 0; g < s.groups.size(); ++g) {
        if (std::find(s.groups[g].begin(), s.groups[g].end(), pupil) != s.groups[g].end())
            in << QStringLiteral("группа %1 (%2)").arg(g + 1).arg(memberNumbers(s, s.groups[g]));
    }
    for (const auto &[a, b] : s.pairs) {
        if (a == pupil || b == pupil)
            in << QStringLiteral("пара с № %1").arg(s.pupils[a == pupil ? b : a].number);
    }
    return in.join(QStringLiteral(", "));
}

// question is 0 to 3, the index into the four meanings.
QString questionMeaning(int question)
{
    static const char *const meanings[] = {
        "с кем хочется быть рядом: близость и симпатия",
        "кому доверили бы руководить классом: лидерство",
        "с кем пошли бы на общее дело, где важен результат: доверие в деле",
        "кому доверили бы трудную учебную задачу: признание в учёбе",
    };
    return QString::fromUtf8(meanings[question]);
}

// The answered line needs a list. Kv is shown for FromRecords too, because unreliable() is false
// without a list. Everything after statusesWithheld() needs statuses.
QStringList classReadings(const ClassSociometry &s)
{
    using namespace Thresholds;
    QStringList lines;
    if (s.hasList())
        lines << QStringLiteral("Ответили %1 из %2 (%3 %)%4.")
                     .arg(s.answered)
                     .arg(s.listed)
                     .arg(qRound(100 * s.answeredShare()))
                     .arg(s.unreliable()
                             ? QStringLiteral(" — меньше двух третей: статусов нет, данные неполны")
                             : QStringLiteral(" — не меньше двух третей: данных достаточно для выводов о классе"));
    int choices = 0, pairs = 0;
    for (const QuestionFigures &f : s.questions) {
        choices += f.choices;
        pairs += f.mutualPairs;
    }
    if (choices > 0 && !s.unreliable()) {
        // Pooled over the questions, not a mean of their reciprocities: 60 choices with 12 mutual
        // pairs give 2 × 12 / 60 = 0.4.
        const double kv = 2.0 * pairs / choices;
        lines << QStringLiteral("Взаимность Кв по всем вопросам = %1 — %2 (меньше %3 — большинство выборов без "
                                "ответа, больше %4 — в основном взаимны).")
                     .arg(decimal(kv),
                         kv < ReciprocityLow ? QStringLiteral("большинство выборов остались без взаимности")
                             : kv < ReciprocityThird ? QStringLiteral("взаимна примерно треть выборов")
                             : kv < ReciprocityHalf ? QStringLiteral("взаимна примерно половина выборов")
                             : kv > ReciprocityHigh ? QStringLiteral("большинство выборов взаимны")
                                                    : QStringLiteral("взаимно больше половины выборов"),
                         decimal(ReciprocityLow), decimal(ReciprocityHigh));
    }
    if (s.statusesWithheld())
        return lines;
    // With three choices each, a pupil is in three mutual pairs at most: Cg cannot pass 3/(N−1).
    if (choices > 0 && s.listed > 1) {
        // The mean of the four per-question cohesions. For N = 26 the stated bound is 3/25 = 0.12.
        double cohesion = 0;
        for (const QuestionFigures &f : s.questions)
            cohesion += f.cohesion / QuestionCount;
        lines << QStringLiteral("Сплочённость Cg (среднее по вопросам) = %1. При трёх выборах на вопрос Cg не бывает "
                                "больше 3/(N−1) = %2: сравнивайте её с другими классами этого опроса, а не с нормами "
                                "методик, где число выборов не ограничено.")
                     .arg(decimal(cohesion), decimal(3.0 / (s.listed - 1)));
    }
    QStringList twins;
    for (size_t i = 0; i < s.pupils.size(); ++i) {
        // Only the first of each twin set has twinOf equal to its own index, so each set is listed
        // once, its numbers joined by "; ".
        if (s.pupils[i].twinOf == int(i))
            twins << numbersOf(s, i);
    }
    if (!twins.isEmpty())
        lines << QStringLiteral("N включает учеников, которых записи не различают (№ %1): статуса у них нет, "
                                "поэтому КБВ и индекс изолированности могут быть ниже настоящих.")
                     .arg(twins.join(QStringLiteral("; ")));
    // KBV is read by threshold first. Below WellBeingLow, the isolation index decides between
    // "низкий" and "невысокий".
    const double kbv = s.wellBeing, iso = s.isolation;
    const bool manyIsolated = iso > IsolationHigh;
    lines << QStringLiteral("КБВ = %1 — %2 (высокий — больше %3: звёзд и предпочитаемых больше половины класса; "
                            "низкий — меньше %4 при многих изолированных).")
                 .arg(decimal(kbv),
                     kbv > WellBeingHigh       ? QStringLiteral("высокий")
                         : kbv >= WellBeingLow ? QStringLiteral("средний")
                         : manyIsolated        ? QStringLiteral("низкий")
                                        : QStringLiteral("невысокий, но изолированных немного"),
                     decimal(WellBeingHigh), decimal(WellBeingLow));
    // The first arg() fills %1 to %3. The second then fills %4, the lowest marker left, with
    // IsolationHigh as a whole percent.
    lines << QStringLiteral("Индекс изолированности = %1 — %2 (много — больше %3, то есть ни разу не выбраны больше "
                            "%4 % класса).")
                 .arg(decimal(iso),
                     manyIsolated  ? QStringLiteral("изолированных много")
                         : iso > 0 ? QStringLiteral("изолированные есть, но их немного")
                                   : QStringLiteral("изолированных нет"),
                     decimal(IsolationHigh))
                 .arg(qRound(100 * IsolationHigh));
    return lines;
}

// Empty when statuses are withheld or there is nothing to show.
std::vector<Attention> needAttention(const ClassSociometry &s)
{
    std::vector<Attention> out;
    if (s.statusesWithheld() || !s.hasChoices())
        return out;
    for (size_t i = 0; i < s.pupils.size(); ++i) {
        const SociometricPupil &p = s.pupils[i];
        // A twin set appears once, under its first, and only when nobody chose any of them. Sets
        // that received choices are skipped by the indistinct() check below.
        if (p.twinOf == int(i) && p.receivedTotal == 0) {
            // Twins hold what they received together: nobody chose either of them.
            out.push_back({ i, { QStringLiteral("никто не выбрал ни одного из них ни в одном вопросе") }, 0 });
            continue;
        }
        // A damaged record's pupil has no status: the tables mark him, the list does not call him isolated.
        if (!p.onList || p.indistinct() || p.damaged)
            continue;
        Attention a { i, {}, 0 };
        int isolatedIn = 0;
        // Counts the questions in which nobody chose the pupil.
        for (int r : p.received)
            isolatedIn += r == 0;
        const bool noDeskMate = p.received[size_t(FriendshipQuestion)] == 0;
        if (p.receivedTotal == 0) {
            a.reasons << (p.answered ? QStringLiteral("никто не выбрал ни в одном вопросе")
                                     : QStringLiteral("никто из ответивших не выбрал ни в одном вопросе"));
            a.concern = 0;
        } else {
            if (noDeskMate)
                a.reasons << QStringLiteral("никто не выбрал соседом по парте");
            if (isolatedIn >= 2)
                a.reasons << QStringLiteral("%1 в %2 вопросах из %3")
                                 .arg(bySex(p, "не выбран", "не выбрана", "не выбран(а)"))
                                 .arg(isolatedIn)
                                 .arg(QuestionCount);
            if (p.answered && p.mutualTotal == 0)
                a.reasons << QStringLiteral("ни одного взаимного выбора");
            // Concern ranks the reasons, lowest first. 0 means never chosen. 1 means no desk mate
            // and unchosen in at least two questions. 2 means no desk mate only. 3 means unchosen
            // in two or more questions but with a desk mate. 4 means the rest. Example: received
            // {0, 1, 0, 2} gives no desk mate with isolatedIn 2, so concern 1.
            a.concern = noDeskMate ? (isolatedIn >= 2 ? 1 : 2) : isolatedIn >= 2 ? 3 : 4;
        }
        if (!p.answered)
            a.reasons << bySex(p, "не отвечал", "не отвечала", "не отвечал(а)");
        if (p.statusUncertain())
            a.reasons << QStringLiteral("(?) статус зависит от повторной анкеты одноклассника");
        // A concern-4 pupil is listed only when the pupil did not answer, has no mutual choice, or
        // has an uncertain status.
        if (!a.reasons.isEmpty())
            out.push_back(std::move(a));
    }
    // Stable, so pupils of equal concern keep list order.
    std::stable_sort(
        out.begin(), out.end(), [](const Attention &a, const Attention &b) { return a.concern < b.concern; });
    return out;
}

// Questions are numbered from 1 with lower-case titles, matching the numbers matrixCell puts in
// cells.
MatrixLegend matrixLegend()
{
    QStringList questions;
    for (int q = 0; q < QuestionCount; ++q)
        questions << QStringLiteral("%1 — %2").arg(q + 1).arg(questionTitle(q).toLower());
    return { QStringLiteral("строка — кто выбирал, столбец — кого выбрали"),
        QStringLiteral("в клетке — номера вопросов"), questions.join(QStringLiteral(", ")),
        QStringLiteral("Получено") };
}

// The cause alone when there is no effect, as for NoChoices.
QString SociometryNote::text() const
{
    return effect.isEmpty() ? cause : cause + QStringLiteral(": ") + effect;
}

// None builds no note: it breaks out of the switch to the empty note at the end.
SociometryNote sociometryNote(SociometryNote::Kind kind)
{
    using Kind = SociometryNote::Kind;
    const QString none = QStringLiteral("социометрии нет");
    switch (kind) {
    case Kind::None:
        break;
    case Kind::NoList:
        return { kind, QStringLiteral("список класса не найден"), none };
    case Kind::ListUnreadable:
        return { kind, QStringLiteral("список класса не прочитан"), none };
    case Kind::NoChoices:
        return { kind, QStringLiteral("никто не выбрал ни одного одноклассника"), {} };
    case Kind::FewAnswered:
        return { kind, QStringLiteral("ответили меньше двух третей класса"),
            QStringLiteral("данные неполны, статусы не определены") };
    case Kind::FromRecords:
        return { kind, QStringLiteral("список класса не найден"),
            QStringLiteral("социометрия построена по фамилиям в записях: число учеников, отсутствовавшие и полные "
                           "имена неизвестны, статусы не определены") };
    }
    return {};
}

// Each state other than Ready has its own kind. A Ready class gets a note only when fewer than two
// thirds answered.
SociometryNote sociometryNote(const ClassSociometry &s)
{
    using Kind = SociometryNote::Kind;
    switch (s.state) {
    case ClassSociometry::State::NoList:
        return sociometryNote(Kind::NoList);
    case ClassSociometry::State::ListUnreadable:
        return sociometryNote(Kind::ListUnreadable);
    case ClassSociometry::State::NoAnswers:
        return sociometryNote(Kind::NoChoices);
    case ClassSociometry::State::FromRecords:
        return sociometryNote(Kind::FromRecords);
    case ClassSociometry::State::Ready:
        break;
    }
    return sociometryNote(s.unreliable() ? Kind::FewAnswered : Kind::None);
}

} // namespace Report
