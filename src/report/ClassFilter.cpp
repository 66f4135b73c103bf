#include "ClassFilter.h"

#include <QFileInfo>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace Report
{

namespace
{

// A file as the problems and the school name it: a results file as it was found, a list from
// the current folder; both lead to the same absolute path.
QString absolute(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

QString quoted(const QStringList &names)
{
    QStringList q;
    for (const QString &n : names)
        q << QStringLiteral("«%1»").arg(n);
    return q.join(QStringLiteral(", "));
}

QString missingError(const QStringList &missing, const School &school)
{
    const QStringList known = classNames(school);
    return QStringLiteral("%1 %2 нет среди прочитанных: %3. Укажите после --class класс так, как он назван в отчёте.")
        .arg(missing.size() == 1 ? QStringLiteral("Класса") : QStringLiteral("Классов"), quoted(missing),
            known.isEmpty() ? QStringLiteral("ни один класс не прочитан") : known.join(QStringLiteral(", ")));
}

// Whether a problem is one of the classes kept. A problem of a results file or a list goes with
// its class; a results file not read at all, with the class its name tells. A problem that names
// no class (no file, or a file whose name tells none, the count of problems not listed) is kept:
// it may be one of these classes', and a class teacher had better see it than miss it.
class ProblemsOfClasses
{
public:
    ProblemsOfClasses(const School &school, const std::set<ClassId> &chosen)
        : m_chosen(chosen)
    {
        for (const ResultsFileData &f : school.files)
            m_files.emplace(absolute(f.path), chosen.count(f.classId) > 0);
        for (const ClassSummary &c : school.classes) {
            if (!c.sociometry.listPath.isEmpty())
                m_files.emplace(absolute(c.sociometry.listPath), chosen.count(c.id) > 0);
        }
    }

    bool kept(const Problem &p) const
    {
        if (p.file.isEmpty())
            return true;
        if (const auto it = m_files.find(absolute(p.file)); it != m_files.end())
            return it->second;
        const std::optional<ClassId> id = classFromFileName(p.file);
        return !id || m_chosen.count(*id);
    }

private:
    const std::set<ClassId> &m_chosen;
    std::map<QString, bool> m_files; // a file of the school, and whether its class is kept
};

} // namespace

QStringList classNames(const School &school)
{
    QStringList names;
    for (const ClassSummary &c : school.classes)
        names << c.name;
    return names;
}

ClassChoice keepClasses(School &school, const QStringList &names, Dynamics *dynamics)
{
    ClassChoice choice;
    std::set<ClassId> chosen;
    for (const QString &name : names) {
        const auto it = std::find_if(school.classes.begin(), school.classes.end(),
            [&](const ClassSummary &c) { return c.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0; });
        if (it != school.classes.end())
            chosen.insert(it->id);
        else if (!choice.missing.contains(name))
            choice.missing << name;
    }
    if (!choice.missing.isEmpty()) {
        choice.error = missingError(choice.missing, school);
        return choice;
    }
    if (chosen.empty())
        return choice;

    const ProblemsOfClasses ofClasses(school, chosen);
    std::erase_if(school.problems, [&](const Problem &p) { return !ofClasses.kept(p); });

    // A file or class moved keeps its records where they were; what points at it is pointed anew.
    std::vector<ResultsFileData> files;
    files.reserve(size_t(std::count_if(
        school.files.begin(), school.files.end(), [&](const ResultsFileData &f) { return chosen.count(f.classId); })));
    std::map<const ResultsFileData *, const ResultsFileData *> fileMoved;
    for (ResultsFileData &f : school.files) {
        if (!chosen.count(f.classId))
            continue;
        files.push_back(std::move(f));
        fileMoved[&f] = &files.back();
    }
    std::vector<ClassSummary> classes;
    classes.reserve(chosen.size());
    std::map<const ClassSummary *, const ClassSummary *> classMoved;
    for (ClassSummary &c : school.classes) {
        if (!chosen.count(c.id))
            continue;
        classes.push_back(std::move(c));
        classMoved[&c] = &classes.back();
        std::vector<std::vector<RecordRef> *> all { &classes.back().records, &classes.back().hasty };
        for (RepeatedAnswers &repeat : classes.back().sociometry.repeats)
            all.push_back(&repeat.records);
        for (std::vector<RecordRef> *refs : all) {
            for (RecordRef &ref : *refs)
                ref.file = fileMoved.at(ref.file);
        }
    }
    school.files = std::move(files);
    school.classes = std::move(classes);
    school.whole = summariseWhole(school);

    if (dynamics) {
        // Each class was matched among all the classes of both surveys, as in the school's report.
        std::erase_if(dynamics->classes, [&](const ClassChange &c) { return !classMoved.count(c.now); });
        for (ClassChange &c : dynamics->classes)
            c.now = classMoved.at(c.now);
        const QStringList kept = classNames(school);
        dynamics->unmatchedNow.removeIf([&](const QString &name) { return !kept.contains(name); });
        // Which earlier classes went unmatched is the school's matter, not these classes'.
        dynamics->unmatchedThen.clear();
    }
    return choice;
}

} // namespace Report
