/*
 * Works out a class's sociometry from its questionnaire records and, when it is found, its class
 * list file. Pupils are numbered with listed ones first, then the names that only records or picks
 * hold. Each pupil's last record counts, and its picks become a pupil-by-pupil matrix of
 * per-question bit masks. From that matrix come each pupil's received, made and mutual counts,
 * status index and group, the class's per-question figures, the cliques of mutual choices and the
 * split by sex. Whatever is doubtful on the way is appended to the caller's problem list.
 */
#include "Sociometry.h"

#include "classlist/ClassListCells.h"
#include "classlist/ClassListLoad.h"
#include "classlist/ClassListLookup.h"
#include "classlist/ClassListReader.h"
#include "codec/Cp1251.h"
#include "flow/Coordinates.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <set>

namespace Report
{

namespace
{

// Pads with spaces to NameWidth and cuts anything longer, so a short cell still gives a full
// fixed-width key.
Name toName(const QByteArray &twelve)
{
    Name n;
    n.fill(' ');
    std::copy_n(twelve.constData(), std::min<qsizetype>(twelve.size(), NameWidth), n.begin());
    return n;
}

// Expected choices a pupil receives in one question when everyone picks three.
constexpr int ExpectedReceived = PicksPerQuestion;

// Gives NoValue rather than dividing by zero or a negative count. For example, a class with one
// listed pupil has 0 others, so every status is NoValue.
double ratio(double a, double b)
{
    return b > 0 ? a / b : NoValue;
}

} // namespace

// A path inside the current directory is shown relative to it. A path outside it, whose relative
// form starts with "..", or one with no relative form, is shown in full. Either way it uses the
// platform's separators.
QString shownPath(const QString &path)
{
    const QString relative = QDir::current().relativeFilePath(path);
    return relative.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(relative)
        ? QDir::toNativeSeparators(path)
        : QDir::toNativeSeparators(relative);
}

QString where(const RecordRef &ref)
{
    // Gives the file's shown name and the record's line. The list overload below joins these with
    // "; " in the order given.
    return QStringLiteral("%1, строка %2").arg(ref.file->shownName).arg(ref.record->line);
}

QString where(const std::vector<RecordRef> &records)
{
    QStringList places;
    for (const RecordRef &ref : records)
        places << where(ref);
    return places.join(QStringLiteral("; "));
}

QString questionTitle(int question)
{
    static const char *const titles[]
        = { "Сосед по парте", "Староста класса", "Спортивные соревнования", "Научная олимпиада" };
    return QString::fromUtf8(titles[question]);
}

QString questionShortTitle(int question)
{
    static const char *const titles[] = { "Парта", "Староста", "Соревнования", "Олимпиада" };
    return QString::fromUtf8(titles[question]);
}

QString statusGroupName(StatusGroup group, Sex sex)
{
    // A boy's, a girl's, and the word for a pupil whose sex is not known.
    static const char *const names[StatusGroupCount][3] = {
        { "звезда", "звезда", "звезда" },
        { "предпочитаемый", "предпочитаемая", "предпочитаемый(ая)" },
        { "принятый", "принятая", "принятый(ая)" },
        { "изолированный", "изолированная", "изолированный(ая)" },
    };
    // The row is the group and the column is the Sex value as an int, following the column order
    // of the table.
    return QString::fromUtf8(names[int(group)][int(sex)]);
}

QString statusGroupName(StatusGroup group)
{
    // Falls back to the male column.
    return statusGroupName(group, Sex::Male);
}

QString statusGroupTitle(StatusGroup group)
{
    static const char *const titles[] = { "Звёзды", "Предпочитаемые", "Принятые", "Изолированные" };
    return QString::fromUtf8(titles[int(group)]);
}

// mean is what a pupil receives on average over the given questions when everyone makes
// PicksPerQuestion picks in each. Example with four questions of three picks: mean is 12, so 24 or
// more is a star, 12 to 23 is preferred, 1 to 11 is accepted and 0 is isolated.
StatusGroup statusGroup(int received, int questions)
{
    const int mean = ExpectedReceived * questions;
    if (received >= 2 * mean)
        return StatusGroup::Star;
    if (received >= mean)
        return StatusGroup::Preferred;
    if (received > 0)
        return StatusGroup::Accepted;
    return StatusGroup::Isolated;
}

quint8 questionMask(int question)
{
    // A negative question selects every question, which gives 0b1111 for four questions; question
    // 2 gives 0b0100. These are the same bits that fillMatrix sets in choices.
    return question < 0 ? quint8((1u << QuestionCount) - 1) : quint8(1u << question);
}

StatusGroup groupIn(const SociometricPupil &pupil, int question)
{
    // A negative question means the total over all questions, as in questionMask.
    return question < 0 ? pupil.groupTotal : pupil.group[size_t(question)];
}

int receivedIn(const SociometricPupil &pupil, int question)
{
    return question < 0 ? pupil.receivedTotal : pupil.received[size_t(question)];
}

// Indistinct pupils share one twinOf value. All their numbers are listed in pupil order, the
// pupil's own included.
QString numbersOf(const ClassSociometry &s, size_t pupil)
{
    const SociometricPupil &p = s.pupils[pupil];
    if (!p.indistinct())
        return QString::number(p.number);
    QStringList numbers;
    for (const SociometricPupil &other : s.pupils) {
        if (other.twinOf == p.twinOf)
            numbers << QString::number(other.number);
    }
    return numbers.join(QStringLiteral(", "));
}

// Sums the counts of the selected question, or of every question when question is negative. With
// no choices between pupils of known sex, or for an unreliable class, the share is NoValue.
double ClassSociometry::otherSexShare(int question) const
{
    int known = 0, other = 0;
    for (int q = 0; q < QuestionCount; ++q) {
        if (question < 0 || q == question) {
            known += choicesOfKnownSex[size_t(q)];
            other += choicesOfOtherSex[size_t(q)];
        }
    }
    return known && !unreliable() ? double(other) / known : NoValue;
}

bool ClassSociometry::splitBySex() const
{
    const double share = otherSexShare(-1);
    // Needs at least two counted boys and two counted girls, and a share that is a number and
    // below SplitShare.
    return boys >= 2 && girls >= 2 && !std::isnan(share) && share < SplitShare;
}

// The class number is followed by its stream letter in CP1251 when the stream is in range and has
// a letter, then by ".xls". Stream 0, a stream out of range or one without a letter gives just the
// number.
QByteArray classListFile(ClassId id)
{
    QByteArray name = QByteArray::number(id.number);
    if (id.stream >= 1 && id.stream <= int(Coordinates::Streams.size())) {
        if (const char *letter = Coordinates::Streams[size_t(id.stream - 1)].letter)
            name += Cp1251::fromUnicode(QString::fromUtf8(letter));
    }
    return name + ".xls";
}

// Takes the first folder in which the lookup finds the file, so earlier folders win. An empty path
// means no list was found; a non-empty error means a list was found but not read.
ListOfClass findClassList(ClassId id, const QStringList &folders)
{
    ListOfClass list;
    const QByteArray file = classListFile(id);
    for (const QString &folder : folders) {
        list.path = ClassListLookup::find(folder, file);
        if (!list.path.isEmpty())
            break;
    }
    if (list.path.isEmpty())
        return list;
    const ClassListReader::Result read = ClassListReader::read(list.path);
    if (!read.ok) {
        list.error = read.error;
        return list;
    }
    for (int row = 0; row < read.list.rowCount(); ++row) {
        const std::optional<QByteArray> &cell = read.list.names[row];
        if (!cell)
            continue;
        // Whitespace is collapsed; rows without a name cell or with only blanks are skipped.
        const QString fullName = Cp1251::toUnicode(*cell).simplified();
        if (fullName.isEmpty())
            continue;
        // Rows are kept 1-based for messages, with the NameWidth-letter key the records store.
        list.pupils.push_back({ row + 1, fullName, toName(ClassListLoad::nameCell(*cell)) });
    }
    return list;
}

// For each results file, adds its folder and then every parent up to and including its root, so a
// list beside the file is tried before one higher up. The extra folders come last. Each folder
// appears once, where it was first seen.
QStringList listFolders(const std::vector<RecordRef> &records, const QStringList &extra)
{
    QStringList folders;
    auto add = [&folders](const QString &folder) {
        if (!folders.contains(folder))
            folders << folder;
    };
    const ResultsFileData *last = nullptr;
    // Files of one folder under one root add the same folders: only the first of them is looked at.
    QStringView lastRoot, lastFolder;
    bool any = false;
    for (const RecordRef &ref : records) {
        if (ref.file == last)
            continue; // a file's records come together
        last = ref.file;
        const QString &path = ref.file->path;
        // The path up to and including its last slash or backslash. With neither present,
        // lastIndexOf gives -1 and the prefix is empty.
        const QStringView folderPart = QStringView(path).first(
            std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1);
        if (any && folderPart == lastFolder && QStringView(ref.file->root) == lastRoot)
            continue;
        any = true;
        lastRoot = ref.file->root;
        lastFolder = folderPart;
        const QString root
            = QFileInfo(ref.file->root.isEmpty() ? QStringLiteral(".") : ref.file->root).absoluteFilePath();
        QString folder = QFileInfo(ref.file->path).absolutePath();
        for (;;) {
            add(folder);
            // Stops at the root, or after the first folder when that folder is not below the root.
            // Example: root /a and file /a/b/c/x add /a/b/c, /a/b and /a.
            if (folder == root || !folder.startsWith(root + QLatin1Char('/')))
                break;
            folder = QFileInfo(folder).absolutePath();
        }
    }
    for (const QString &f : extra)
        add(QFileInfo(f).absoluteFilePath());
    return folders;
}

namespace
{

// Works a class's sociometry out step by step: numbers its pupils, takes each one's counted record,
// gathers the choices and counts the figures. What is wrong on the way goes to problems.
class SociometryBuilder
{
public:
    // Keeps references to the class name, the list and the problem vector, so all three must
    // outlive the builder.
    SociometryBuilder(const QString &className, const ListOfClass &list, std::vector<Problem> &problems)
        : m_className(className)
        , m_list(list)
        , m_problems(problems)
    {
        m_s.listPath = list.path;
        m_s.listError = list.error;
    }

    ClassSociometry build(const std::vector<RecordRef> &records, const std::vector<DamagedRef> &damaged)
    {
        // Without a list, nobody is onList and statuses rest only on the names the records hold.
        if (m_list.path.isEmpty()) {
            // Without the list the pupils are the names the records hold; what is wrong with them is
            // told only when there are choices to build on. Records that choose nobody build nothing:
            // their names are not even gathered.
            if (std::none_of(
                    records.begin(), records.end(), [](const RecordRef &r) { return r.record->hasClassmates(); })) {
                m_s = ClassSociometry {};
                return m_s;
            }
            // told marks the problems that existed before. If gatherChoices finds no pick, every
            // problem raised since is withdrawn together with the result.
            const size_t told = m_problems.size();
            groupRecords(records);
            countAnswers();
            if (!gatherChoices()) {
                m_problems.resize(told);
                m_s = ClassSociometry {};
                return m_s;
            }
            m_s.state = ClassSociometry::State::FromRecords;
            // With no listed pupils, countAnswers counted every answer as othersAnswered, and here
            // it becomes the class's answered count.
            m_s.answered = m_s.othersAnswered;
            m_s.othersAnswered = 0;
            figureOut();
            return m_s;
        }
        if (!m_list.error.isEmpty()) {
            // The result keeps only the list's path, its error and this state; it has no pupils.
            m_s.state = ClassSociometry::State::ListUnreadable;
            m_problems.push_back({ shownPath(m_list.path), 0,
                QStringLiteral("список класса %1 не прочитан, поэтому социометрии этого класса в отчёте нет: %2")
                    .arg(m_className, m_list.error),
                Problem::Kind::List });
            return m_s;
        }
        // Order matters. Listed pupils must take numbers 1 to listed, and their keys must be in
        // m_byKey, before records are matched. markDamaged needs the answered flags set by
        // countAnswers.
        numberListedPupils();
        groupRecords(records);
        countAnswers();
        markDamaged(damaged);
        if (!gatherChoices()) {
            // The pupils and answers gathered so far stay in the result, but no figures are
            // computed.
            m_s.state = ClassSociometry::State::NoAnswers;
            return m_s;
        }
        m_s.state = ClassSociometry::State::Ready;
        figureOut();
        return m_s;
    }

private:
    // fillMatrix has to come before everything that reads choices. findUncertainStatuses and
    // countClassFigures use the totals and groups from countPupilFigures, and orderPupils uses the
    // microgroups found just before it.
    void figureOut()
    {
        fillMatrix();
        countPupilFigures();
        findUncertainStatuses();
        countClassFigures();
        // Groups and pairs come from the friendship question alone; microgroups and micropairs
        // link through a mutual choice in any question.
        findGroups(questionMask(FriendshipQuestion), m_s.groups, m_s.pairs);
        findGroups(questionMask(-1), m_s.microgroups, m_s.micropairs);
        orderPupils();
        countSexes();
    }

    // The list's pupils first, numbered in its order. Two names alike in their first 12 letters
    // stand for one name in every record: the first of them takes it.
    void numberListedPupils()
    {
        for (const ListedPupil &p : m_list.pupils) {
            SociometricPupil pupil;
            pupil.number = int(m_s.pupils.size()) + 1;
            pupil.onList = true;
            pupil.fullName = p.fullName;
            pupil.key = p.key;
            // m_byKey keeps pointing to the first pupil with the key. Every later one gets twinOf
            // equal to the first's index, and so does the first.
            auto [it, added] = m_byKey.emplace(p.key, int(m_s.pupils.size()));
            if (!added) {
                SociometricPupil &first = m_s.pupils[size_t(it->second)];
                first.twinOf = pupil.twinOf = it->second;
                // The message's example swaps the first two words of the name.
                const QStringList words = p.fullName.split(QLatin1Char(' '));
                const QString example = words.size() > 1
                    ? QStringLiteral(", например имя перед фамилией: «%1 %2»").arg(words[1], words[0])
                    : QString();
                m_problems.push_back({ shownPath(m_list.path), p.row,
                    QStringLiteral("в списке класса %1 имена № %2 «%3» и № %4 «%5» совпадают в первых %6 буквах, а "
                                   "анкета хранит только их: ответы этих учеников и выборы, которые они получили, "
                                   "не различить. Их записи засчитаны как ответы, но статуса у них нет, а на "
                                   "социограмме они один кружок с обоими номерами. Чтобы в следующий раз их "
                                   "различать, запишите в списке их имена так, чтобы первые %6 букв различались%7")
                        .arg(m_className, QString::number(first.number), first.fullName, QString::number(pupil.number),
                            p.fullName, QString::number(NameWidth), example),
                    Problem::Kind::List });
            }
            m_s.pupils.push_back(pupil);
        }
        m_s.listed = int(m_s.pupils.size());
    }

    // A name not on the list, numbered after the list's last; a blank surname is not looked up by
    // others' choices.
    int addOther(const Name &key, const QString &fullName)
    {
        // The number is the index plus one, continuing after the listed pupils.
        SociometricPupil pupil;
        pupil.number = int(m_s.pupils.size()) + 1;
        pupil.fullName = fullName;
        pupil.key = key;
        // Blank keys stay out of m_byKey, so each blank-surname record remains a separate pupil.
        if (!isBlank(key))
            m_byKey.emplace(key, int(m_s.pupils.size()));
        m_s.pupils.push_back(pupil);
        return int(m_s.pupils.size()) - 1;
    }

    QString listFileName() const { return QFileInfo(m_list.path).fileName(); }

    // Each pupil's records; blank surnames are each a pupil of their own.
    void groupRecords(const std::vector<RecordRef> &records)
    {
        int blanks = 0;
        for (const RecordRef &ref : records) {
            const Name &surname = ref.record->surname;
            int node;
            if (isBlank(surname)) {
                node = addOther(surname, QStringLiteral("без фамилии %1").arg(++blanks));
            } else if (auto it = m_byKey.find(surname); it != m_byKey.end()) {
                node = it->second;
            } else {
                // Only with a list is a surname missing from it worth telling; without one, every
                // surname is a pupil of its own.
                node = addOther(surname, nameText(surname));
                if (!m_list.path.isEmpty())
                    m_problems.push_back({ ref.file->path, ref.record->line,
                        QStringLiteral("фамилии «%1» нет в списке класса %2 (%3): %5 в социометрии под "
                                       "№ %4, но неизвестно, кто %6 по списку. Проверьте, тот ли это список")
                            .arg(nameText(surname), m_className, listFileName(), QString::number(node + 1),
                                ref.record->male ? QStringLiteral("ученик учтён") : QStringLiteral("ученица учтена"),
                                ref.record->male ? QStringLiteral("он") : QStringLiteral("она")),
                        Problem::Kind::Counted });
            }
            // m_recordsOf grows as node indexes appear; countAnswers later extends it to every
            // pupil.
            if (size_t(node) >= m_recordsOf.size())
                m_recordsOf.resize(size_t(node) + 1);
            m_recordsOf[size_t(node)].push_back(ref);
        }
    }

    // Who answered: of a pupil's several records the last counts.
    void countAnswers()
    {
        // Listed pupils without records get an empty entry too, so later loops can index by pupil.
        m_recordsOf.resize(std::max(m_recordsOf.size(), m_s.pupils.size()));
        // Twins' shared records must be split before anyone is counted, or they would be reported
        // as repeats.
        shareTwinsRecords();
        for (size_t node = 0; node < m_recordsOf.size(); ++node) {
            const std::vector<RecordRef> &mine = m_recordsOf[node];
            if (mine.empty())
                continue;
            SociometricPupil &pupil = m_s.pupils[node];
            pupil.answered = true;
            // Sex is taken from the record that counts, the last one.
            pupil.male = mine.back().record->male;
            if (pupil.onList)
                ++m_s.answered;
            else
                ++m_s.othersAnswered;
            if (mine.size() > 1)
                repeated(pupil, mine);
        }
    }

    // The records under twins' name are theirs, up to one each: the last ones, in turn. Only
    // records beyond their number are repeats.
    void shareTwinsRecords()
    {
        // Only a pupil whose twinOf is its own index heads a twin group. Every later twin points
        // to it.
        for (size_t first = 0; first < m_s.pupils.size(); ++first) {
            if (m_s.pupils[first].twinOf != int(first))
                continue;
            std::vector<size_t> twins;
            for (size_t i = first; i < m_s.pupils.size(); ++i) {
                if (m_s.pupils[i].twinOf == int(first))
                    twins.push_back(i);
            }
            // Every record under the shared key was grouped on the first twin, because m_byKey
            // leads there. Example: two twins and three records give the 2nd record to the first
            // twin and the 3rd to the second; the 1st is not counted and is reported.
            std::vector<RecordRef> all = std::move(m_recordsOf[first]);
            m_recordsOf[first].clear();
            const size_t counted = std::min(all.size(), twins.size());
            for (size_t t = 0; t < counted; ++t)
                m_recordsOf[twins[t]] = { all[all.size() - counted + t] };
            for (size_t k = 0; k + counted < all.size(); ++k)
                m_s.notCounted.push_back(all[k].record);
            if (all.size() > twins.size()) {
                QStringList numbers;
                for (size_t t : twins)
                    numbers << QString::number(m_s.pupils[t].number);
                m_problems.push_back({ all.back().file->path, all.back().record->line,
                    QStringLiteral("повторная анкета: у учеников № %1 класса %2, которых записи не различают, %3 "
                                   "записи на %4 учеников (%5). Учтены последние прочитанные — в социометрии и "
                                   "в оценках; остальные не учтены")
                        .arg(numbers.join(QStringLiteral(", ")), m_className, QString::number(all.size()),
                            QString::number(twins.size()), where(all)),
                    Problem::Kind::Counted });
            }
        }
    }

    void repeated(const SociometricPupil &pupil, const std::vector<RecordRef> &mine)
    {
        RepeatedAnswers repeat;
        // The index comes from the pupil's address, so pupil must refer to an element of
        // m_s.pupils.
        repeat.pupil = size_t(&pupil - m_s.pupils.data());
        repeat.records = mine;
        for (size_t k = 0; k + 1 < mine.size(); ++k) {
            m_s.notCounted.push_back(mine[k].record);
            // Picks are compared as sets, so the same classmates in another order are no
            // difference.
            if (pickSets(*mine[k].record) != pickSets(*mine.back().record))
                repeat.choicesDiffer = true;
        }
        // The problem's index is remembered so that findUncertainStatuses can add the affected
        // classmates to its text later.
        m_repeatProblems.push_back(m_problems.size());
        m_problems.push_back({ mine.back().file->path, mine.back().record->line,
            QStringLiteral("повторная анкета: у %6 № %1 «%2» класса %3 %4 записи (%5). %7Учтена последняя "
                           "прочитанная — в социометрии и в оценках; какую из них заполнили позже, по файлам не "
                           "узнать")
                .arg(QString::number(pupil.number), pupil.fullName, m_className, QString::number(mine.size()),
                    where(mine), bySex(pupil, "ученика", "ученицы", "ученика"),
                    repeat.choicesDiffer ? QStringLiteral("Одноклассников в них %1 по-разному. ")
                                               .arg(bySex(pupil, "он выбрал", "она выбрала", "он(а) выбрал(а)"))
                                         : QString()),
            Problem::Kind::Counted });
        m_s.repeats.push_back(std::move(repeat));
    }

    // A record's picks, question by question, as sets: the order of the three picks says nothing.
    static std::array<std::set<Name>, QuestionCount> pickSets(const Record &r)
    {
        std::array<std::set<Name>, QuestionCount> sets;
        for (int q = 0; q < QuestionCount; ++q) {
            for (int k = 0; k < PicksPerQuestion; ++k) {
                const Name &pick = r.classmates[size_t(q * PicksPerQuestion + k)];
                if (!isBlank(pick))
                    sets[size_t(q)].insert(pick);
            }
        }
        return sets;
    }

    // A listed pupil without a sound record whose name stands on a damaged line answered, and what
    // is lost: no status, and not taken for one nobody chose or who chose nobody.
    void markDamaged(const std::vector<DamagedRef> &damaged)
    {
        // Only listed, distinct pupils with no record are marked. A damaged line whose surname
        // matches no pupil is ignored, and a second damaged line of the same pupil changes
        // nothing.
        for (const DamagedRef &d : damaged) {
            const auto it = m_byKey.find(d.line->surname);
            if (it == m_byKey.end())
                continue;
            const size_t node = size_t(it->second);
            SociometricPupil &pupil = m_s.pupils[node];
            if (!pupil.onList || pupil.indistinct() || pupil.answered || pupil.damaged)
                continue;
            pupil.damaged = true;
            ++m_s.damaged;
            m_problems.push_back({ d.file->path, d.line->line,
                QStringLiteral("запись ученика (ученицы) № %1 «%2» класса %3 повреждена и не прочитана: анкету "
                               "заполнили, но ответы потеряны. Статуса в социометрии у него (неё) нет, его (её) "
                               "выборы не учтены. Попросите ученика заполнить анкету ещё раз")
                    .arg(QString::number(pupil.number), pupil.fullName, m_className),
                Problem::Kind::NotRead });
        }
    }

    // Of a pupil who answered twice with different choices, only one record counts: a classmate's
    // status that another of them would change rests on which is taken. Each such pupil's choices
    // to a classmate range over those of the records; a status (over all four questions) whose group
    // differs between the least and the most it could have received is uncertain.
    void findUncertainStatuses()
    {
        // With statuses withheld there is nothing to be uncertain about.
        if (m_s.statusesWithheld())
            return;
        const size_t n = m_s.pupils.size();
        for (size_t k = 0; k < m_s.repeats.size(); ++k) {
            const RepeatedAnswers &repeat = m_s.repeats[k];
            if (!repeat.choicesDiffer || m_s.pupils[repeat.pupil].indistinct())
                continue;
            // For each classmate: the fewest and the most choices of one of the records, over all four questions.
            std::vector<int> least(n, QuestionCount), most(n, 0);
            for (const RecordRef &ref : repeat.records) {
                std::vector<int> got(n, 0);
                for (const std::set<Name> &picks : pickSets(*ref.record)) {
                    for (const Name &pick : picks) {
                        const auto it = m_byKey.find(pick);
                        // Choices of oneself and names no pupil has are left out.
                        if (it != m_byKey.end() && size_t(it->second) != repeat.pupil)
                            ++got[size_t(it->second)];
                    }
                }
                for (size_t j = 0; j < n; ++j) {
                    least[j] = std::min(least[j], got[j]);
                    most[j] = std::max(most[j], got[j]);
                }
            }
            for (size_t j = 0; j < n; ++j) {
                SociometricPupil &p = m_s.pupils[j];
                if (j == repeat.pupil || p.indistinct() || p.damaged)
                    continue;
                // What the counted record gave the pupil, and what the others could have instead.
                const quint8 counted = m_s.choices[repeat.pupil][j];
                // The counted record's share is removed and each alternative put in its place.
                // Example: receivedTotal 13, given 2, least 0, most 3 give 11 (accepted) against
                // 14 (preferred), so the status rests on this repeat.
                const int given = std::popcount(unsigned(counted));
                if (statusGroup(p.receivedTotal - given + least[j], QuestionCount)
                    != statusGroup(p.receivedTotal - given + most[j], QuestionCount))
                    p.restsOn.push_back(repeat.pupil);
            }
        }
        // The problems of the repeats name the classmates whose statuses rest on them.
        for (size_t k = 0; k < m_s.repeats.size(); ++k) {
            QStringList numbers;
            for (const SociometricPupil &p : m_s.pupils) {
                if (std::find(p.restsOn.begin(), p.restsOn.end(), m_s.repeats[k].pupil) != p.restsOn.end())
                    numbers << QString::number(p.number);
            }
            if (!numbers.isEmpty())
                m_problems[m_repeatProblems[k]].cause
                    += QStringLiteral(". От того, какая запись верна, зависит статус %1 № %2: в отчёте он помечен "
                                      "«(?)», а его изменение с прошлого опроса не определяется")
                           .arg(numbers.size() > 1 ? QStringLiteral("учеников") : QStringLiteral("ученика"),
                               numbers.join(QStringLiteral(", ")));
        }
    }

    // The classmates each pupil's counted record chose, question by question; false when nobody
    // chose anyone.
    bool gatherChoices()
    {
        bool anyChoice = false;
        // Pupils that chosen() adds later have no entry here; they have no records, so they choose
        // nobody.
        m_picks.resize(m_recordsOf.size());
        for (size_t node = 0; node < m_recordsOf.size(); ++node) {
            if (m_recordsOf[node].empty())
                continue;
            const RecordRef &ref = m_recordsOf[node].back();
            for (int q = 0; q < QuestionCount; ++q) {
                for (int k = 0; k < PicksPerQuestion; ++k) {
                    const Name &pick = ref.record->classmates[size_t(q * PicksPerQuestion + k)];
                    if (isBlank(pick))
                        continue;
                    anyChoice = true;
                    // me is taken after chosen() because chosen() may add a pupil and move the
                    // pupils vector.
                    const int target = chosen(pick, ref);
                    const SociometricPupil &me = m_s.pupils[node];
                    // A pick of the shared name leads to the first twin, and all twins share its
                    // twinOf, so the chooser cannot be told from the chosen.
                    if (me.indistinct() && m_s.pupils[size_t(target)].twinOf == me.twinOf)
                        choseTwin(me, q, ref);
                    else if (target == int(node))
                        choseOneself(me, q, ref);
                    else
                        m_picks[node][size_t(q)].push_back(target);
                }
            }
        }
        return anyChoice;
    }

    // The pupil a pick names; a name not on the list is added, and told once.
    int chosen(const Name &pick, const RecordRef &ref)
    {
        // The name is reported only on its first pick, and only when there is a list; addOther
        // puts it into m_byKey, so later picks of it find the same pupil.
        if (auto it = m_byKey.find(pick); it != m_byKey.end())
            return it->second;
        const int target = addOther(pick, nameText(pick));
        if (m_unknownPicks.insert(pick).second && !m_list.path.isEmpty())
            m_problems.push_back({ ref.file->path, ref.record->line,
                QStringLiteral("выбран одноклассник «%1», которого нет в списке класса %2 (%3): он "
                               "учтён в социометрии под № %4. Проверьте, тот ли это список")
                    .arg(nameText(pick), m_className, listFileName(), QString::number(target + 1)),
                Problem::Kind::Counted });
        return target;
    }

    // One of twins chose their shared name: oneself or the other, nobody can tell.
    void choseTwin(const SociometricPupil &pupil, int question, const RecordRef &ref)
    {
        m_problems.push_back({ ref.file->path, ref.record->line,
            QStringLiteral("запись «%1» выбрала «%1» в вопросе %2 (%3): записи не различают учеников № %4, поэтому "
                           "неизвестно, себя ли выбрал ученик или другого; этот выбор не засчитан")
                .arg(nameText(pupil.key), QString::number(question + 1), questionTitle(question).toLower(),
                    numbers(pupil)),
            Problem::Kind::Counted });
    }

    QString numbers(const SociometricPupil &twin) const
    {
        QStringList out;
        for (const SociometricPupil &p : m_s.pupils) {
            if (p.twinOf == twin.twinOf)
                out << QString::number(p.number);
        }
        return out.join(QStringLiteral(", "));
    }

    void choseOneself(const SociometricPupil &pupil, int question, const RecordRef &ref)
    {
        m_problems.push_back({ ref.file->path, ref.record->line,
            QStringLiteral("%5 № %1 «%2» %6 себя в вопросе %3 (%4): этот выбор не засчитан")
                .arg(QString::number(pupil.number), pupil.fullName, QString::number(question + 1),
                    questionTitle(question).toLower(), bySex(pupil, "ученик", "ученица", "ученик"),
                    bySex(pupil, "выбрал", "выбрала", "выбрал(а)")),
            Problem::Kind::Counted });
    }

    void fillMatrix()
    {
        const size_t n = m_s.pupils.size();
        // choices[from][to] has bit q set when from chose to in question q. Several picks of one
        // name in a question set the bit once.
        m_s.choices.assign(n, std::vector<quint8>(n, 0));
        for (size_t from = 0; from < m_picks.size(); ++from)
            for (int q = 0; q < QuestionCount; ++q)
                for (int to : m_picks[from][size_t(q)])
                    m_s.choices[from][size_t(to)] |= quint8(1u << q);
    }

    // Choices received, made and mutual, the status index and group of each pupil.
    void countPupilFigures()
    {
        const size_t n = m_s.pupils.size();
        // Only listed pupils count as possible choosers. Example: with 25 listed, 6 choices
        // received in a question give a status of 6/24 = 0.25.
        const double others = m_s.listed - 1;
        for (size_t i = 0; i < n; ++i) {
            SociometricPupil &p = m_s.pupils[i];
            for (size_t j = 0; j < n; ++j) {
                for (int q = 0; q < QuestionCount; ++q) {
                    const bool out = (m_s.choices[i][j] >> q) & 1;
                    const bool in = (m_s.choices[j][i] >> q) & 1;
                    p.made[size_t(q)] += out;
                    p.received[size_t(q)] += in;
                    p.mutual[size_t(q)] += out && in;
                }
            }
            // A twin's status, or any status of a class that answered too little, would mislead.
            const bool withheld = p.indistinct() || p.damaged || m_s.statusesWithheld();
            for (int q = 0; q < QuestionCount; ++q) {
                p.receivedTotal += p.received[size_t(q)];
                p.madeTotal += p.made[size_t(q)];
                p.mutualTotal += p.mutual[size_t(q)];
                p.status[size_t(q)] = withheld ? NoValue : ratio(p.received[size_t(q)], others);
                // Each question's group uses the mean of one question, PicksPerQuestion; the total
                // group uses all of them.
                p.group[size_t(q)] = statusGroup(p.received[size_t(q)], 1);
            }
            p.statusTotal = withheld ? NoValue : ratio(p.receivedTotal, QuestionCount * others);
            p.groupTotal = statusGroup(p.receivedTotal, QuestionCount);
        }
    }

    // Pupils who chose each other in one question of the mask at least.
    bool linked(size_t a, size_t b) const { return a != b && (m_s.choices[a][b] & m_s.choices[b][a] & m_linkMask); }

    // The groups are the maximal cliques of three or more of the links of the mask (Bron and
    // Kerbosch with a pivot); the links in no group are the pairs. Twins are in none: which of
    // them a link is with cannot be told.
    void findGroups(
        quint8 mask, std::vector<std::vector<size_t>> &groups, std::vector<std::pair<size_t, size_t>> &pairs)
    {
        // The mask and the output are kept in members so that the recursion in cliques sees them.
        // Each call of findGroups sets them anew.
        m_linkMask = mask;
        m_found = &groups;
        std::vector<size_t> all;
        for (size_t i = 0; i < m_s.pupils.size(); ++i) {
            if (!m_s.pupils[i].indistinct())
                all.push_back(i);
        }
        // Starts Bron–Kerbosch with an empty clique, every distinct pupil as a candidate and
        // nothing excluded.
        cliques({}, all, {});
        // Largest groups first, and groups of one size in lexicographic order of their sorted
        // members.
        std::sort(groups.begin(), groups.end(),
            [](const auto &a, const auto &b) { return a.size() != b.size() ? a.size() > b.size() : a < b; });
        for (size_t a : all) {
            for (size_t b : all) {
                if (a >= b || !linked(a, b))
                    continue;
                const bool inGroup = std::any_of(groups.begin(), groups.end(), [&](const auto &g) {
                    return std::find(g.begin(), g.end(), a) != g.end() && std::find(g.begin(), g.end(), b) != g.end();
                });
                // A link shared by no group is kept as a pair, with its smaller index first.
                if (!inGroup)
                    pairs.emplace_back(a, b);
            }
        }
    }

    void cliques(std::vector<size_t> r, std::vector<size_t> p, std::vector<size_t> x)
    {
        if (p.empty() && x.empty()) {
            // A maximal clique of one or two is not a group; its link is collected as a pair by
            // findGroups.
            if (r.size() >= 3) {
                std::sort(r.begin(), r.end());
                m_found->push_back(std::move(r));
            }
            return;
        }
        // The pivot: the candidate with the most links among the candidates.
        size_t pivot = p.empty() ? x.front() : p.front();
        size_t most = 0;
        for (size_t u : p.empty() ? x : p) {
            const size_t k = size_t(std::count_if(p.begin(), p.end(), [&](size_t v) { return linked(u, v); }));
            if (k > most) {
                most = k;
                pivot = u;
            }
        }
        // The loop iterates over a copy because p shrinks inside it.
        const std::vector<size_t> candidates = p;
        for (size_t v : candidates) {
            if (linked(pivot, v))
                continue;
            auto keep = [&](const std::vector<size_t> &from) {
                std::vector<size_t> kept;
                for (size_t u : from) {
                    if (linked(u, v))
                        kept.push_back(u);
                }
                return kept;
            };
            std::vector<size_t> withV = r;
            withV.push_back(v);
            cliques(std::move(withV), keep(p), keep(x));
            // Moving v from the candidates to the excluded set after exploring it reports each
            // clique only once.
            p.erase(std::find(p.begin(), p.end(), v));
            x.push_back(v);
        }
    }

    // Members of microgroups come first in group order, then members of micropairs, then everyone
    // else by index. Each pupil is placed exactly once.
    void orderPupils()
    {
        std::vector<bool> placed(m_s.pupils.size(), false);
        auto place = [&](size_t i) {
            if (!placed[i]) {
                placed[i] = true;
                m_s.order.push_back(i);
            }
        };
        for (const std::vector<size_t> &g : m_s.microgroups)
            for (size_t i : g)
                place(i);
        for (const auto &[a, b] : m_s.micropairs) {
            place(a);
            place(b);
        }
        for (size_t i = 0; i < m_s.pupils.size(); ++i)
            place(i);
    }

    // Boys and girls who answered; choices between pupils whose sex is known, and linked pairs of a boy and a girl.
    void countSexes()
    {
        const size_t n = m_s.pupils.size();
        // A pupil's sex is known only if the pupil answered and can be told from any twins.
        auto known = [&](size_t i) { return m_s.pupils[i].answered && !m_s.pupils[i].indistinct(); };
        for (size_t i = 0; i < n; ++i) {
            if (!m_s.pupils[i].answered)
                continue;
            // With a list, only listed pupils count as boys or girls; without one, everyone who
            // answered does.
            if (m_s.pupils[i].onList || !m_s.hasList())
                ++(m_s.pupils[i].male ? m_s.boys : m_s.girls);
            if (!known(i))
                continue;
            for (size_t j = 0; j < n; ++j) {
                if (j == i || !known(j))
                    continue;
                const bool other = m_s.pupils[i].male != m_s.pupils[j].male;
                for (int q = 0; q < QuestionCount; ++q) {
                    if (!((m_s.choices[i][j] >> q) & 1))
                        continue;
                    ++m_s.choicesOfKnownSex[size_t(q)];
                    m_s.choicesOfOtherSex[size_t(q)] += other;
                }
                // A mixed pair is a boy and a girl with a mutual choice in any question, counted
                // once through i < j.
                if (i < j && other && (m_s.choices[i][j] & m_s.choices[j][i]))
                    ++m_s.mixedPairs;
            }
        }
    }

    // Each question's choices, mutual pairs and groups; the class's indices.
    void countClassFigures()
    {
        // Counts pairs of listed pupils only. Example: 25 listed give 300 possible pairs.
        const double pairsPossible = double(m_s.listed) * (m_s.listed - 1) / 2;
        for (int q = 0; q < QuestionCount; ++q) {
            QuestionFigures &f = m_s.questions[size_t(q)];
            int mutualChoices = 0;
            for (const SociometricPupil &p : m_s.pupils) {
                f.choices += p.made[size_t(q)];
                mutualChoices += p.mutual[size_t(q)];
                // Per-question groups count only listed, distinct and undamaged pupils, and only
                // when statuses are shown.
                if (p.onList && !p.indistinct() && !p.damaged && !m_s.statusesWithheld())
                    ++f.groups[size_t(p.group[size_t(q)])];
            }
            // Each mutual pair appears in both pupils' mutual counts, so it is halved.
            f.mutualPairs = mutualChoices / 2;
            // The share of choices that belong to a mutual pair. Example: 12 pairs in 60 choices
            // give 24/60 = 0.4.
            f.reciprocity = ratio(2.0 * f.mutualPairs, f.choices);
            f.cohesion = ratio(f.mutualPairs, pairsPossible);
            if (m_s.unreliable())
                f.reciprocity = f.cohesion = NoValue;
        }
        if (m_s.statusesWithheld())
            return;
        for (const SociometricPupil &p : m_s.pupils) {
            if (p.onList && !p.indistinct() && !p.damaged)
                ++m_s.groupsTotal[size_t(p.groupTotal)];
        }
        // Indices 0, 1 and 3 are the star, preferred and isolated groups, in the order statusGroup
        // returns them; each share is taken over the listed pupils.
        m_s.wellBeing = ratio(m_s.groupsTotal[0] + m_s.groupsTotal[1], m_s.listed);
        m_s.isolation = ratio(m_s.groupsTotal[3], m_s.listed);
    }

    const QString &m_className;
    const ListOfClass &m_list;
    std::vector<Problem> &m_problems;
    ClassSociometry m_s;
    std::map<Name, int> m_byKey;
    std::vector<std::vector<RecordRef>> m_recordsOf; // by pupil
    std::vector<std::array<std::vector<int>, QuestionCount>> m_picks; // by chooser and question: the chosen
    std::set<Name> m_unknownPicks; // chosen names not on the list, told once each
    std::vector<size_t> m_repeatProblems; // into m_problems: each repeat's, in the order of m_s.repeats
    quint8 m_linkMask = 0; // the questions whose mutual choices link pupils, while groups are found
    std::vector<std::vector<size_t>> *m_found = nullptr; // where the groups found go
};

} // namespace

ClassSociometry sociometry(const QString &className, const std::vector<RecordRef> &records, const ListOfClass &list,
    std::vector<Problem> &problems, const std::vector<DamagedRef> &damaged)
{
    // Each class gets a new builder, so no state carries over between classes.
    return SociometryBuilder(className, list, problems).build(records, damaged);
}

} // namespace Report
