#include "Sociometry.h"

#include "classlist/ClassListCells.h"
#include "classlist/ClassListLoad.h"
#include "classlist/ClassListLookup.h"
#include "classlist/ClassListReader.h"
#include "codec/Cp1251.h"
#include "flow/Coordinates.h"

#include <QDir>
#include <QFileInfo>

#include <map>
#include <set>

namespace Report
{

namespace
{

Name toName(const QByteArray &twelve)
{
    Name n;
    n.fill(' ');
    std::copy_n(twelve.constData(), std::min<qsizetype>(twelve.size(), NameWidth), n.begin());
    return n;
}

QString where(const RecordRef &ref)
{
    return QStringLiteral("%1, строка %2").arg(ref.file->shownName).arg(ref.record->line);
}

// Expected choices a pupil receives in one question when everyone picks three.
constexpr int ExpectedReceived = PicksPerQuestion;

double ratio(double a, double b)
{
    return b > 0 ? a / b : NoValue;
}

} // namespace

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

QString statusGroupName(StatusGroup group)
{
    static const char *const names[] = { "звезда", "предпочитаемый", "принятый", "изолированный" };
    return QString::fromUtf8(names[int(group)]);
}

QString statusGroupTitle(StatusGroup group)
{
    static const char *const titles[] = { "Звёзды", "Предпочитаемые", "Принятые", "Изолированные" };
    return QString::fromUtf8(titles[int(group)]);
}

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

QByteArray classListFile(ClassId id)
{
    QByteArray name = QByteArray::number(id.number);
    if (id.stream >= 1 && id.stream <= int(Coordinates::Streams.size())) {
        if (const char *letter = Coordinates::Streams[size_t(id.stream - 1)].letter)
            name += Cp1251::fromUnicode(QString::fromUtf8(letter));
    }
    return name + ".xls";
}

ListOfClass findClassList(ClassId id, const QStringList &folders)
{
    ListOfClass list;
    const QByteArray file = classListFile(id);
    for (const QString &folder : folders) {
        list.path = ClassListLookup::find(QDir(folder), file);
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
        const QString fullName = Cp1251::toUnicode(*cell).simplified();
        if (fullName.isEmpty())
            continue;
        list.pupils.push_back({ row + 1, fullName, toName(ClassListLoad::nameCell(*cell)) });
    }
    return list;
}

QStringList listFolders(const std::vector<RecordRef> &records, const QStringList &extra)
{
    QStringList folders;
    auto add = [&folders](const QString &folder) {
        if (!folders.contains(folder))
            folders << folder;
    };
    const ResultsFileData *last = nullptr;
    for (const RecordRef &ref : records) {
        if (ref.file == last)
            continue; // a file's records come together
        last = ref.file;
        const QString root
            = QFileInfo(ref.file->root.isEmpty() ? QStringLiteral(".") : ref.file->root).absoluteFilePath();
        QString folder = QFileInfo(ref.file->path).absolutePath();
        for (;;) {
            add(folder);
            if (folder == root || !folder.startsWith(root + QLatin1Char('/')))
                break;
            folder = QFileInfo(folder).absolutePath();
        }
    }
    for (const QString &f : extra)
        add(QFileInfo(f).absoluteFilePath());
    return folders;
}

ClassSociometry sociometry(const QString &className, const std::vector<RecordRef> &records, const ListOfClass &list,
    std::vector<Problem> &problems)
{
    ClassSociometry s;
    s.listPath = list.path;
    s.listError = list.error;
    if (list.path.isEmpty()) {
        s.state = ClassSociometry::State::NoList;
        return s;
    }
    if (!list.error.isEmpty()) {
        s.state = ClassSociometry::State::ListUnreadable;
        problems.push_back({ list.path, 0,
            QStringLiteral("список класса %1 не прочитан, поэтому социометрии этого класса в отчёте нет: %2")
                .arg(className, list.error) });
        return s;
    }

    // The list's pupils first, numbered in its order. Two names alike in their first 12 letters
    // stand for one name in every record: the first of them takes it.
    std::map<Name, int> byKey;
    for (const ListedPupil &p : list.pupils) {
        SociometricPupil pupil;
        pupil.number = int(s.pupils.size()) + 1;
        pupil.onList = true;
        pupil.fullName = p.fullName;
        pupil.key = p.key;
        auto [it, added] = byKey.emplace(p.key, int(s.pupils.size()));
        if (!added) {
            const SociometricPupil &first = s.pupils[size_t(it->second)];
            problems.push_back({ list.path, p.row,
                QStringLiteral("в списке класса %1 имена № %2 «%3» и № %4 «%5» совпадают в первых %6 буквах, а "
                               "анкета хранит только их: записи и выборы этих учеников не различить, в социометрии "
                               "они отнесены к № %2. Чтобы их различать, измените в списке начало одного из "
                               "имён")
                    .arg(className)
                    .arg(first.number)
                    .arg(first.fullName)
                    .arg(pupil.number)
                    .arg(p.fullName)
                    .arg(NameWidth) });
        }
        s.pupils.push_back(pupil);
    }
    s.listed = int(s.pupils.size());

    // A name not on the list; a blank surname is not looked up by others' choices.
    auto addOther = [&s, &byKey](const Name &key, const QString &fullName) {
        SociometricPupil pupil;
        pupil.number = int(s.pupils.size()) + 1;
        pupil.fullName = fullName;
        pupil.key = key;
        if (!isBlank(key))
            byKey.emplace(key, int(s.pupils.size()));
        s.pupils.push_back(pupil);
        return int(s.pupils.size()) - 1;
    };

    // Each pupil's records; blank surnames are each a pupil of their own.
    std::vector<std::vector<RecordRef>> recordsOf;
    int blanks = 0;
    for (const RecordRef &ref : records) {
        const Name &surname = ref.record->surname;
        int node;
        if (isBlank(surname)) {
            node = addOther(surname, QStringLiteral("без фамилии %1").arg(++blanks));
        } else if (auto it = byKey.find(surname); it != byKey.end()) {
            node = it->second;
        } else {
            node = addOther(surname, nameText(surname));
            problems.push_back({ ref.file->path, ref.record->line,
                QStringLiteral("фамилии «%1» нет в списке класса %2 (%3): ученик учтён в социометрии под № %4, но "
                               "неизвестно, кто он по списку. Проверьте, тот ли это список")
                    .arg(nameText(surname), className, QFileInfo(list.path).fileName())
                    .arg(node + 1) });
        }
        if (size_t(node) >= recordsOf.size())
            recordsOf.resize(size_t(node) + 1);
        recordsOf[size_t(node)].push_back(ref);
    }

    std::vector<const Record *> counted(s.pupils.size(), nullptr);
    for (size_t node = 0; node < recordsOf.size(); ++node) {
        const std::vector<RecordRef> &mine = recordsOf[node];
        if (mine.empty())
            continue;
        counted[node] = mine.back().record;
        SociometricPupil &pupil = s.pupils[node];
        pupil.answered = true;
        pupil.male = mine.back().record->male;
        if (pupil.onList)
            ++s.answered;
        else
            ++s.othersAnswered;
        if (mine.size() > 1) {
            QStringList places;
            for (const RecordRef &ref : mine)
                places << where(ref);
            problems.push_back({ mine.back().file->path, mine.back().record->line,
                QStringLiteral("повторная анкета: у ученика № %1 «%2» класса %3 %4 записи (%5). В социометрии "
                               "учтена последняя, оценки и остальные ответы — все")
                    .arg(pupil.number)
                    .arg(pupil.fullName, className)
                    .arg(mine.size())
                    .arg(places.join(QStringLiteral("; "))) });
        }
    }

    bool anyChoice = false;
    std::set<Name> unknownPicks;
    const size_t answeredCount = counted.size();
    std::vector<std::array<std::vector<int>, QuestionCount>> picks(answeredCount);
    for (size_t node = 0; node < answeredCount; ++node) {
        const Record *r = counted[node];
        if (!r)
            continue;
        const RecordRef &ref = recordsOf[node].back();
        for (int q = 0; q < QuestionCount; ++q) {
            for (int k = 0; k < PicksPerQuestion; ++k) {
                const Name &pick = r->classmates[size_t(q * PicksPerQuestion + k)];
                if (isBlank(pick))
                    continue;
                anyChoice = true;
                int target;
                if (auto it = byKey.find(pick); it != byKey.end()) {
                    target = it->second;
                } else {
                    target = addOther(pick, nameText(pick));
                    if (unknownPicks.insert(pick).second)
                        problems.push_back({ ref.file->path, r->line,
                            QStringLiteral("выбран одноклассник «%1», которого нет в списке класса %2 (%3): он "
                                           "учтён в социометрии под № %4. Проверьте, тот ли это список")
                                .arg(nameText(pick), className, QFileInfo(list.path).fileName())
                                .arg(target + 1) });
                }
                if (target == int(node)) {
                    problems.push_back({ ref.file->path, r->line,
                        QStringLiteral("ученик № %1 «%2» выбрал себя в вопросе %3 (%4): этот выбор не засчитан")
                            .arg(s.pupils[node].number)
                            .arg(s.pupils[node].fullName)
                            .arg(q + 1)
                            .arg(questionTitle(q).toLower()) });
                    continue;
                }
                picks[node][size_t(q)].push_back(target);
            }
        }
    }
    if (!anyChoice) {
        s.state = ClassSociometry::State::NoAnswers;
        return s;
    }
    s.state = ClassSociometry::State::Ready;

    const size_t n = s.pupils.size();
    s.choices.assign(n, std::vector<quint8>(n, 0));
    for (size_t from = 0; from < picks.size(); ++from)
        for (int q = 0; q < QuestionCount; ++q)
            for (int to : picks[from][size_t(q)])
                s.choices[from][size_t(to)] |= quint8(1u << q);

    const double others = s.listed - 1;
    for (size_t i = 0; i < n; ++i) {
        SociometricPupil &p = s.pupils[i];
        for (size_t j = 0; j < n; ++j) {
            for (int q = 0; q < QuestionCount; ++q) {
                const bool out = (s.choices[i][j] >> q) & 1;
                const bool in = (s.choices[j][i] >> q) & 1;
                p.made[size_t(q)] += out;
                p.received[size_t(q)] += in;
                p.mutual[size_t(q)] += out && in;
            }
        }
        for (int q = 0; q < QuestionCount; ++q) {
            p.receivedTotal += p.received[size_t(q)];
            p.madeTotal += p.made[size_t(q)];
            p.mutualTotal += p.mutual[size_t(q)];
            p.status[size_t(q)] = ratio(p.received[size_t(q)], others);
            p.group[size_t(q)] = statusGroup(p.received[size_t(q)], 1);
        }
        p.statusTotal = ratio(p.receivedTotal, QuestionCount * others);
        p.groupTotal = statusGroup(p.receivedTotal, QuestionCount);
    }

    const double pairsPossible = double(s.listed) * (s.listed - 1) / 2;
    for (int q = 0; q < QuestionCount; ++q) {
        QuestionFigures &f = s.questions[size_t(q)];
        int mutualChoices = 0;
        for (const SociometricPupil &p : s.pupils) {
            f.choices += p.made[size_t(q)];
            mutualChoices += p.mutual[size_t(q)];
            if (p.onList)
                ++f.groups[size_t(p.group[size_t(q)])];
        }
        f.mutualPairs = mutualChoices / 2;
        f.reciprocity = ratio(2.0 * f.mutualPairs, f.choices);
        f.cohesion = ratio(f.mutualPairs, pairsPossible);
    }
    for (const SociometricPupil &p : s.pupils) {
        if (p.onList)
            ++s.groupsTotal[size_t(p.groupTotal)];
    }
    s.wellBeing = ratio(s.groupsTotal[0] + s.groupsTotal[1], s.listed);
    s.isolation = ratio(s.groupsTotal[3], s.listed);
    return s;
}

} // namespace Report
