/*
 * Matches each class of the present survey to a class of an earlier one by the names the two
 * share, then compares each matched pair pupil by pupil and figure by figure. compareSurveys picks
 * the pairs, notes merged and split classes, and lists the classes on either side left without a
 * match. It then hands each ClassChange to ClassComparer::run, which fills in the pupils'
 * presence, statuses and changes, the index lists of stars, isolated pupils and group members, and
 * the class and subject figures. The figure and measure tables are built once and kept in statics,
 * so a ClassFigure pointer held by a ClassChange stays valid. MeasureChange rounds values to the
 * places shown before comparing them, so a mark agrees with the numbers the reader sees.
 */
#include "Dynamics.h"

#include "report/SubjectNames.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace Report
{

namespace
{

// The names a class is known by: its list's, or without one its records' surnames.
std::set<Name> namesOf(const ClassSummary &c)
{
    // A set, so a name written twice counts once when classes are matched.
    std::set<Name> names;
    // With a list, only on-list pupils with a non-blank key count, and the records are not
    // consulted at all.
    if (c.sociometry.hasList()) {
        for (const SociometricPupil &p : c.sociometry.pupils) {
            if (p.onList && !isBlank(p.key))
                names.insert(p.key);
        }
        return names;
    }
    for (const RecordRef &ref : c.records) {
        if (!isBlank(ref.record->surname))
            names.insert(ref.record->surname);
    }
    return names;
}

// Counts the names of a that are also in b; for {A, B, C} and {B, C, D} it gives 2.
int sharedNames(const std::set<Name> &a, const std::set<Name> &b)
{
    int n = 0;
    for (const Name &name : a)
        n += b.count(name) ? 1 : 0;
    return n;
}

// The list pupil of a class by the name the records hold; nullptr when none.
const SociometricPupil *listPupil(const ClassSociometry &s, const Name &key, size_t *index = nullptr)
{
    // Returns the first on-list pupil with this key, and writes index only when one is found.
    for (size_t i = 0; i < s.pupils.size(); ++i) {
        if (s.pupils[i].onList && s.pupils[i].key == key) {
            if (index)
                *index = i;
            return &s.pupils[i];
        }
    }
    return nullptr;
}

// The groups hold indices into s.pupils, so pupil must be an index into that same vector.
bool inAGroup(const ClassSociometry &s, size_t pupil)
{
    return std::any_of(s.groups.begin(), s.groups.end(),
        [&](const std::vector<size_t> &g) { return std::find(g.begin(), g.end(), pupil) != g.end(); });
}

// What became of a pupil found in one survey or both.
PupilChange::Change changeOf(const PupilChange &p)
{
    using P = PupilChange::Presence;
    using C = PupilChange::Change;
    // Presence is checked first, so a new or departed pupil gets New or Left even without
    // comparable statuses.
    if (p.presence == P::New)
        return C::New;
    if (p.presence == P::Left)
        return C::Left;
    if (!p.comparable())
        return C::Unknown;
    // Isolation is tested before the index, so a pupil who enters or leaves isolation gets that
    // change and not Better or Worse.
    const bool wasIsolated = p.groupThen == StatusGroup::Isolated;
    const bool isIsolated = p.groupNow == StatusGroup::Isolated;
    if (wasIsolated && isIsolated)
        return C::StayedIsolated;
    if (!wasIsolated && isIsolated)
        return C::BecameIsolated;
    if (wasIsolated && !isIsolated)
        return C::LeftIsolation;
    // Compared as shown, to two places.
    const double step = std::round(p.indexNow * 100) - std::round(p.indexThen * 100);
    // Both sides are whole hundredths, so the step is met exactly: 0.444 to 0.456 rounds to 44 and
    // 46, a step of 2 hundredths, and a difference that prints as the threshold is never lost to
    // floating error.
    if (step >= std::round(StatusIndexStep * 100))
        return C::Better;
    if (-step >= std::round(StatusIndexStep * 100))
        return C::Worse;
    return C::Same;
}

class ClassComparer
{
public:
    // Keeps references only: change.now and change.then must be set and outlive the comparer.
    ClassComparer(ClassChange &change)
        : m_c(change)
        , m_now(change.now->sociometry)
        , m_then(change.then->sociometry)
    {
    }

    // Sets the two flags and the reason first, fills pupils only when both lists exist, and
    // compares the figures in every case.
    void run()
    {
        m_c.pupilsCompared = m_now.hasList() && m_then.hasList();
        // Statuses need matched pupils, statuses given in both surveys and choices in both.
        m_c.statusesCompared = m_c.pupilsCompared && !m_now.statusesWithheld() && !m_then.statusesWithheld()
            && m_now.hasChoices() && m_then.hasChoices();
        // The reason names which survey lacks a list, or says that neither has one.
        if (!m_c.pupilsCompared)
            m_c.withheldWhy = QStringLiteral("нет списка класса %1: учеников не сопоставить")
                                  .arg(!m_now.hasList() && !m_then.hasList() ? QStringLiteral("ни в одном опросе")
                                          : m_now.hasList() ? QStringLiteral("в прошлом опросе")
                                                            : QStringLiteral("в этом опросе"));
        else if (!m_c.statusesCompared)
            m_c.withheldWhy = statusesWithheldWhy() + QStringLiteral(": статусы и их изменения не определены");
        if (m_c.pupilsCompared)
            comparePupils();
        compareFigures();
    }

private:
    // Why a survey gives no statuses of the class; empty when it gives them.
    static QString noStatuses(const ClassSociometry &s)
    {
        // No choices is checked before withheld statuses, so a class where nobody chose gets that
        // reason alone.
        if (!s.hasChoices())
            return QStringLiteral("никто никого не выбрал");
        if (s.statusesWithheld())
            return QStringLiteral("ответили %1 из %2 — меньше двух третей класса").arg(s.answered).arg(s.listed);
        return {};
    }

    // "в этом опросе ответили 3 из 9 — меньше двух третей класса", "в обоих опросах никто никого не выбрал".
    QString statusesWithheldWhy() const
    {
        const QString now = noStatuses(m_now), then = noStatuses(m_then);
        // Equal reasons merge: both "никто никого не выбрал" give "в обоих опросах никто никого не
        // выбрал", while two different counts of answers give two parts joined by "; ".
        if (!now.isEmpty() && now == then)
            return QStringLiteral("в обоих опросах ") + now;
        QStringList why;
        if (!now.isEmpty())
            why << QStringLiteral("в этом опросе ") + now;
        if (!then.isEmpty())
            why << QStringLiteral("в прошлом опросе ") + then;
        return why.join(QStringLiteral("; "));
    }

    void comparePupils()
    {
        // Walks the present list in order, so present pupils keep the list's order in m_c.pupils.
        for (size_t i = 0; i < m_now.pupils.size(); ++i) {
            const SociometricPupil &now = m_now.pupils[i];
            if (!now.onList)
                continue;
            PupilChange p;
            p.key = now.key;
            p.fullName = now.fullName;
            p.number = now.number;
            p.answeredNow = now.answered;
            // Sex comes from the present answer, and the earlier answer is used only when the
            // pupil did not answer now.
            if (now.answered) {
                p.male = now.male;
                p.sexKnown = true;
            }
            // Present figures are filled in only when this survey gives them; otherwise nowKnown
            // stays false.
            if (known(m_now, now)) {
                p.nowKnown = true;
                p.receivedNow = now.received;
                p.totalNow = now.receivedTotal;
                p.groupNow = now.groupTotal;
                p.indexNow = now.statusTotal;
                p.inGroupNow = inAGroup(m_now, i);
            }
            size_t j = 0;
            const SociometricPupil *then = sameChild(now, j);
            // Recording the match keeps an earlier pupil from being taken twice and from being
            // listed again as one who left.
            if (then)
                m_matchedThen.insert(j);
            if (!then) {
                p.presence = PupilChange::Presence::New;
            } else {
                p.answeredThen = then->answered;
                if (!p.sexKnown && then->answered) {
                    p.male = then->male;
                    p.sexKnown = true;
                }
                takeThen(p, *then, j);
            }
            // A new pupil is new, twin or not; a staying twin's change cannot be told, nor one of a
            // damaged record, nor one that rests on which of a classmate's records counts.
            using C = PupilChange::Change;
            // The order sets the precedence: a new pupil is New, then indistinct beats damaged,
            // and damaged beats a status resting on a repeat.
            p.change = !then                                       ? changeOf(p)
                : now.indistinct() || then->indistinct()           ? C::Indistinct
                : now.damaged || then->damaged                     ? C::Damaged
                : now.statusUncertain() || then->statusUncertain() ? C::RestsOnRepeat
                                                                   : changeOf(p);
            m_c.pupils.push_back(p);
        }
        // Those who left come after the class's last number.
        int next = int(m_now.pupils.size());
        for (const SociometricPupil &then : m_then.pupils) {
            // The earlier pupil's index is found from its address in the vector, the same index
            // that m_matchedThen holds.
            if (!then.onList || m_matchedThen.count(size_t(&then - m_then.pupils.data())))
                continue;
            PupilChange p;
            p.presence = PupilChange::Presence::Left;
            p.key = then.key;
            p.fullName = then.fullName;
            p.number = ++next;
            p.answeredThen = then.answered;
            p.male = then.male;
            p.sexKnown = then.answered;
            takeThen(p, then, size_t(&then - m_then.pupils.data()));
            // Departed stars are added here because findStars skips them; the index is read before
            // push_back, so it is this pupil's.
            if (p.thenKnown && then.groupTotal == StatusGroup::Star)
                m_c.starsThen.push_back(m_c.pupils.size());
            p.change = changeOf(p);
            m_c.pupils.push_back(p);
        }
        // Each list holds indices into m_c.pupils, and only pupils with comparable statuses enter
        // them.
        for (size_t k = 0; k < m_c.pupils.size(); ++k) {
            const PupilChange &p = m_c.pupils[k];
            if (!p.comparable())
                continue;
            if (p.change == PupilChange::Change::StayedIsolated)
                m_c.stayedIsolated.push_back(k);
            if (p.change == PupilChange::Change::BecameIsolated)
                m_c.becameIsolated.push_back(k);
            if (p.change == PupilChange::Change::LeftIsolation)
                m_c.leftIsolation.push_back(k);
            // Joining or leaving a group uses the group flags alone, whatever the status change
            // was.
            if (!p.inGroupThen && p.inGroupNow)
                m_c.joinedGroup.push_back(k);
            if (p.inGroupThen && !p.inGroupNow)
                m_c.leftGroup.push_back(k);
        }
        findStars();
        // Departed stars were added before present ones, with higher indices, so sorting puts
        // starsThen back in the order of m_c.pupils.
        std::sort(m_c.starsThen.begin(), m_c.starsThen.end());
    }

    // The earlier list's pupil who is this one: the same full name, or else the same 12 letters
    // where no other name on either list has them; nullptr for a new pupil.
    const SociometricPupil *sameChild(const SociometricPupil &now, size_t &index) const
    {
        // An exact full name wins first, and an earlier pupil already matched is skipped.
        for (size_t j = 0; j < m_then.pupils.size(); ++j) {
            const SociometricPupil &then = m_then.pupils[j];
            if (then.onList && then.fullName == now.fullName && !m_matchedThen.count(j)) {
                index = j;
                return &then;
            }
        }
        auto holders = [&](const ClassSociometry &s) {
            return std::count_if(s.pupils.begin(), s.pupils.end(),
                [&](const SociometricPupil &p) { return p.onList && p.key == now.key; });
        };
        // Falls back to the key only when exactly one on-list pupil holds it on each list; two
        // holders on either side give no match.
        if (holders(m_now) != 1 || holders(m_then) != 1)
            return nullptr;
        const SociometricPupil *then = listPupil(m_then, now.key, &index);
        return then && !m_matchedThen.count(index) ? then : nullptr;
    }

    // Whether a survey gives this pupil's received choices and status.
    static bool known(const ClassSociometry &s, const SociometricPupil &p)
    {
        // A survey gives a pupil's figures only with a list, choices and statuses, and only for a
        // pupil who is neither indistinct nor damaged.
        return s.hasChoices() && s.hasList() && !s.statusesWithheld() && !p.indistinct() && !p.damaged;
    }

    void takeThen(PupilChange &p, const SociometricPupil &then, size_t index)
    {
        // When the earlier survey does not give the figures, thenKnown stays false and the earlier
        // fields keep their defaults.
        if (!known(m_then, then))
            return;
        p.thenKnown = true;
        p.receivedThen = then.received;
        p.totalThen = then.receivedTotal;
        p.groupThen = then.groupTotal;
        p.indexThen = then.statusTotal;
        p.inGroupThen = inAGroup(m_then, index);
    }

    // The stars of each survey, those who left among them.
    void findStars()
    {
        // Only pupils present now are read here; stars who left were added in comparePupils.
        for (size_t k = 0; k < m_c.pupils.size(); ++k) {
            const PupilChange &p = m_c.pupils[k];
            if (p.presence == PupilChange::Presence::Left)
                continue;
            if (p.nowKnown && p.groupNow == StatusGroup::Star)
                m_c.starsNow.push_back(k);
            if (p.thenKnown && p.groupThen == StatusGroup::Star)
                m_c.starsThen.push_back(k);
        }
    }

    void compareFigures()
    {
        // A subject as the two classes name it: «Математика / алгебра» from class 6 to 7.
        const int low = std::min(m_c.then->id.number, m_c.now->id.number);
        const int high = std::max(m_c.then->id.number, m_c.now->id.number);
        for (const ClassFigure &f : classFigures()) {
            const QString name
                = f.subject < 0 ? f.name : f.name + QStringLiteral(": ") + subjectName(f.subject, low, high);
            // &f points into the static vector returned by classFigures, so the pointer stays
            // valid after this call.
            m_c.figures.push_back({ &f, f.value(*m_c.then), f.value(*m_c.now), name });
        }
    }

    ClassChange &m_c;
    const ClassSociometry &m_now;
    const ClassSociometry &m_then;
    std::set<size_t> m_matchedThen; // the earlier list's pupils already found
};

// The word for a boy, a girl, or a pupil whose sex is not known.
QString word(const PupilChange &p, const char *male, const char *female, const char *unknown)
{
    // The unknown form is used whenever the sex is not known, whatever male holds.
    return QString::fromUtf8(!p.sexKnown ? unknown : p.male ? male : female);
}

// A figure of the class, of the kind given, from its figures in one survey.
ClassFigure figureOfClass(const QString &name, FigureKind kind, std::function<double(const ClassFiguresAt &)> get)
{
    // get is captured by value, so the figure keeps its own copy of the getter.
    return { name, kind, [get](const ClassSummary &c) { return get(classFiguresAt(c)); } };
}

// A figure of a subject in the class: "Интерес" of subject 0, shown "Интерес: Алгебра".
ClassFigure figureOfSubject(
    const char *name, int subject, FigureKind kind, double (*get)(const ClassSummary &, int subject))
{
    // The subject index is stored with the figure, and compareFigures uses it to name the figure
    // after the subject.
    return { QString::fromUtf8(name), kind, [get, subject](const ClassSummary &c) { return get(c, subject); },
        subject };
}

// A subject's figures in the class.
const SubjectSummary &of(const ClassSummary &c, int subject)
{
    // subject must be a valid index into c.subjects.
    return c.subjects[size_t(subject)];
}

// The class's figures, then each subject's; a share in percent, as its name says.
std::vector<ClassFigure> makeClassFigures()
{
    using F = const ClassFiguresAt &;
    // The order is the class figures, one figure per status group, then six figures for each
    // subject, subject by subject.
    std::vector<ClassFigure> figures {
        figureOfClass(QStringLiteral("В списке"), FigureKind::Count, [](F f) { return f.listed; }),
        figureOfClass(QStringLiteral("Ответили"), FigureKind::Count, [](F f) { return f.answered; }),
        figureOfClass(
            QStringLiteral("Взаимных пар (по вопросам)"), FigureKind::Count, [](F f) { return f.mutualPairs; }),
        figureOfClass(QStringLiteral("КБВ"), FigureKind::Mean, [](F f) { return f.wellBeing; }),
        figureOfClass(
            QStringLiteral("Сплочённость Cg (среднее по вопросам)"), FigureKind::Mean, [](F f) { return f.cohesion; }),
    };
    for (int g = 0; g < StatusGroupCount; ++g)
        figures.push_back(figureOfClass(
            statusGroupTitle(StatusGroup(g)), FigureKind::Count, [g](F f) { return f.groups[size_t(g)]; }));
    using C = const ClassSummary &;
    for (int i = 0; i < SubjectCount; ++i) {
        figures.insert(figures.end(),
            {
                figureOfSubject("Средняя оценка", i, FigureKind::Mean, [](C c, int s) { return of(c, s).meanGrade; }),
                figureOfSubject("Интерес", i, FigureKind::Mean, [](C c, int s) { return of(c, s).meanInterest; }),
                figureOfSubject(
                    "Домашняя работа, мин", i, FigureKind::Mean, [](C c, int s) { return of(c, s).meanHomework; }),
                figureOfSubject(
                    "Отвлечение, мин", i, FigureKind::Mean, [](C c, int s) { return of(c, s).meanDistraction; }),
                figureOfSubject(
                    "Любимый учитель, %", i, FigureKind::Share, [](C c, int s) { return 100 * c.favouriteShare(s); }),
                figureOfSubject("Требовательный учитель, %", i, FigureKind::Share,
                    [](C c, int s) { return 100 * c.demandingShare(s); }),
            });
    }
    return figures;
}

} // namespace

QString statusText(const PupilChange &p, bool then)
{
    // The then column is empty for a new pupil and the now column for one who left.
    const bool on = then ? p.presence != PupilChange::Presence::New : p.presence != PupilChange::Presence::Left;
    if (!on)
        return {};
    // Sex::Unknown is used when the sex is not known, so the status name takes its neutral form.
    const Sex sex = !p.sexKnown ? Sex::Unknown : p.male ? Sex::Male : Sex::Female;
    if (then ? p.thenKnown : p.nowKnown)
        return statusGroupName(then ? p.groupThen : p.groupNow, sex);
    // An indistinct pupil shows "не различить" in place of the status; any other pupil without
    // figures shows "нет данных".
    return p.change == PupilChange::Change::Indistinct ? changeText(p) : QStringLiteral("нет данных");
}

QString changeText(const PupilChange &p)
{
    using C = PupilChange::Change;
    switch (p.change) {
    // An unknown change gives an empty text.
    case C::Unknown:
        return {};
    case C::New:
        return word(p, "новый ученик", "новая ученица", "новый ученик (ученица)");
    case C::Left:
        return word(p, "выбыл", "выбыла", "выбыл(а)");
    case C::Indistinct:
        return QStringLiteral("не различить");
    case C::Damaged:
        return QStringLiteral("не определить: запись повреждена");
    case C::RestsOnRepeat:
        return QStringLiteral("не определить: статус зависит от повторной анкеты");
    case C::StayedIsolated:
        return word(p, "остался изолированным", "осталась изолированной", "остался(ась) изолированным(ой)");
    case C::BecameIsolated:
        return word(p, "стал изолированным", "стала изолированной", "стал(а) изолированным(ой)");
    case C::LeftIsolation:
        return word(p, "вышел из изоляции", "вышла из изоляции", "вышел(а) из изоляции");
    case C::Better:
        return QStringLiteral("положение улучшилось");
    case C::Worse:
        return QStringLiteral("положение ухудшилось");
    case C::Same:
        return QStringLiteral("без перемен");
    }
    return {};
}

// Fields that a survey does not give keep the defaults of ClassFiguresAt.
ClassFiguresAt classFiguresAt(const ClassSummary &c)
{
    const ClassSociometry &s = c.sociometry;
    ClassFiguresAt f;
    if (s.hasList())
        f.listed = s.listed;
    // The count of answers is given with a list or with choices, even when there is no list.
    if (s.hasList() || s.hasChoices())
        f.answered = s.answered;
    // Mutual pairs, like statuses, depend on who answered: a class under two thirds gives neither.
    if (!s.hasChoices() || s.unreliable())
        return f;
    // Pairs and cohesion are summed over the questions; cohesion is then averaged over
    // QuestionCount.
    double pairs = 0, cohesion = 0;
    for (const QuestionFigures &q : s.questions) {
        pairs += q.mutualPairs;
        cohesion += q.cohesion;
    }
    f.mutualPairs = pairs;
    f.cohesion = cohesion / QuestionCount; // NaN without a list
    // Well-being and the group counts need statuses as well, so a survey that withholds them gives
    // pairs and cohesion but not these.
    if (!s.statusesWithheld()) {
        f.wellBeing = s.wellBeing;
        for (int g = 0; g < StatusGroupCount; ++g)
            f.groups[size_t(g)] = s.groupsTotal[size_t(g)];
    }
    return f;
}

const std::vector<ClassFigure> &classFigures()
{
    // Built on first use, and only once, as a function-local static is.
    static const std::vector<ClassFigure> figures = makeClassFigures();
    return figures;
}

const std::vector<SubjectMeasure> &subjectMeasures()
{
    using S = const SubjectSummary &;
    // The thresholds: a point of interest on its scale of 0 to 9; a third of a grade's step, nearly;
    // ten points of качество знаний; ten minutes of homework, the step of the questionnaire's answers.
    static const std::vector<SubjectMeasure> measures {
        { QStringLiteral("Интерес"), QStringLiteral("интерес — на %1"), 1, 1.0, true,
            [](S s) { return s.meanInterest; } },
        { QStringLiteral("Средняя оценка"), QStringLiteral("средняя оценка — на %1"), 2, 0.3, true,
            [](S s) { return s.meanGrade; } },
        // Качество знаний in percent: ten points, a pupil in ten.
        { QStringLiteral("Качество знаний, %"), QStringLiteral("качество знаний — на %1 %"), 0, 10, true,
            [](S s) { return 100 * s.qualityShare(); } },
        { QStringLiteral("Домашняя работа, мин"), QStringLiteral("домашняя работа — на %1 мин"), 0, 10, false,
            [](S s) { return s.meanHomework; } },
    };
    return measures;
}

// Rounds as shown: 3.456 with 2 places gives 345.6, then 346, then 3.46.
double MeasureChange::shown(double value, int places)
{
    const double scale = std::pow(10.0, places);
    return std::round(value * scale) / scale;
}

// Each value is rounded before subtracting, so 3.444 and 3.746 with 1 place give 34 and 37, a
// difference of 0.3; adding 0.0 turns a negative zero into zero.
double MeasureChange::difference(int places) const
{
    const double scale = std::pow(10.0, places);
    return (std::round(now * scale) - std::round(then * scale)) / scale + 0.0;
}

MeasureChange::Mark MeasureChange::mark() const
{
    // NaN passes through here when either value is NaN, and it is caught below.
    const double d = difference(measure->places);
    // Compared in the units of the last place shown, so that 0,30 is 0,3 or more.
    const double scale = std::pow(10.0, measure->places);
    // In units of the last place: with 2 places, a difference of 0.3 becomes 30 against a step of
    // 30 and is marked, even if the subtraction gave 0.29999.
    if (std::isnan(d) || std::round(std::abs(d) * scale) < std::round(measure->step * scale))
        return Mark::None;
    // For homework a rise is not better, so ten more minutes are Worse.
    return (d > 0) == measure->riseIsBetter ? Mark::Better : Mark::Worse;
}

MeasureChange measureChange(const ClassChange &change, int subject, const SubjectMeasure &measure)
{
    const size_t i = size_t(subject);
    // The same subject index is read from both classes, so it must be valid in each.
    return { &measure, measure.value(change.then->subjects[i]), measure.value(change.now->subjects[i]) };
}

bool studiedThenOrNow(const ClassChange &change, int subject)
{
    // A subject counts when either class studies it.
    return change.then->studies(subject) || change.now->studies(subject);
}

Dynamics compareSurveys(const School &now, const School &earlier)
{
    // An empty earlier survey still fills its counts, and every present class then goes to
    // unmatchedNow.
    Dynamics d;
    d.earlier = &earlier;
    d.earlierFiles = int(earlier.files.size());
    d.earlierRecords = earlier.pupils();

    // The earlier classes' names are found once, and each present class is then compared against
    // all of them.
    std::vector<std::set<Name>> thenNames;
    for (const ClassSummary &c : earlier.classes)
        thenNames.push_back(namesOf(c));
    std::map<size_t, QStringList> takenBy; // an earlier class and the classes of now matched to it
    for (size_t i = 0; i < now.classes.size(); ++i) {
        const std::set<Name> names = namesOf(now.classes[i]);
        // The most shared names; of equals, the class that gave the larger share of its own names.
        size_t best = 0;
        int bestShared = -1;
        double bestShare = -1;
        for (size_t j = 0; j < earlier.classes.size(); ++j) {
            const int shared = sharedNames(names, thenNames[j]);
            const double share = thenNames[j].empty() ? 0 : double(shared) / double(thenNames[j].size());
            if (shared > bestShared || (shared == bestShared && share > bestShare)) {
                bestShared = shared;
                bestShare = share;
                best = j;
            }
        }
        // At least half of the present names must be shared: of 20 names, 9 shared leaves the
        // class unmatched, and 10 shared matches it.
        if (names.empty() || bestShared <= 0 || 2 * bestShared < int(names.size())) {
            d.unmatchedNow << now.classes[i].name;
            continue;
        }
        ClassChange c;
        c.now = &now.classes[i];
        c.then = &earlier.classes[best];
        c.shared = bestShared;
        c.names = int(names.size());
        // Without a list on either side the match rests on the records' surnames, and a note says
        // so.
        if (!now.classes[i].sociometry.hasList() || !earlier.classes[best].sociometry.hasList())
            c.notes << QStringLiteral("сопоставлен по именам в записях: списка класса нет");
        // Another earlier class that gave a quarter of the names: the class was merged from two.
        for (size_t j = 0; j < earlier.classes.size(); ++j) {
            const int shared = sharedNames(names, thenNames[j]);
            // A second earlier class that gave a quarter of the names marks a merge; with 20
            // names, 5 shared are enough.
            if (j != best && 4 * shared >= int(names.size())) {
                c.notes << QStringLiteral("объединён: из прошлого %2 — %1, из прошлого %4 — %3; сравнение — с %2")
                               .arg(bestShared)
                               .arg(earlier.classes[best].name)
                               .arg(shared)
                               .arg(earlier.classes[j].name);
                // Creating the entry is enough to keep this class out of unmatchedThen.
                takenBy[j]; // compared in part: not a class without a match
            }
        }
        // Several present classes can take the same earlier class as their best, which is read
        // below as a split.
        takenBy[best] << now.classes[i].name;
        d.classes.push_back(std::move(c));
    }
    // Split notes wait until every present class has been matched, since takenBy is complete only
    // then.
    for (ClassChange &c : d.classes) {
        const size_t then = size_t(c.then - earlier.classes.data());
        if (takenBy[then].size() > 1)
            c.notes << QStringLiteral("прошлый %1 разделён: его ученики теперь в %2")
                           .arg(c.then->name, takenBy[then].join(QStringLiteral(" и ")));
        // Runs after the notes, on the ClassChange already stored in d.classes, so its references
        // point into the result.
        ClassComparer(c).run();
    }
    for (size_t j = 0; j < earlier.classes.size(); ++j) {
        // Only earlier classes that were no class's best and no merge's part are listed as
        // unmatched.
        if (!takenBy.count(j))
            d.unmatchedThen << earlier.classes[j].name;
    }
    return d;
}

} // namespace Report
