#include "School.h"

#include "classlist/ClassListLookup.h"
#include "os/FileSystem.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace Report
{

namespace
{

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

QString wholeSchoolName()
{
    return QStringLiteral("Вся школа");
}

// Every value is a whole number: their sum is kept whole, and is the same
// number a sum of doubles would be.
struct Mean {
    qint64 sum = 0;
    int count = 0;
    void add(int v)
    {
        sum += v;
        ++count;
    }
    void add(const Mean &m)
    {
        sum += m.sum;
        count += m.count;
    }
    double value() const { return count ? double(sum) / count : NaN; }
};

// The median of n records' total times, of which those present are given.
TimeMedian median(std::vector<qint32> times, size_t n)
{
    TimeMedian m;
    if (n == 0)
        return m;
    m.known = true;
    // Missing totals are 1000 seconds or more: they sort after every present one.
    // The i-th present time in ascending order, found without sorting them all.
    auto at = [&](size_t i) -> std::optional<double> {
        if (i >= times.size())
            return std::nullopt;
        std::nth_element(times.begin(), times.begin() + qsizetype(i), times.end());
        return double(times[i]);
    };
    const std::optional<double> upper = at(n / 2);
    const std::optional<double> lower = n % 2 ? upper : at(n / 2 - 1);
    if (lower && upper) {
        m.seconds = (*lower + *upper) / 2;
    } else {
        m.atLeast = true;
        m.seconds = lower ? (*lower + 1000) / 2 : 1000;
    }
    return m;
}

// Answers of one kind, counted by value: a record's field holds a small number, so their median
// is found in a pass over the counts, not by sorting them.
struct Counts {
    std::array<int, 256> ofValue {}; // by value + 128
    int total = 0;
    void add(qint8 v)
    {
        ++ofValue[size_t(v + 128)];
        ++total;
    }
    void add(const Counts &c)
    {
        for (size_t v = 0; v < ofValue.size(); ++v)
            ofValue[v] += c.ofValue[v];
        total += c.total;
    }
    // The i-th value in ascending order, i < total.
    int at(int i) const
    {
        size_t v = 0;
        for (int seen = ofValue[0]; seen <= i; seen += ofValue[++v]) { }
        return int(v) - 128;
    }
    // NaN of none.
    double median() const
    {
        if (total == 0)
            return NaN;
        const double upper = at(total / 2);
        if (total % 2)
            return upper;
        return (at(total / 2 - 1) + upper) / 2;
    }
};

// A list from a folder of lists, not beside the class's files, that holds fewer than half of the
// names in the class's records is another class's of the same name (this year's 9Б beside last
// year's): the class goes without it.
ListOfClass fitting(
    ListOfClass list, const QString &className, const std::vector<RecordRef> &records, std::vector<Problem> &problems)
{
    const QString folder = QFileInfo(list.path).absolutePath();
    if (listFolders(records, {}).contains(folder))
        return list;
    std::set<Name> names, listed;
    for (const RecordRef &ref : records) {
        if (!isBlank(ref.record->surname))
            names.insert(ref.record->surname);
    }
    for (const ListedPupil &p : list.pupils)
        listed.insert(p.key);
    const int onList = int(std::count_if(names.begin(), names.end(), [&](const Name &n) { return listed.count(n); }));
    if (names.empty() || 2 * onList >= int(names.size()))
        return list;
    problems.push_back({ list.path, 0,
        QStringLiteral("список «%1» не подходит к классу %2: в нём %3 из %4 имён из записей этого класса, поэтому "
                       "класс обойдётся без списка. Если это список другого года, положите нужный рядом с файлами "
                       "результатов класса")
            .arg(
                QDir::toNativeSeparators(list.path), className, QString::number(onList), QString::number(names.size())),
        Problem::Kind::List });
    return {};
}

} // namespace

double SubjectSummary::homeworkTopShare() const
{
    return homeworkAnswers ? double(homeworkTop) / homeworkAnswers : NaN;
}

namespace
{

// The pupils whose grade bucket is one keep takes, by the bucket's grade (NoGrade for "нет").
template <typename Keep> int pupilsGraded(const SubjectSummary &s, Keep keep)
{
    static_assert(std::tuple_size_v<decltype(s.grades)> == RecordLayout::GradeBuckets.size());
    int n = 0;
    for (size_t b = 0; const RecordLayout::GradeBucket &bucket : RecordLayout::GradeBuckets) {
        if (keep(bucket.grade))
            n += s.grades[b];
        ++b;
    }
    return n;
}

} // namespace

int SubjectSummary::graded() const
{
    return pupilsGraded(*this, [](int grade) { return grade != NoGrade; });
}

int SubjectSummary::noGrade() const
{
    return pupilsGraded(*this, [](int grade) { return grade == NoGrade; });
}

double SubjectSummary::qualityShare() const
{
    const int base = graded();
    return base ? double(pupilsGraded(*this, [](int grade) { return grade >= 4; })) / base : NaN;
}

double SubjectSummary::successShare() const
{
    const int base = graded();
    return base ? double(base - pupilsGraded(*this, [](int grade) { return grade == 2; })) / base : NaN;
}

HomeworkLoad homeworkLoad(std::vector<PupilLoad> loads)
{
    HomeworkLoad h;
    h.pupils = int(loads.size());
    if (loads.empty()) {
        h.median = h.lowerQuartile = h.upperQuartile = h.least = h.most = NaN;
        return h;
    }
    std::sort(loads.begin(), loads.end(), [](const PupilLoad &a, const PupilLoad &b) { return a.minutes < b.minutes; });
    // The value a share p of the way from the first load to the last.
    auto at = [&loads](double p) {
        const double position = p * double(loads.size() - 1);
        const size_t below = size_t(position);
        const double part = position - double(below);
        const double lower = loads[below].minutes;
        return part == 0 ? lower : lower + part * (loads[below + 1].minutes - lower);
    };
    h.least = loads.front().minutes;
    h.most = loads.back().minutes;
    h.lowerQuartile = at(0.25);
    h.median = at(0.5);
    h.upperQuartile = at(0.75);
    h.manyTop = int(
        std::count_if(loads.begin(), loads.end(), [](const PupilLoad &l) { return l.topAnswers >= TopAnswersOfMany; }));
    return h;
}

double ClassSummary::favouriteShare(int subject) const
{
    return records.empty() ? NaN : double(favourite[size_t(subject)]) / double(records.size());
}

double ClassSummary::demandingShare(int subject) const
{
    return records.empty() ? NaN : double(demanding[size_t(subject)]) / double(records.size());
}

QString ClassSummary::display(const Name &name, bool noNames) const
{
    if (isBlank(name))
        return {};
    if (noNames) {
        auto it = numbers.find(name);
        return it == numbers.end() ? QString() : QString::number(it->second);
    }
    return nameText(name);
}

QString ClassSummary::surname(const Record &record, bool noNames) const
{
    if (const auto it = blankSurnames.find(&record); noNames && it != blankSurnames.end())
        return QStringLiteral("без фамилии %1").arg(it->second);
    return display(record.surname, noNames);
}

QString ClassSummary::pupil(const Record &record, bool noNames) const
{
    if (!noNames && !isBlank(record.surname)) {
        for (const SociometricPupil &p : sociometry.pupils) {
            if (p.onList && p.key == record.surname)
                return p.indistinct() ? nameText(record.surname) : p.fullName;
        }
    }
    return surname(record, noNames);
}

QString ClassSummary::display(const SociometricPupil &pupil, bool noNames) const
{
    return noNames ? QString::number(pupil.number) : pupil.fullName;
}

namespace
{

// What a summary's means and medians are taken from. The tallies of several classes added up are
// those of their records together.
struct Tally {
    std::array<Mean, SubjectCount> grade, homework, distraction, interest;
    std::array<Mean, ExtraCount> extra;
    std::array<Counts, SubjectCount> homeworkMinutes;
    std::vector<qint32> times; // the total times present, for their median

    void add(const Tally &t)
    {
        for (size_t i = 0; i < SubjectCount; ++i) {
            grade[i].add(t.grade[i]);
            homework[i].add(t.homework[i]);
            distraction[i].add(t.distraction[i]);
            interest[i].add(t.interest[i]);
            homeworkMinutes[i].add(t.homeworkMinutes[i]);
        }
        for (size_t i = 0; i < ExtraCount; ++i)
            extra[i].add(t.extra[i]);
        times.insert(times.end(), t.times.begin(), t.times.end());
    }
};

// Counts the summary's records into it and into the tally.
void count(
    ClassSummary &s, Tally &t, bool numberNames, bool hastyInMeans, const std::vector<const Record *> &notCounted)
{
    const std::set<const Record *> skipped(notCounted.begin(), notCounted.end());
    std::set<const ResultsFileData *> files;
    const ResultsFileData *lastFile = nullptr;
    t.times.reserve(s.records.size());
    auto number = [&s](const Name &n) {
        if (!isBlank(n))
            s.numbers.try_emplace(n, int(s.numbers.size()) + 1);
    };
    for (const RecordRef &ref : s.records) {
        const Record &r = *ref.record;
        if (isBlank(r.surname))
            s.blankSurnames.emplace(&r, int(s.blankSurnames.size()) + 1);
        if (ref.file != lastFile) // a file's records mostly come together
            files.insert(lastFile = ref.file);
        if (numberNames) {
            number(r.surname);
            for (const Name &n : r.classmates)
                number(n);
        }
        if (!s.hasClassmates && r.hasClassmates())
            s.hasClassmates = true;
        if (!skipped.empty() && skipped.count(&r)) {
            ++s.repeatsLeftOut;
            continue;
        }
        const bool hasty = isHasty(r);
        if (hasty)
            s.hasty.push_back(ref);
        const bool inMeans = hastyInMeans || !hasty;
        s.hastyLeftOut += !inMeans;
        PupilLoad load;
        for (size_t i = 0; i < SubjectCount; ++i) {
            SubjectSummary &subject = s.subjects[i];
            const int g = r.grades[i];
            // The grades are counted from the records the mean is taken from.
            if (g == 0) {
                ++subject.notStudied;
            } else if (inMeans) {
                ++subject.grades[size_t(RecordLayout::gradeBucket(g))];
                if (g != NoGrade)
                    t.grade[i].add(g);
            }
            if (g != 0 && inMeans) {
                t.homework[i].add(r.homework[i]);
                t.homeworkMinutes[i].add(r.homework[i]);
                subject.homeworkTop += r.homework[i] >= HomeworkTopMinutes;
                t.distraction[i].add(r.distraction[i]);
                t.interest[i].add(r.interest[i]);
                load.minutes += r.homework[i];
                load.topAnswers += r.homework[i] >= HomeworkTopMinutes;
            }
        }
        if (inMeans)
            s.loads.push_back(load);
        for (size_t i = 0; i < ExtraCount && inMeans; ++i)
            t.extra[i].add(r.extra[i]);
        // A pupil names a subject's teacher once, however often the number stands.
        unsigned fav = 0, dem = 0;
        for (int n : r.favourite)
            fav |= 1u << n;
        for (int n : r.demanding)
            dem |= 1u << n;
        for (int n = 1; n <= SubjectCount; ++n) {
            s.favourite[size_t(n - 1)] += (fav >> n) & 1;
            s.demanding[size_t(n - 1)] += (dem >> n) & 1;
        }
        if (r.totalSeconds)
            t.times.push_back(*r.totalSeconds);
    }
    s.files = int(files.size());
}

// The summary's means and medians, from its tally.
void conclude(ClassSummary &s, Tally &t)
{
    for (size_t i = 0; i < SubjectCount; ++i) {
        s.subjects[i].meanGrade = t.grade[i].value();
        s.subjects[i].meanHomework = t.homework[i].value();
        s.subjects[i].meanDistraction = t.distraction[i].value();
        s.subjects[i].meanInterest = t.interest[i].value();
        s.subjects[i].homeworkAnswers = t.homeworkMinutes[i].total;
        s.subjects[i].medianHomework = t.homeworkMinutes[i].median();
    }
    for (size_t i = 0; i < ExtraCount; ++i)
        s.extraInterest[i] = t.extra[i].value();
    s.medianTotal = median(std::move(t.times), size_t(s.pupils()));
}

ClassSummary summarise(ClassId id, std::vector<RecordRef> records, bool numberNames, bool hastyInMeans, Tally &tally,
    const std::vector<const Record *> &notCounted = {})
{
    ClassSummary s;
    s.id = id;
    s.name = className(id);
    s.records = std::move(records);
    count(s, tally, numberNames, hastyInMeans, notCounted);
    Tally concluded = tally;
    conclude(s, concluded);
    return s;
}

// The school's summary of all its records, from its classes' summaries and tallies: the counts
// added up, the records' hasty ones and blank surnames in the records' order.
ClassSummary wholeSchool(
    std::vector<RecordRef> all, const std::vector<ClassSummary> &classes, Tally &tally, bool hastyInMeans)
{
    ClassSummary s;
    s.name = wholeSchoolName();
    s.records = std::move(all);
    std::set<const Record *> notCounted;
    for (const ClassSummary &c : classes) {
        for (size_t i = 0; i < SubjectCount; ++i) {
            for (size_t g = 0; g < s.subjects[i].grades.size(); ++g)
                s.subjects[i].grades[g] += c.subjects[i].grades[g];
            s.subjects[i].notStudied += c.subjects[i].notStudied;
            s.subjects[i].homeworkTop += c.subjects[i].homeworkTop;
            s.favourite[i] += c.favourite[i];
            s.demanding[i] += c.demanding[i];
        }
        s.files += c.files;
        s.loads.insert(s.loads.end(), c.loads.begin(), c.loads.end());
        s.hasClassmates = s.hasClassmates || c.hasClassmates;
        s.repeatsLeftOut += c.repeatsLeftOut;
        notCounted.insert(c.sociometry.notCounted.begin(), c.sociometry.notCounted.end());
    }
    for (const RecordRef &ref : s.records) {
        if (isBlank(ref.record->surname))
            s.blankSurnames.emplace(ref.record, int(s.blankSurnames.size()) + 1);
        if (isHasty(*ref.record) && !notCounted.count(ref.record)) {
            s.hasty.push_back(ref);
            s.hastyLeftOut += !hastyInMeans;
        }
    }
    conclude(s, tally);
    return s;
}

} // namespace

ClassSummary summarise(ClassId id, std::vector<RecordRef> records, bool numberNames, bool hastyInMeans,
    const std::vector<const Record *> &notCounted)
{
    Tally tally;
    return summarise(id, std::move(records), numberNames, hastyInMeans, tally, notCounted);
}

ClassSummary summariseWhole(const School &school)
{
    std::vector<RecordRef> all;
    for (const ResultsFileData &f : school.files) {
        for (const Record &r : f.records)
            all.push_back({ &f, &r });
    }
    std::vector<const Record *> notCounted;
    for (const ClassSummary &c : school.classes)
        notCounted.insert(notCounted.end(), c.sociometry.notCounted.begin(), c.sociometry.notCounted.end());
    ClassSummary s = summarise(ClassId {}, std::move(all), false, school.hastyInMeans, notCounted);
    s.name = wholeSchoolName();
    return s;
}

void summariseSchool(School &school, const QStringList &listFolders, bool hastyInMeans, bool extraListsMustFit)
{
    school.hastyInMeans = hastyInMeans;
    std::map<ClassId, std::vector<RecordRef>> byClass;
    std::map<ClassId, std::vector<DamagedRef>> damagedOf;
    std::vector<RecordRef> all;
    std::map<ClassId, size_t> sizes;
    for (const ResultsFileData &f : school.files)
        sizes[f.classId] += f.records.size();
    for (const auto &[id, size] : sizes) {
        byClass[id].reserve(size);
        all.reserve(all.capacity() + size);
    }
    for (const ResultsFileData &f : school.files) {
        std::vector<RecordRef> &list = byClass[f.classId];
        for (const Record &r : f.records) {
            list.push_back({ &f, &r });
            all.push_back({ &f, &r });
        }
        for (const DamagedLine &d : f.damaged)
            damagedOf[f.classId].push_back({ &f, &d });
    }
    school.classes.clear();
    Tally whole;
    // Each folder's files, listed once for every class: a class's list is looked for only in
    // the folders that hold it.
    std::map<QString, QList<Os::NativePath>> folderFiles;
    // A folder whose walk saw no name that may be a list is not listed again.
    std::set<QString> withoutLists;
    {
        QStringView lastFolder;
        bool any = false;
        for (const ResultsFileData &f : school.files) {
            const QStringView folderPart = QStringView(f.path).first(
                std::max(f.path.lastIndexOf(QLatin1Char('/')), f.path.lastIndexOf(QLatin1Char('\\'))) + 1);
            if (f.listBeside || (any && folderPart == lastFolder))
                continue;
            any = true;
            lastFolder = folderPart;
            withoutLists.insert(QFileInfo(f.path).absolutePath());
        }
    }
    auto holdsList = [&folderFiles, &withoutLists](const QString &folder, ClassId id) {
        if (withoutLists.count(folder))
            return false;
        auto [it, added] = folderFiles.try_emplace(folder);
        if (added) {
            it->second = ClassListLookup::filesOf(folder);
            it->second.removeIf([](const Os::NativePath &name) { return !mayBeClassListName(name); });
        }
        return !it->second.isEmpty() && !ClassListLookup::match(it->second, classListFile(id)).isEmpty();
    };
    for (auto &[id, classRecords] : byClass) {
        // The list and the sociometry first: they tell which records are one pupil's, who counts once.
        const QString name = className(id);
        QStringList folders = Report::listFolders(classRecords, listFolders);
        folders.removeIf([&](const QString &folder) { return !holdsList(folder, id); });
        ListOfClass list = findClassList(id, folders);
        if (extraListsMustFit && list.usable())
            list = fitting(std::move(list), name, classRecords, school.problems);
        // Without a list, records that choose nobody give no sociometry.
        ClassSociometry sociometry;
        if (!list.path.isEmpty() || std::any_of(classRecords.begin(), classRecords.end(), [](const RecordRef &r) {
                return r.record->hasClassmates();
            }))
            sociometry = Report::sociometry(name, classRecords, list, school.problems, damagedOf[id]);
        Tally tally;
        ClassSummary c = summarise(id, std::move(classRecords), true, hastyInMeans, tally, sociometry.notCounted);
        whole.add(tally);
        c.sociometry = std::move(sociometry);
        if (c.sociometry.hasList() || c.sociometry.hasChoices()) {
            // Names withheld are the list's numbers, and the sociometry's numbers (after the list's
            // last) for the surnames and picks not on it: every name of the class is one of its pupils.
            c.numbers.clear();
            for (const SociometricPupil &p : c.sociometry.pupils) {
                if (!isBlank(p.key))
                    c.numbers.emplace(p.key, p.number);
            }
        }
        school.classes.push_back(std::move(c));
    }
    school.whole = wholeSchool(std::move(all), school.classes, whole, hastyInMeans);
}

HomeworkLoad classNumberLoad(const School &school, int number)
{
    std::vector<PupilLoad> loads;
    for (const ClassSummary &c : school.classes) {
        if (c.id.number == number)
            loads.insert(loads.end(), c.loads.begin(), c.loads.end());
    }
    return homeworkLoad(std::move(loads));
}

School readSchool(const std::vector<FoundFile> &files, const std::function<bool(int, int)> &progress,
    const QStringList &listFolders, bool hastyInMeans, bool extraListsMustFit)
{
    School school;
    school.files.reserve(files.size());
    // Problems beyond the first ones are only counted, so that a folder of junk cannot fill the memory.
    qint64 unlisted = 0;
    std::vector<Problem> fileProblems;
    for (size_t i = 0; i < files.size(); ++i) {
        fileProblems.clear();
        if (auto data = readResultsFile(files[i], fileProblems))
            school.files.push_back(std::move(*data));
        for (Problem &p : fileProblems) {
            if (school.problems.size() < size_t(MaxProblems))
                school.problems.push_back(std::move(p));
            else
                ++unlisted;
        }
        if (progress && !progress(int(i + 1), int(files.size())))
            return school;
    }
    if (unlisted)
        school.problems.push_back({ QString(), 0,
            QStringLiteral("и ещё %1 проблем в файлах не перечислены: исправьте перечисленные и постройте отчёт "
                           "заново")
                .arg(unlisted),
            Problem::Kind::File });
    summariseSchool(school, listFolders, hastyInMeans, extraListsMustFit);
    return school;
}

} // namespace Report
