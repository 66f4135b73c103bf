// The target sociogram of all four questions of a class of 30, read back from its SVG: each group
// of friends in a sector of its own, its shape inside it, and its name covering no other text.
#include "ReportRecord.h"
#include "WorkingFolder.h"

#include "report/ResultsReader.h"
#include "report/Sociometry.h"
#include "report/TargetSociogram.h"

#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <numbers>

using namespace Report;

namespace
{

// 9Б of 30. Desk mates who chose one another: two groups of four (1–4, 5–8), three of three (9–11,
// 12–14, 15–17) and two pairs (18–19, 20–21). Everybody who answered chose 1 as class monitor and 9
// for the competition: the stars, of the first and the third group; 2, 5, 15, 22 and 23 share most
// of the other choices: preferred; the rest are accepted but 27 (absent), 28, 29 and 30, whom
// nobody chose: isolated. So the first and the third group have members on three rings, the
// second and the fifth on two, the fourth on one.
const QStringList Names { "Абрамов Антон", "Борисов Богдан", "Власов Вадим", "Гусев Глеб", "Дьякова Дарья",
    "Ершова Ева", "Жданова Жанна", "Зуева Зоя", "Ильин Игорь", "Карпов Кирилл", "Лосев Лев", "Мухина Мария",
    "Носова Нина", "Орлова Ольга", "Панов Павел", "Рябов Роман", "Савин Семён", "Титова Таисия", "Уварова Ульяна",
    "Фролов Фёдор", "Хохлов Харитон", "Цветкова Целина", "Чернова Чара", "Шубина Шура", "Щукин Щедрослав", "Юдина Юлия",
    "Яковлев Ярослав", "Астахова Алла", "Белова Бэлла", "Веселов Всеволод" };
const std::vector<std::vector<int>> Friends { { 1, 2, 3, 4 }, { 5, 6, 7, 8 }, { 9, 10, 11 }, { 12, 13, 14 },
    { 15, 16, 17 }, { 18, 19 }, { 20, 21 } };
const int Preferred[] = { 2, 5, 23, 15, 22 };

bool isMale(int number)
{
    return !Names[number - 1].section(QLatin1Char(' '), 0, 0).endsWith(QStringLiteral("а"));
}

// A pupil's twelve picks: his desk mates, then class monitor, competition, olympiad.
QStringList picks(int number)
{
    QStringList out;
    auto add = [&](std::vector<int> chosen) {
        QStringList three;
        for (int c : chosen) {
            if (c != number && three.size() < 3 && !three.contains(Names[c - 1]))
                three << Names[c - 1];
        }
        while (three.size() < 3)
            three << QString();
        out << three;
    };
    std::vector<int> mates;
    for (const std::vector<int> &f : Friends) {
        if (std::find(f.begin(), f.end(), number) != f.end())
            mates = f;
    }
    add(mates);
    const int k = number % 5;
    add({ 1, Preferred[(k + 2) % 5], 23 + number % 4, 20 });
    add({ 9, 10 + number % 14, 3 + number % 7, 10 });
    add({ Preferred[k], 3 + number % 24, 3 + number * 7 % 24, 19 + 2 * (number % 2) });
    return out;
}

QByteArray classFile()
{
    QByteArray bytes;
    int count = 0;
    for (int number = 1; number <= 30; ++number) {
        if (number == 27)
            continue; // absent
        bytes += pupilRecord(Names[number - 1].toUtf8().constData(), isMale(number), picks(number)) + "\r\n";
        ++count;
    }
    return QByteArray::number(count) + "\r\n" + bytes;
}

// The sociometry of a class of the first names of the list, of a results file of these bytes.
ClassSociometry classOf(const QByteArray &file, qsizetype listed, std::vector<Problem> &problems)
{
    const ResultsFileData data = parseResultsFile(file, QStringLiteral("920.14c"), ClassId { 9, 2 }, problems);
    std::vector<RecordRef> refs;
    for (const Record &r : data.records)
        refs.push_back({ &data, &r });
    ListOfClass list;
    list.path = QStringLiteral("9Б.csv");
    for (qsizetype i = 0; i < listed; ++i) {
        Name key;
        key.fill(' ');
        const QByteArray bytes = cp(Names[i]).left(NameWidth);
        std::copy(bytes.begin(), bytes.end(), key.begin());
        list.pupils.push_back({ int(i + 1), Names[i], key });
    }
    return sociometry(QStringLiteral("9Б"), refs, list, problems);
}

// A results file of the pupils who answered, by list number, with their picks: each question's
// three choices by list number, 0 for none.
QByteArray resultsOf(const std::map<int, std::vector<int>> &answers)
{
    QByteArray bytes = QByteArray::number(answers.size()) + "\r\n";
    for (const auto &[number, chosen] : answers) {
        QStringList picks;
        for (int c : chosen)
            picks << (c > 0 ? Names[c - 1] : QString());
        bytes += pupilRecord(Names[number - 1].toUtf8().constData(), isMale(number), picks) + "\r\n";
    }
    return bytes;
}

constexpr double Pi = std::numbers::pi;

// An angle around the centre, from 0 to 2π.
double angleOf(double x, double y, double cx, double cy)
{
    return std::fmod(std::atan2(y - cy, x - cx) + 2 * Pi, 2 * Pi);
}

// The least arc holding all the angles: (start, length), clockwise; the arc left of the widest gap between them.
std::pair<double, double> arcOf(std::vector<double> angles)
{
    std::sort(angles.begin(), angles.end());
    double widest = 2 * Pi - (angles.back() - angles.front());
    double start = angles.front();
    for (size_t k = 1; k < angles.size(); ++k) {
        if (angles[k] - angles[k - 1] > widest) {
            widest = angles[k] - angles[k - 1];
            start = angles[k];
        }
    }
    return { start, 2 * Pi - widest };
}

bool inArc(double a, std::pair<double, double> arc)
{
    return std::fmod(a - arc.first + 4 * Pi, 2 * Pi) <= arc.second + 1e-9;
}

bool arcsMeet(std::pair<double, double> a, std::pair<double, double> b)
{
    return inArc(a.first, b) || inArc(b.first, a);
}

// Two nodes on one ring closer than the spacing along it (their chord at least nine tenths of it),
// as "3 and 5"; empty when there are none.
QString crowded(const std::map<int, std::pair<double, double>> &at, double cx, double cy, double spacing)
{
    for (const auto &[a, p] : at) {
        for (const auto &[b, q] : at) {
            const double ra = std::hypot(p.first - cx, p.second - cy), rb = std::hypot(q.first - cx, q.second - cy);
            if (a < b && ra > 1 && std::abs(ra - rb) < 1
                && std::hypot(p.first - q.first, p.second - q.second) < 0.9 * spacing)
                return QStringLiteral("%1 and %2").arg(a).arg(b);
        }
    }
    return {};
}

// A text's box from its font size and letters: (left, top, right, bottom).
struct Box {
    double left, top, right, bottom;
    bool meets(const Box &o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};
Box textBox(double x, double baseline, double size, qsizetype letters)
{
    const double half = double(letters) * size * 0.6 / 2;
    return { x - half, baseline - 0.75 * size, x + half, baseline + 0.2 * size };
}

struct Text {
    Box box;
    QString text;
};

} // namespace

class TestSociogramLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void groupsInSectors_data();
    void groupsInSectors();
    void smallClasses_data();
    void smallClasses();

private:
    ClassSociometry m_s;
};

void TestSociogramLayout::initTestCase()
{
    std::vector<Problem> problems;
    m_s = classOf(classFile(), Names.size(), problems);
    QVERIFY(problems.empty());
    QCOMPARE(m_s.state, ClassSociometry::State::Ready);

    // The class as planted: five groups of friends and two pairs, the groups across the rings.
    QCOMPARE(m_s.groups.size(), size_t(5));
    QCOMPARE(m_s.pairs.size(), size_t(2));
    const StatusGroup expected[]
        = { StatusGroup::Star, StatusGroup::Preferred, StatusGroup::Accepted, StatusGroup::Isolated };
    const std::vector<int> of[] = { { 1, 9 }, { 2, 5, 15, 22, 23 },
        { 3, 4, 6, 7, 8, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 24, 25, 26 }, { 27, 28, 29, 30 } };
    for (size_t g = 0; g < std::size(of); ++g) {
        for (int number : of[g])
            QVERIFY2(m_s.pupils[size_t(number - 1)].groupTotal == expected[g],
                qPrintable(
                    QStringLiteral("№ %1: %2 received").arg(number).arg(m_s.pupils[size_t(number - 1)].receivedTotal)));
    }

    // With ANKETA_SOCIOGRAM_FIXTURE set, the class's results file and list go to that folder, for
    // the report program to draw its page from (scripts/sociogram-screen.sh).
    const QString fixture = qEnvironmentVariable("ANKETA_SOCIOGRAM_FIXTURE");
    if (!fixture.isEmpty()) {
        writeFile(fixture + QStringLiteral("/920.14c"), classFile());
        writeFile(fixture + QStringLiteral("/9Б.csv"), Names.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    }
}

void TestSociogramLayout::groupsInSectors_data()
{
    QTest::addColumn<bool>("noNames");
    QTest::newRow("names") << false;
    QTest::newRow("numbers only") << true;
}

void TestSociogramLayout::groupsInSectors()
{
    QFETCH(bool, noNames);
    const QString svg = targetSociogram(m_s, -1, QStringLiteral("9Б"), noNames);

    // The centre: the bands' circles'.
    static const QRegularExpression band(
        QStringLiteral("<circle cx=\"([0-9.]+)\" cy=\"([0-9.]+)\" r=\"[0-9.]+\" fill"));
    const QRegularExpressionMatch centre = band.match(svg);
    QVERIFY(centre.hasMatch());
    const double cx = centre.captured(1).toDouble(), cy = centre.captured(2).toDouble();

    // The nodes: each one's centre, its number's box, its name's box.
    static const QRegularExpression node(
        QStringLiteral("<g><title>[^<]*</title><[^>]*><text x=\"([0-9.]+)\" y=\"([0-9.]+)\"[^>]*>(\\d+)</text></g>"));
    std::map<int, std::pair<double, double>> at;
    std::vector<Text> texts;
    for (const QRegularExpressionMatch &m : node.globalMatch(svg)) {
        const double x = m.captured(1).toDouble(), y = m.captured(2).toDouble();
        at[m.captured(3).toInt()] = { x, y - 4 };
        texts.push_back({ textBox(x, y, 11, m.captured(3).size()), m.captured(3) });
    }
    QCOMPARE(at.size(), size_t(30));
    // The ring still tells the status: each node within its status's band (the bands' edges from the
    // outside in).
    static const QRegularExpression edge(QStringLiteral(
        "<circle cx=\"[0-9.]+\" cy=\"[0-9.]+\" r=\"([0-9.]+)\" fill=\"#(?:fdf0c4|e3f5e1|e8f0fb|f4f4f5)\""));
    QList<double> edges;
    for (const QRegularExpressionMatch &m : edge.globalMatch(svg))
        edges.prepend(m.captured(1).toDouble());
    QCOMPARE(edges.size(), StatusGroupCount);
    for (const auto &[number, xy] : at) {
        const int g = int(m_s.pupils[size_t(number - 1)].groupTotal);
        const double d = std::hypot(xy.first - cx, xy.second - cy);
        QVERIFY2(d <= edges[g] && (g == 0 || d > edges[g - 1]),
            qPrintable(QStringLiteral("№ %1 at %2 outside band %3").arg(number).arg(d).arg(g)));
    }
    // Nodes on one ring as far apart as names (or numbers) need.
    const QString close = crowded(at, cx, cy, noNames ? 46 : 104);
    QVERIFY2(close.isEmpty(), qPrintable(close));
    static const QRegularExpression name(
        QStringLiteral("<text x=\"([0-9.]+)\" y=\"([0-9.]+)\" text-anchor=\"middle\">([^<]+)</text>"));
    int names = 0;
    for (const QRegularExpressionMatch &m : name.globalMatch(svg)) {
        texts.push_back(
            { textBox(m.captured(1).toDouble(), m.captured(2).toDouble(), 11.5, m.captured(3).size()), m.captured(3) });
        ++names;
    }
    QCOMPARE(names, noNames ? 0 : 30);

    // The groups' shapes, in the order of the groups, each as the arc of its points around the centre.
    static const QRegularExpression shape(QStringLiteral("<polygon class=\"group\" points=\"([^\"]+)\""));
    std::vector<std::pair<double, double>> shapes;
    for (const QRegularExpressionMatch &m : shape.globalMatch(svg)) {
        std::vector<double> angles;
        double nearest = 1e9;
        for (const QString &p : m.captured(1).split(QLatin1Char(' '))) {
            const double x = p.section(QLatin1Char(','), 0, 0).toDouble(),
                         y = p.section(QLatin1Char(','), 1).toDouble();
            angles.push_back(angleOf(x, y, cx, cy));
            nearest = std::min(nearest, std::hypot(x - cx, y - cy));
        }
        shapes.push_back(arcOf(angles));
        // Compact: it keeps off the centre and spans less than a half of the target.
        QVERIFY2(nearest > 20 && shapes.back().second < Pi, qPrintable(m.captured(0).left(80)));
    }
    QCOMPARE(shapes.size(), m_s.groups.size());

    // Each group's members in one sector, and in its own shape's arc; no node of another group in it,
    // and no other group's shape crossing it.
    std::map<int, size_t> groupOf;
    for (size_t g = 0; g < m_s.groups.size(); ++g) {
        for (size_t i : m_s.groups[g])
            groupOf[m_s.pupils[i].number] = g;
    }
    for (size_t g = 0; g < m_s.groups.size(); ++g) {
        std::vector<double> angles;
        for (size_t i : m_s.groups[g]) {
            const auto [x, y] = at[m_s.pupils[i].number];
            angles.push_back(angleOf(x, y, cx, cy));
            QVERIFY2(inArc(angles.back(), shapes[g]),
                qPrintable(QStringLiteral("Г%1: № %2 outside its shape").arg(g + 1).arg(m_s.pupils[i].number)));
        }
        const std::pair<double, double> sector = arcOf(angles);
        for (const auto &[number, xy] : at) {
            const auto other = groupOf.find(number);
            if (other != groupOf.end() && other->second != g)
                QVERIFY2(!inArc(angleOf(xy.first, xy.second, cx, cy), sector)
                        && !inArc(angleOf(xy.first, xy.second, cx, cy), shapes[g]),
                    qPrintable(QStringLiteral("Г%1's sector holds № %2 of Г%3")
                                   .arg(g + 1)
                                   .arg(number)
                                   .arg(other->second + 1)));
        }
        for (size_t h = 0; h < shapes.size(); ++h)
            QVERIFY2(h == g || !arcsMeet(shapes[h], shapes[g]),
                qPrintable(QStringLiteral("the shapes of Г%1 and Г%2 cross").arg(g + 1).arg(h + 1)));
    }

    // The groups' names: each in its own shape's arc, covering no number, no name and no other group's name.
    static const QRegularExpression label(
        QStringLiteral("<text x=\"([0-9.]+)\" y=\"([0-9.]+)\" fill=\"#[0-9a-f]+\">(Г\\d+)</text>"));
    std::vector<Text> labels;
    for (const QRegularExpressionMatch &m : label.globalMatch(svg)) {
        const double x = m.captured(1).toDouble(), y = m.captured(2).toDouble();
        labels.push_back({ textBox(x, y, 15, m.captured(3).size()), m.captured(3) });
        const size_t g = labels.size() - 1;
        QCOMPARE(m.captured(3), QStringLiteral("Г%1").arg(g + 1));
        QVERIFY2(inArc(angleOf(x, y - 5, cx, cy), shapes[g]), qPrintable(m.captured(0)));
    }
    QCOMPARE(labels.size(), m_s.groups.size());
    for (size_t k = 0; k < labels.size(); ++k) {
        for (const Text &t : texts)
            QVERIFY2(!labels[k].box.meets(t.box), qPrintable(labels[k].text + QStringLiteral(" covers ") + t.text));
        for (size_t j = 0; j < k; ++j)
            QVERIFY2(!labels[k].box.meets(labels[j].box),
                qPrintable(labels[k].text + QStringLiteral(" covers ") + labels[j].text));
    }

    // The legend says what a shape is.
    QVERIFY(svg.contains(QStringLiteral("группа друзей — выбрали друг друга")));
    QVERIFY(svg.contains(QStringLiteral("соседом по парте (Г1, Г2, …)")));
}

void TestSociogramLayout::smallClasses_data()
{
    QTest::addColumn<int>("listed");
    QTest::addColumn<QByteArray>("results");
    QTest::addColumn<int>("groups");

    // Everybody chose 1 in the other three questions: the one star, alone in the centre ring, in a group.
    std::map<int, std::vector<int>> star;
    for (int n = 1; n <= 10; ++n)
        star[n] = { n <= 3 ? (n == 1 ? 2 : 1) : 0, n <= 3 ? (n == 3 ? 2 : 3) : 0, 0, 1, 0, 0, 1, 0, 0, 1 };
    star[1] = { 2, 3, 0, 4, 0, 0, 4, 0, 0, 4 };
    QTest::newRow("a lone star in a group") << 10 << resultsOf(star) << 1;
    // 1 and 2 chose each other, 3 and 4: two groups that share two members, and a pair.
    const std::map<int, std::vector<int>> sharing { { 1, { 2, 3, 4 } }, { 2, { 1, 3, 4 } }, { 3, { 1, 2 } },
        { 4, { 1, 2 } }, { 5, { 6 } }, { 6, { 5, 1 } }, { 7, { 1 } }, { 8, { 2 } } };
    QTest::newRow("groups that share members") << 9 << resultsOf(sharing) << 2;
    // Five of twelve answered: no statuses, one ring.
    const std::map<int, std::vector<int>> few { { 1, { 2, 3 } }, { 2, { 1, 3 } }, { 3, { 1, 2 } }, { 4, { 5 } },
        { 5, { 4 } } };
    QTest::newRow("statuses withheld") << 12 << resultsOf(few) << 1;
}

// Any class's picture of all four questions: its nodes apart, each group's shape off the centre.
void TestSociogramLayout::smallClasses()
{
    QFETCH(int, listed);
    QFETCH(QByteArray, results);
    QFETCH(int, groups);
    std::vector<Problem> problems;
    const ClassSociometry s = classOf(results, listed, problems);
    QCOMPARE(int(s.groups.size()), groups);
    for (const bool noNames : { false, true }) {
        const QString svg = targetSociogram(s, -1, QStringLiteral("9Б"), noNames);
        static const QRegularExpression band(
            QStringLiteral("<circle cx=\"([0-9.]+)\" cy=\"([0-9.]+)\" r=\"[0-9.]+\" fill"));
        const QRegularExpressionMatch centre = band.match(svg);
        QVERIFY(centre.hasMatch());
        const double cx = centre.captured(1).toDouble(), cy = centre.captured(2).toDouble();
        static const QRegularExpression node(QStringLiteral(
            "<g><title>[^<]*</title><[^>]*><text x=\"([0-9.]+)\" y=\"([0-9.]+)\"[^>]*>(\\d+)</text></g>"));
        std::vector<std::pair<double, double>> at;
        std::map<int, std::pair<double, double>> byNumber;
        for (const QRegularExpressionMatch &m : node.globalMatch(svg)) {
            at.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble() - 4);
            byNumber[m.captured(3).toInt()] = at.back();
        }
        QCOMPARE(int(at.size()), listed);
        const QString close = crowded(byNumber, cx, cy, noNames ? 46 : 104);
        QVERIFY2(close.isEmpty(), qPrintable(close));
        for (size_t i = 0; i < at.size(); ++i) {
            for (size_t j = 0; j < i; ++j)
                QVERIFY2(std::hypot(at[i].first - at[j].first, at[i].second - at[j].second) >= 40,
                    qPrintable(QStringLiteral("nodes %1 and %2 overlap").arg(i + 1).arg(j + 1)));
        }
        // The centre is outside every shape: some edge has it on its outer side.
        static const QRegularExpression shape(QStringLiteral("<polygon class=\"group\" points=\"([^\"]+)\""));
        int shapes = 0;
        for (const QRegularExpressionMatch &m : shape.globalMatch(svg)) {
            std::vector<std::pair<double, double>> points;
            for (const QString &p : m.captured(1).split(QLatin1Char(' ')))
                points.emplace_back(
                    p.section(QLatin1Char(','), 0, 0).toDouble(), p.section(QLatin1Char(','), 1).toDouble());
            int left = 0, right = 0;
            for (size_t k = 0; k < points.size(); ++k) {
                const auto &a = points[k];
                const auto &b = points[(k + 1) % points.size()];
                const double cross = (b.first - a.first) * (cy - a.second) - (b.second - a.second) * (cx - a.first);
                (cross < 0 ? left : right)++;
            }
            QVERIFY2(left > 0 && right > 0, qPrintable(m.captured(0).left(80)));
            ++shapes;
        }
        QCOMPARE(shapes, groups);
    }
}

QTEST_GUILESS_MAIN(TestSociogramLayout)
#include "tst_sociogramlayout.moc"
