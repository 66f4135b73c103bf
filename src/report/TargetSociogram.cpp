// The picture is written as SVG text here rather than by Graphviz: every node's
// place follows from its status group and the ring order worked out below, so
// Graphviz would only draw lines between fixed points, and the bands, the
// legend and arrows that stop at a node's edge are plainer to write directly.
#include "TargetSociogram.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Report
{

namespace
{

constexpr double Pi = std::numbers::pi;

// Sizes in pixels: the picture is shown at its size on a 1366 px screen.
constexpr double NodeSpacing = 104; // along a ring, from centre to centre, with names shown
constexpr double NumberSpacing = 46; // the same with numbers only
constexpr double RingGap = 86; // between neighbouring rings
constexpr double EmptyGap = 30; // the width of a band nobody is in
constexpr double CentreRing = 72; // the smallest radius of a centre ring of several
constexpr double BoxHalfWidth = 15, BoxHalfHeight = 11; // a boy
constexpr double EllipseRx = 16, EllipseRy = 12; // a girl
constexpr double CircleR = 12.5; // a pupil without a record: sex unknown
constexpr double Margin = 24;
constexpr double TitleHeight = 34;
constexpr double LegendWidth = 300;
constexpr int LabelChars = 17;

struct Band {
    const char *fill; // the band
    const char *node; // the nodes in it
};
// Stars, preferred, accepted, isolated.
constexpr Band Bands[StatusGroupCount] = {
    { "#fdf0c4", "#f6b93b" },
    { "#e3f5e1", "#7ccf83" },
    { "#e8f0fb", "#a9c6ee" },
    { "#f4f4f5", "#d4d4d8" },
};
constexpr char OneWay[] = "#5b6b80";
constexpr char Mutual[] = "#c2410c";

QString num(double v)
{
    return QString::number(v, 'f', 1);
}

QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

StatusGroup groupOf(const SociometricPupil &p, int question)
{
    return question < 0 ? p.groupTotal : p.group[size_t(question)];
}

int receivedOf(const SociometricPupil &p, int question)
{
    return question < 0 ? p.receivedTotal : p.received[size_t(question)];
}

// How far from a node's centre its outline lies in the direction (dx, dy).
double edgeDistance(const SociometricPupil &p, double dx, double dy)
{
    const double len = std::hypot(dx, dy);
    if (len == 0)
        return 0;
    if (!p.answered)
        return CircleR;
    if (p.male) {
        const double tx = dx == 0 ? 1e9 : BoxHalfWidth / std::abs(dx);
        const double ty = dy == 0 ? 1e9 : BoxHalfHeight / std::abs(dy);
        return std::min(tx, ty) * len;
    }
    const double ux = dx / len, uy = dy / len;
    return 1 / std::sqrt(ux * ux / (EllipseRx * EllipseRx) + uy * uy / (EllipseRy * EllipseRy));
}

QString nodeShape(const SociometricPupil &p, double x, double y, const char *fill)
{
    if (!p.answered)
        return QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"#ffffff\" stroke=\"#52606d\" "
                              "stroke-width=\"1.4\" stroke-dasharray=\"4 3\"/>")
            .arg(num(x), num(y), num(CircleR));
    if (p.male)
        return QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"3\" fill=\"%5\" "
                              "stroke=\"#334155\" stroke-width=\"1.2\"/>")
            .arg(num(x - BoxHalfWidth), num(y - BoxHalfHeight), num(2 * BoxHalfWidth), num(2 * BoxHalfHeight),
                QLatin1String(fill));
    return QStringLiteral("<ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\" fill=\"%5\" stroke=\"#334155\" "
                          "stroke-width=\"1.2\"/>")
        .arg(num(x), num(y), num(EllipseRx), num(EllipseRy), QLatin1String(fill));
}

// The mean direction of a set of angles; the fallback when they cancel out or there are none.
double circularMean(const std::vector<double> &angles, double fallback)
{
    double sx = 0, sy = 0;
    for (double a : angles) {
        sx += std::cos(a);
        sy += std::sin(a);
    }
    if (std::hypot(sx, sy) < 1e-6)
        return fallback;
    return std::atan2(sy, sx);
}

} // namespace

QString shortName(const QString &fullName)
{
    const QStringList words = fullName.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    QString name = words.front();
    if (words.size() > 1)
        name += QLatin1Char(' ') + words[1].left(1) + QLatin1Char('.');
    if (name.size() > LabelChars)
        name = name.left(LabelChars - 1) + QStringLiteral("…");
    return name;
}

QString targetSociogram(const ClassSociometry &s, int question, const QString &className, bool noNames)
{
    const size_t n = s.pupils.size();
    const quint8 mask = question < 0 ? quint8((1u << QuestionCount) - 1) : quint8(1u << question);
    auto chose = [&](size_t from, size_t to) { return !s.choices.empty() && (s.choices[from][to] & mask) != 0; };
    // In the picture of all four questions a pair is mutual when both chose each other in one question.
    auto mutual = [&](size_t a, size_t b) { return !s.choices.empty() && (s.choices[a][b] & s.choices[b][a] & mask); };

    // The rings: the most chosen first within each, then by list number.
    std::array<std::vector<size_t>, StatusGroupCount> rings;
    for (size_t i = 0; i < n; ++i)
        rings[size_t(groupOf(s.pupils[i], question))].push_back(i);
    for (auto &ring : rings)
        std::stable_sort(ring.begin(), ring.end(),
            [&](size_t a, size_t b) { return receivedOf(s.pupils[a], question) > receivedOf(s.pupils[b], question); });

    const double spacing = noNames ? NumberSpacing : NodeSpacing;
    std::array<double, StatusGroupCount> radius {};
    for (int g = 0; g < StatusGroupCount; ++g) {
        const double k = double(rings[size_t(g)].size());
        const double needed = k * spacing / (2 * Pi);
        if (g == 0)
            radius[0] = k <= 1 ? 0 : std::max(CentreRing, needed);
        else
            radius[size_t(g)] = std::max(radius[size_t(g - 1)] + (k == 0 ? EmptyGap : RingGap), needed);
    }
    // The bands' outer edges, halfway between rings.
    std::array<double, StatusGroupCount> edge {};
    for (int g = 0; g < StatusGroupCount; ++g) {
        const bool empty = rings[size_t(g)].empty();
        if (g + 1 < StatusGroupCount)
            edge[size_t(g)] = empty || rings[size_t(g + 1)].empty()
                ? radius[size_t(g)] + (empty ? EmptyGap / 2 : RingGap / 2)
                : (radius[size_t(g)] + radius[size_t(g + 1)]) / 2;
        else
            edge[size_t(g)] = radius[size_t(g)] + (empty ? EmptyGap / 2 : RingGap / 2 + 8);
    }
    if (rings[0].size() <= 1)
        edge[0] = std::min(edge[0], RingGap * 0.55);

    // Places on the rings, evenly spread, the first a half step past the top so that the band's
    // title above it stays clear. A few rounds move each pupil towards those he chose and who chose
    // him (their mean direction), which shortens and untangles the arrows.
    std::vector<double> angle(n, 0);
    auto spread = [&](const std::vector<size_t> &ring) {
        const double k = double(ring.size());
        for (size_t i = 0; i < ring.size(); ++i)
            angle[ring[i]] = -Pi / 2 + (double(i) + 0.5) * 2 * Pi / k;
    };
    for (int g = 0; g < StatusGroupCount; ++g)
        spread(rings[size_t(g)]);
    for (int round = 0; round < 6; ++round) {
        for (int g = 0; g < StatusGroupCount; ++g) {
            std::vector<size_t> &ring = rings[size_t(g)];
            if (ring.size() < 2)
                continue;
            std::vector<std::pair<double, size_t>> wanted;
            for (size_t i : ring) {
                std::vector<double> towards;
                for (size_t j = 0; j < n; ++j) {
                    if (j != i && (chose(i, j) || chose(j, i)) && (radius[size_t(groupOf(s.pupils[j], question))] > 0))
                        towards.push_back(angle[j]);
                }
                double a = circularMean(towards, angle[i]) - (-Pi / 2);
                a = std::fmod(a + 4 * Pi, 2 * Pi);
                wanted.emplace_back(a, i);
            }
            std::stable_sort(
                wanted.begin(), wanted.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
            for (size_t k = 0; k < wanted.size(); ++k)
                ring[k] = wanted[k].second;
            spread(ring);
        }
    }

    const double outer = edge[StatusGroupCount - 1];
    const double cx = Margin + outer, cy = TitleHeight + Margin + outer;
    const double width = 2 * (Margin + outer) + LegendWidth;
    const double height = std::max(TitleHeight + 2 * (Margin + outer), TitleHeight + 330.0);
    std::vector<double> x(n), y(n);
    for (int g = 0; g < StatusGroupCount; ++g) {
        for (size_t i : rings[size_t(g)]) {
            x[i] = cx + radius[size_t(g)] * std::cos(angle[i]);
            y[i] = cy + radius[size_t(g)] * std::sin(angle[i]);
        }
    }

    const QString title = question < 0
        ? QStringLiteral("Класс %1: все четыре вопроса").arg(className)
        : QStringLiteral("Класс %1: %2").arg(className, questionTitle(question).toLower());
    const QString id = QStringLiteral("sg%1q%2").arg(qHash(className) % 100000).arg(question + 1);
    QString svg;
    svg.reserve(int(4000 + n * 400 + n * n * 20));
    svg += QStringLiteral("<svg class=\"target\" xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                          "viewBox=\"0 0 %1 %2\" font-family=\"Liberation Sans, Arial, sans-serif\" role=\"img\">\n"
                          "<title>%3</title>\n<defs>"
                          "<marker id=\"%4a\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" markerWidth=\"9\" "
                          "markerHeight=\"9\" markerUnits=\"userSpaceOnUse\" orient=\"auto-start-reverse\">"
                          "<path d=\"M0,0 L10,5 L0,10 z\" fill=\"%5\"/></marker>"
                          "<marker id=\"%4m\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" markerWidth=\"12\" "
                          "markerHeight=\"12\" markerUnits=\"userSpaceOnUse\" orient=\"auto-start-reverse\">"
                          "<path d=\"M0,0 L10,5 L0,10 z\" fill=\"%6\"/></marker></defs>\n")
               .arg(num(width), num(height), esc(title), id, QLatin1String(OneWay), QLatin1String(Mutual));
    svg += QStringLiteral("<text x=\"%1\" y=\"22\" font-size=\"17\" font-weight=\"bold\" fill=\"#1f2933\">%2</text>\n")
               .arg(num(Margin), esc(title));

    // The bands, from the outside in, each titled at its top.
    for (int g = StatusGroupCount - 1; g >= 0; --g)
        svg += QStringLiteral(
            "<circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\" stroke=\"#cbd2d9\" stroke-width=\"1\"/>\n")
                   .arg(num(cx), num(cy), num(edge[size_t(g)]), QLatin1String(Bands[g].fill));
    QString bandTitles;
    for (int g = 1; g < StatusGroupCount; ++g) {
        if (rings[size_t(g)].empty())
            continue; // too thin to hold its title: the legend tells it is empty
        bandTitles += QStringLiteral("<text x=\"%1\" y=\"%2\">%3</text>\n")
                          .arg(num(cx), num(cy - edge[size_t(g)] + 12), esc(statusGroupTitle(StatusGroup(g))));
    }

    // The arrows, beneath the nodes: one-way first, the mutual pairs over them.
    QString oneWay, both;
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) {
            if (i == j || !chose(i, j))
                continue;
            const bool isMutual = mutual(i, j);
            if (isMutual && j < i)
                continue; // drawn once, from the other end
            const double dx = x[j] - x[i], dy = y[j] - y[i], len = std::hypot(dx, dy);
            if (len < 1)
                continue;
            const double from = edgeDistance(s.pupils[i], dx, dy) + (isMutual ? 1.5 : 0.5);
            const double to = edgeDistance(s.pupils[j], -dx, -dy) + 1.5;
            if (from + to >= len)
                continue;
            const QString line = QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"")
                                     .arg(num(x[i] + dx * from / len), num(y[i] + dy * from / len),
                                         num(x[j] - dx * to / len), num(y[j] - dy * to / len));
            if (isMutual)
                both += line + QStringLiteral(" marker-start=\"url(#%1m)\" marker-end=\"url(#%1m)\"/>\n").arg(id);
            else
                oneWay += line + QStringLiteral(" marker-end=\"url(#%1a)\"/>\n").arg(id);
        }
    }
    // Many arrows are drawn fainter, so that the mutual ones and the nodes stay legible.
    const qsizetype arrows = oneWay.count(QLatin1Char('\n'));
    svg += QStringLiteral("<g stroke=\"%1\" stroke-width=\"1.1\" stroke-opacity=\"%2\">\n")
               .arg(QLatin1String(OneWay), arrows > 4 * qsizetype(n) ? QStringLiteral("0.45") : QStringLiteral("0.75"))
        + oneWay + QStringLiteral("</g>\n");
    // The bands' titles over the arrows, on a white halo.
    svg += QStringLiteral("<g font-size=\"11\" fill=\"#52606d\" text-anchor=\"middle\" stroke=\"#ffffff\" "
                          "stroke-width=\"3\" stroke-linejoin=\"round\" paint-order=\"stroke\">\n")
        + bandTitles + QStringLiteral("</g>\n");
    svg += QStringLiteral("<g stroke=\"%1\" stroke-width=\"2.8\">\n").arg(QLatin1String(Mutual)) + both
        + QStringLiteral("</g>\n");

    // The nodes: the list number inside, the name beneath, outward from the centre.
    QString labels;
    for (size_t i = 0; i < n; ++i) {
        const SociometricPupil &p = s.pupils[i];
        const int g = int(groupOf(p, question));
        svg += QStringLiteral("<g><title>%1</title>")
                   .arg(esc(noNames ? QStringLiteral("№ %1").arg(p.number)
                                    : QStringLiteral("%1. %2").arg(p.number).arg(p.fullName)))
            + nodeShape(p, x[i], y[i], Bands[g].node)
            + QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"11\" font-weight=\"bold\" text-anchor=\"middle\" "
                             "fill=\"#111827\">%3</text></g>\n")
                  .arg(num(x[i]), num(y[i] + 4))
                  .arg(p.number);
        if (!noNames) {
            const bool below = y[i] >= cy - 1;
            labels += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"middle\">%3</text>\n")
                          .arg(num(x[i]), num(below ? y[i] + 26 : y[i] - 17), esc(shortName(p.fullName)));
        }
    }
    if (!labels.isEmpty())
        svg += QStringLiteral("<g font-size=\"11.5\" fill=\"#111827\" stroke=\"#ffffff\" stroke-width=\"3\" "
                              "stroke-linejoin=\"round\" paint-order=\"stroke\">\n")
            + labels + QStringLiteral("</g>\n");

    // The legend, to the right of the target.
    const double lx = cx + outer + 28;
    double ly = TitleHeight + Margin + 8;
    QString legend = QStringLiteral("<g font-size=\"12\" fill=\"#1f2933\">\n");
    auto line = [&](const QString &shape, const QString &text) {
        legend
            += shape + QStringLiteral("<text x=\"%1\" y=\"%2\">%3</text>\n").arg(num(lx + 40), num(ly + 4), esc(text));
        ly += 24;
    };
    legend += QStringLiteral("<text x=\"%1\" y=\"%2\" font-weight=\"bold\">Кольца: выбрали раз</text>\n")
                  .arg(num(lx), num(ly));
    ly += 22;
    const int questions = question < 0 ? QuestionCount : 1;
    const int mean = PicksPerQuestion * questions;
    const QString bounds[StatusGroupCount] = {
        QStringLiteral("%1 и больше").arg(2 * mean),
        QStringLiteral("%1–%2").arg(mean).arg(2 * mean - 1),
        QStringLiteral("1–%1").arg(mean - 1),
        QStringLiteral("ни разу"),
    };
    std::array<int, StatusGroupCount> counts {};
    for (const SociometricPupil &p : s.pupils)
        ++counts[size_t(groupOf(p, question))];
    for (int g = 0; g < StatusGroupCount; ++g)
        line(QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"30\" height=\"16\" fill=\"%3\" stroke=\"#94a3b8\"/>")
                 .arg(num(lx), num(ly - 8), QLatin1String(Bands[g].node)),
            QStringLiteral("%1 (%2): %3").arg(statusGroupTitle(StatusGroup(g)), bounds[g]).arg(counts[size_t(g)]));
    ly += 8;
    SociometricPupil boy, girl, absent;
    boy.answered = girl.answered = true;
    boy.male = true;
    line(nodeShape(boy, lx + 15, ly, "#ffffff"), QStringLiteral("мальчик"));
    line(nodeShape(girl, lx + 15, ly, "#ffffff"), QStringLiteral("девочка"));
    line(nodeShape(absent, lx + 15, ly, "#ffffff"), QStringLiteral("не отвечал (пол неизвестен)"));
    ly += 8;
    line(QStringLiteral("<line x1=\"%1\" y1=\"%3\" x2=\"%2\" y2=\"%3\" stroke=\"%4\" stroke-width=\"1.3\" "
                        "marker-end=\"url(#%5a)\"/>")
             .arg(num(lx), num(lx + 30), num(ly), QLatin1String(OneWay), id),
        QStringLiteral("выбор: от выбравшего к выбранному"));
    line(QStringLiteral("<line x1=\"%1\" y1=\"%3\" x2=\"%2\" y2=\"%3\" stroke=\"%4\" stroke-width=\"2.8\" "
                        "marker-start=\"url(#%5m)\" marker-end=\"url(#%5m)\"/>")
             .arg(num(lx), num(lx + 32), num(ly), QLatin1String(Mutual), id),
        QStringLiteral("взаимный выбор"));
    legend += QStringLiteral("</g>\n");
    svg += legend + QStringLiteral("</svg>\n");
    return svg;
}

} // namespace Report
