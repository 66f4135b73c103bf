/*
 * Builds the column lists of the report's tables: a class's pupils, a class's subjects, each
 * subject across classes, pupils' change between two surveys, and the classes' sociometry. Each
 * column joins a title, a cell kind, a width (SameWidth takes the width of the column before it),
 * a getter from a row to a CellValue, and where it is shown (book, page or both). Some columns
 * also carry a note and a page title. A getter returning {} leaves its cell blank, which is how
 * figures a row lacks are withheld.
 */
#include "Columns.h"

#include "report/Sociometry.h"
#include "report/SubjectNames.h"
#include "results/RecordLayout.h"

namespace Report
{

namespace
{

// A pupil's figures are blank where his records cannot be told from another's.
template <typename Get> std::function<CellValue(const PupilRow &)> figure(Get get)
{
    // Captures get by value, since the returned function outlives this call. A pupil with
    // r.texts.figures false gets a blank cell in every column built here.
    return [get](const PupilRow &r) -> CellValue {
        if (!r.texts.figures)
            return {};
        return double(get(r.pupil));
    };
}

// A column of a subject's figure, of the kind given, as wide as the column before it.
Column<SubjectRow> subjectFigure(
    CellKind kind, const char *title, std::function<double(const SubjectRow &)> get, const char *pageTitle)
{
    // Wraps the double getter so the column takes a CellValue. The sixth field stays empty, and a
    // null pageTitle gives an empty QString.
    return { QString::fromUtf8(title), kind, SameWidth, [get](const SubjectRow &r) -> CellValue { return get(r); },
        Shown::Both, {}, pageTitle ? QString::fromUtf8(pageTitle) : QString() };
}
// Counts are given no page title.
Column<SubjectRow> count(const char *title, std::function<double(const SubjectRow &)> get)
{
    return subjectFigure(CellKind::Count, title, std::move(get), nullptr);
}
Column<SubjectRow> fraction(
    const char *title, std::function<double(const SubjectRow &)> get, const char *pageTitle = nullptr)
{
    return subjectFigure(CellKind::Fraction, title, std::move(get), pageTitle);
}
Column<SubjectRow> percent(
    const char *title, std::function<double(const SubjectRow &)> get, const char *pageTitle = nullptr)
{
    return subjectFigure(CellKind::Percent, title, std::move(get), pageTitle);
}
Column<SubjectRow> minutes(
    const char *title, std::function<double(const SubjectRow &)> get, const char *pageTitle = nullptr)
{
    return subjectFigure(CellKind::Minutes, title, std::move(get), pageTitle);
}

// Indexes summary.subjects by the subject's number, so r.subject must be one of its positions.
const SubjectSummary &subjectOf(const SubjectRow &r)
{
    return r.summary.subjects[size_t(r.subject)];
}

// The subject as its class calls it; the whole school's row by the school's name of it.
QString subjectNameOf(const SubjectRow &r)
{
    // A summary with id.number 0 is taken as the whole school; id.number 9 gives
    // subjectName(subject, 9).
    return r.summary.id.number ? subjectName(r.subject, r.summary.id.number) : schoolSubjectName(r.subject);
}

// The pupils who answered «нет»: left out of the mean and of both shares.
QString noGradeTitle()
{
    // One function, so the class table's no-grade bucket and the by-class table's column share one
    // title.
    return QStringLiteral("Без оценки");
}

} // namespace

// noNames decides only how the «Ученик» column is made; the columns around it are the same either
// way.
Columns<PupilRow> pupilColumns(bool noNames)
{
    // A pupil not on the class's list: the page shows his number in brackets, the book none.
    auto onList = [](const PupilRow &r) { return r.pupil.onList || !r.summary.sociometry.hasList(); };
    // Two «№» columns split book and page. Pupil 7, off the class's list, shows «(7)» on the page
    // and a blank cell in the book. In a class with no list at all, every pupil counts as on it.
    Columns<PupilRow> columns {
        { QStringLiteral("Класс"), CellKind::Text, 7, [](const PupilRow &r) -> CellValue { return r.summary.name; },
            Shown::Book },
        { QStringLiteral("№"), CellKind::Count, SameWidth,
            [onList](const PupilRow &r) -> CellValue {
                if (!onList(r))
                    return {};
                return double(r.pupil.number);
            },
            Shown::Book },
        { QStringLiteral("№"), CellKind::Count, SameWidth,
            [onList](const PupilRow &r) -> CellValue {
                if (!onList(r))
                    return QStringLiteral("(%1)").arg(r.pupil.number);
                return double(r.pupil.number);
            },
            Shown::Page },
    };
    // With names withheld the page leaves the column out and the book gives the number again.
    if (noNames)
        columns.push_back({ QStringLiteral("Ученик"), CellKind::Count, 8,
            [](const PupilRow &r) -> CellValue { return double(r.pupil.number); }, Shown::Book });
    else
        columns.push_back({ QStringLiteral("Ученик"), CellKind::Text, 28,
            [](const PupilRow &r) -> CellValue { return r.pupil.fullName; } });
    // Sex and answered are texts prepared in r.texts and are not blanked the way figure blanks its
    // columns.
    columns.push_back(
        { QStringLiteral("Пол"), CellKind::Text, 8, [](const PupilRow &r) -> CellValue { return r.texts.sex; } });
    columns.push_back({ QStringLiteral("Ответил(а)"), CellKind::Text, SameWidth,
        [](const PupilRow &r) -> CellValue { return r.texts.answered; } });
    // The first question's column sets width 14, and the others repeat it.
    for (int q = 0; q < QuestionCount; ++q)
        columns.push_back({ QStringLiteral("Получено: ") + questionShortTitle(q), CellKind::Count,
            q == 0 ? 14 : SameWidth, figure([q](const SociometricPupil &p) { return p.received[size_t(q)]; }) });
    // Totals, choices made and mutual choices go through figure, so they blank together with the
    // per-question counts.
    columns.push_back({ QStringLiteral("Получено всего"), CellKind::Count, SameWidth,
        figure([](const SociometricPupil &p) { return p.receivedTotal; }) });
    columns.push_back({ QStringLiteral("Сделано выборов"), CellKind::Count, SameWidth,
        figure([](const SociometricPupil &p) { return p.madeTotal; }) });
    // A pair choosing each other in several questions counts in each, so this total can exceed the
    // number of pairs; the sixth field carries that note.
    columns.push_back({ QStringLiteral("Взаимных выборов (сумма по вопросам)"), CellKind::Count, SameWidth,
        figure([](const SociometricPupil &p) { return p.mutualTotal; }), Shown::Both,
        QStringLiteral("пара, выбравшая друг друга в нескольких вопросах, считается в каждом") });
    columns.push_back({ QStringLiteral("Индекс статуса"), CellKind::Fraction, SameWidth,
        figure([](const SociometricPupil &p) { return p.statusTotal; }) });
    // The status is a prepared text, so it still shows where the figures are blanked.
    columns.push_back({ QStringLiteral("Статус"), CellKind::Text, SameWidth,
        [](const PupilRow &r) -> CellValue { return r.texts.status; } });
    return columns;
}

// The subject title comes first, then one count per grade bucket in RecordLayout::GradeBuckets
// order, then the figures inserted after them.
Columns<SubjectRow> classSubjectColumns()
{
    Columns<SubjectRow> columns { { QStringLiteral("Предмет"), CellKind::Text, 30,
        [](const SubjectRow &r) -> CellValue { return subjectNameOf(r); } } };
    for (int g = 0; g < RecordLayout::GradeBucketCount; ++g) {
        const RecordLayout::GradeBucket &bucket = RecordLayout::GradeBuckets[size_t(g)];
        // The bucket holding RecordLayout::NoGrade is titled by noGradeTitle and the others by
        // their own text; only the first bucket sets width 12.
        columns.push_back({ bucket.grade == RecordLayout::NoGrade ? noGradeTitle() : QString::fromUtf8(bucket.text),
            CellKind::Count, g == 0 ? 12 : SameWidth,
            [g](const SubjectRow &r) -> CellValue { return double(subjectOf(r).grades[size_t(g)]); } });
    }
    // insert with an initializer list appends these in the order written, after the grade columns.
    columns.insert(columns.end(),
        {
            count("Не изучают", [](const SubjectRow &r) { return subjectOf(r).notStudied; }),
            fraction("Средняя оценка", [](const SubjectRow &r) { return subjectOf(r).meanGrade; }),
            percent("Качество знаний, %", [](const SubjectRow &r) { return subjectOf(r).qualityShare(); }),
            percent("Успеваемость, %", [](const SubjectRow &r) { return subjectOf(r).successShare(); }),
            minutes("Домашняя работа, мин", [](const SubjectRow &r) { return subjectOf(r).meanHomework; }),
            minutes("Отвлечение, мин", [](const SubjectRow &r) { return subjectOf(r).meanDistraction; }),
            fraction("Интерес", [](const SubjectRow &r) { return subjectOf(r).meanInterest; }),
            count("Любимый учитель", [](const SubjectRow &r) { return r.summary.favourite[size_t(r.subject)]; }),
            count("Требовательный учитель", [](const SubjectRow &r) { return r.summary.demanding[size_t(r.subject)]; }),
            percent("Любимый учитель, %", [](const SubjectRow &r) { return r.summary.favouriteShare(r.subject); }),
            percent(
                "Требовательный учитель, %", [](const SubjectRow &r) { return r.summary.demandingShare(r.subject); }),
            minutes("Домашняя работа: медиана", [](const SubjectRow &r) { return subjectOf(r).medianHomework; }),
            percent("Домашняя работа: «90 и больше», %",
                [](const SubjectRow &r) { return subjectOf(r).homeworkTopShare(); }),
        });
    return columns;
}

// One row per subject and class. The subject, class and reliability columns appear in the book
// only, and several figure columns carry shorter page titles.
Columns<SubjectRow> subjectByClassColumns()
{
    return {
        { QStringLiteral("Предмет"), CellKind::Text, 22,
            [](const SubjectRow &r) -> CellValue { return subjectNameOf(r); }, Shown::Book },
        { QStringLiteral("Класс"), CellKind::Text, 14, [](const SubjectRow &r) -> CellValue { return r.summary.name; },
            Shown::Book },
        count("Анкет", [](const SubjectRow &r) { return double(r.summary.pupils()); }),
        { QStringLiteral("Ответили меньше двух третей"), CellKind::Text, SameWidth,
            [](const SubjectRow &r) -> CellValue {
                // Blank for a class without a list; otherwise «да» when the class's sociometry is
                // unreliable() and «нет» when it is not.
                const ClassSociometry &s = r.summary.sociometry;
                if (!s.hasList())
                    return {};
                return s.unreliable() ? QStringLiteral("да") : QStringLiteral("нет");
            },
            Shown::Book },
        fraction("Средняя оценка", [](const SubjectRow &r) { return subjectOf(r).meanGrade; }),
        percent(
            "Качество знаний, %", [](const SubjectRow &r) { return subjectOf(r).qualityShare(); }, "Качество знаний"),
        percent(
            "Успеваемость, %", [](const SubjectRow &r) { return subjectOf(r).successShare(); }, "Успеваемость"),
        { noGradeTitle(), CellKind::Count, SameWidth,
            [](const SubjectRow &r) -> CellValue { return double(subjectOf(r).noGrade()); } },
        fraction(
            "Интерес", [](const SubjectRow &r) { return subjectOf(r).meanInterest; }, "Интерес (0–9)"),
        minutes(
            "Домашняя работа, мин", [](const SubjectRow &r) { return subjectOf(r).meanHomework; },
            "Домашняя работа, мин: среднее"),
        minutes(
            "Домашняя работа: медиана", [](const SubjectRow &r) { return subjectOf(r).medianHomework; }, "медиана"),
        percent(
            "Домашняя работа: «90 и больше», %", [](const SubjectRow &r) { return subjectOf(r).homeworkTopShare(); },
            "«90 и больше»"),
        minutes("Отвлечение, мин", [](const SubjectRow &r) { return subjectOf(r).meanDistraction; }),
        percent(
            "Любимый учитель, %", [](const SubjectRow &r) { return r.summary.favouriteShare(r.subject); },
            "Любимый учитель"),
        percent(
            "Требовательный учитель, %", [](const SubjectRow &r) { return r.summary.demandingShare(r.subject); },
            "Требовательный учитель"),
    };
}

// Every row dereferences change.now and change.then, so both must point at a class.
Columns<PupilChangeRow> pupilChangeColumns(bool noNames)
{
    using R = const PupilChangeRow &;
    // The first three columns are for the book alone; on the page the number appears inside the
    // changeName column.
    Columns<PupilChangeRow> columns {
        { QStringLiteral("Класс"), CellKind::Text, 9, [](R r) -> CellValue { return r.change.now->name; },
            Shown::Book },
        { QStringLiteral("Класс раньше"), CellKind::Text, SameWidth,
            [](R r) -> CellValue { return r.change.then->name; }, Shown::Book },
        { QStringLiteral("№"), CellKind::Count, SameWidth, [](R r) -> CellValue { return double(r.pupil.number); },
            Shown::Book },
    };
    // The book gives the name, or the number again with names withheld; the page one column of both.
    if (noNames)
        columns.push_back({ QStringLiteral("Ученик"), CellKind::Count, 8,
            [](R r) -> CellValue { return double(r.pupil.number); }, Shown::Book });
    else
        columns.push_back({ QStringLiteral("Ученик"), CellKind::Text, 28,
            [](R r) -> CellValue { return r.pupil.fullName; }, Shown::Book });
    // The page's single pupil column uses changeName, so withheld names show there as «№ n».
    columns.push_back({ QStringLiteral("Ученик"), CellKind::Text, SameWidth,
        [noNames](R r) -> CellValue { return changeName(r.pupil, noNames); }, Shown::Page });
    // Blank when thenKnown is false; the page uses the shorter title given last.
    columns.push_back({ QStringLiteral("Получено всего раньше"), CellKind::Count, 14,
        [](R r) -> CellValue {
            if (!r.pupil.thenKnown)
                return {};
            return double(r.pupil.totalThen);
        },
        Shown::Both, {}, QStringLiteral("Получено раньше") });
    columns.push_back({ QStringLiteral("Получено всего"), CellKind::Count, SameWidth,
        [](R r) -> CellValue {
            if (!r.pupil.nowKnown)
                return {};
            return double(r.pupil.totalNow);
        },
        Shown::Both, {}, QStringLiteral("Получено сейчас") });
    // Each question's choices received on the page: "3 → 1", "—" where a survey does not give them.
    for (int q = 0; q < QuestionCount; ++q)
        columns.push_back({ questionShortTitle(q) + QStringLiteral(": раньше → сейчас"), CellKind::Count, SameWidth,
            [q](R r) -> CellValue {
                // Example: 3 received then with nowKnown false gives «3 → —». The cell is text
                // even though the kind is Count.
                const PupilChange &p = r.pupil;
                return QStringLiteral("%1 → %2").arg(
                    p.thenKnown ? QString::number(p.receivedThen[size_t(q)]) : QStringLiteral("—"),
                    p.nowKnown ? QString::number(p.receivedNow[size_t(q)]) : QStringLiteral("—"));
            },
            Shown::Page });
    // The index columns blank the same way as the totals, by thenKnown and nowKnown.
    columns.push_back({ QStringLiteral("Индекс статуса раньше"), CellKind::Fraction, SameWidth,
        [](R r) -> CellValue {
            if (!r.pupil.thenKnown)
                return {};
            return r.pupil.indexThen;
        },
        Shown::Both, {}, QStringLiteral("Индекс раньше") });
    columns.push_back({ QStringLiteral("Индекс статуса"), CellKind::Fraction, SameWidth,
        [](R r) -> CellValue {
            if (!r.pupil.nowKnown)
                return {};
            return r.pupil.indexNow;
        },
        Shown::Both, {}, QStringLiteral("Индекс сейчас") });
    // statusText's second argument picks the earlier survey (true) or the current one (false).
    columns.push_back({ QStringLiteral("Статус раньше"), CellKind::Text, SameWidth,
        [](R r) -> CellValue { return statusText(r.pupil, true); } });
    columns.push_back({ QStringLiteral("Статус"), CellKind::Text, SameWidth,
        [](R r) -> CellValue { return statusText(r.pupil, false); }, Shown::Both, {},
        QStringLiteral("Статус сейчас") });
    columns.push_back(
        { QStringLiteral("Изменение"), CellKind::Text, 26, [](R r) -> CellValue { return changeText(r.pupil); } });
    return columns;
}

// Example: number 5 gives «№ 5» with names withheld, and otherwise «5. » followed by the full
// name.
QString changeName(const PupilChange &p, bool noNames)
{
    return noNames ? QStringLiteral("№ %1").arg(p.number) : QStringLiteral("%1. %2").arg(p.number).arg(p.fullName);
}

// One row per class: list and answer counts first, then the per-question figures, the overall
// indices, the status groups and a note.
Columns<ClassSummary> classSociometryColumns()
{
    using C = const ClassSummary &;
    // A figure of a class whose pupils chose; blank for another.
    auto chosen = [](CellKind kind, const QString &title, std::function<double(const ClassSociometry &)> get) {
        return Column<ClassSummary> { title, kind, SameWidth, [get](C c) -> CellValue {
                                         if (!c.sociometry.hasChoices())
                                             return {};
                                         return get(c.sociometry);
                                     } };
    };
    Columns<ClassSummary> columns {
        { QStringLiteral("Класс"), CellKind::Text, 8, [](C c) -> CellValue { return c.name; } },
        { QStringLiteral("В списке"), CellKind::Count, 14,
            [](C c) -> CellValue {
                if (!c.sociometry.hasList())
                    return {};
                return double(c.sociometry.listed);
            } },
        { QStringLiteral("Ответили"), CellKind::Count, SameWidth,
            [](C c) -> CellValue {
                // Blank only when the class has neither a list nor choices, unlike the two list
                // columns, which need the list.
                if (!c.sociometry.hasList() && !c.sociometry.hasChoices())
                    return {};
                return double(c.sociometry.answered);
            } },
        { QStringLiteral("Доля ответивших"), CellKind::Fraction, SameWidth,
            [](C c) -> CellValue {
                if (!c.sociometry.hasList())
                    return {};
                return c.sociometry.answeredShare();
            } },
    };
    using S = const ClassSociometry &;
    // Three figures, each repeated per question. The outer loop runs over the figures, so all
    // mutual-pair columns come before any reciprocity column.
    const std::pair<const char *, CellKind> perQuestion[] = { { "Взаимных пар", CellKind::Count },
        { "Взаимность Кв", CellKind::Fraction }, { "Сплочённость Cg", CellKind::Fraction } };
    for (size_t what = 0; what < std::size(perQuestion); ++what) {
        for (int q = 0; q < QuestionCount; ++q) {
            columns.push_back(chosen(perQuestion[what].second,
                QString::fromUtf8(perQuestion[what].first) + QStringLiteral(": ") + questionShortTitle(q),
                [what, q](S s) {
                    const QuestionFigures &f = s.questions[size_t(q)];
                    // Mutual pair counts return NoValue for an unreliable class; reciprocity and
                    // cohesion are shown regardless.
                    return what == 0 ? (s.unreliable() ? NoValue : double(f.mutualPairs))
                        : what == 1  ? f.reciprocity
                                     : f.cohesion;
                }));
        }
    }
    // КБВ and the isolation index are per-class fractions, blank only when the class has no
    // choices.
    columns.push_back(chosen(CellKind::Fraction, QStringLiteral("КБВ"), [](S s) { return s.wellBeing; }));
    columns.push_back(
        chosen(CellKind::Fraction, QStringLiteral("Индекс изолированности"), [](S s) { return s.isolation; }));
    // One count per status group, withheld as NoValue when statusesWithheld() holds.
    for (int g = 0; g < StatusGroupCount; ++g)
        columns.push_back(chosen(CellKind::Count, statusGroupTitle(StatusGroup(g)),
            [g](S s) { return s.statusesWithheld() ? NoValue : double(s.groupsTotal[size_t(g)]); }));
    // The number of groups is the size of s.groups, withheld for an unreliable class.
    columns.push_back(chosen(CellKind::Count, QStringLiteral("Групп друзей"),
        [](S s) { return s.unreliable() ? NoValue : double(s.groups.size()); }));
    columns.push_back(
        chosen(CellKind::Percent, QStringLiteral("Выборы другого пола, %"), [](S s) { return s.otherSexShare(-1); }));
    // The note is sociometryNote's text, shown for every class, with or without choices.
    columns.push_back({ QStringLiteral("Примечание"), CellKind::Text, 50,
        [](C c) -> CellValue { return sociometryNote(c.sociometry).text(); } });
    return columns;
}

} // namespace Report
