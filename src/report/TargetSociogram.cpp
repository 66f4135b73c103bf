// The picture is written as SVG text here rather than by Graphviz: every node's
// place follows from its status group and the ring order worked out below, so
// Graphviz would only draw lines between fixed points, and the bands, the
// legend and arrows that stop at a node's edge are plainer to write directly.
#include "TargetSociogram.h"

#include "HtmlText.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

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
// A class whose statuses are not known: one band, its nodes neither coloured nor ranked.
constexpr Band Unranked = { "#f4f4f5", "#e5e7eb" };
constexpr char OneWay[] = "#5b6b80";
// The groups of friends on the picture of all four questions, in turn.
constexpr const char *GroupColours[] = { "#2563eb", "#16a34a", "#9333ea", "#db2777", "#0891b2", "#ca8a04" };
constexpr char Mutual[] = "#c2410c";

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
            .arg(svgNumber(x), svgNumber(y), svgNumber(CircleR));
    if (p.male)
        return QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"3\" fill=\"%5\" "
                              "stroke=\"#334155\" stroke-width=\"1.2\"/>")
            .arg(svgNumber(x - BoxHalfWidth), svgNumber(y - BoxHalfHeight), svgNumber(2 * BoxHalfWidth),
                svgNumber(2 * BoxHalfHeight), QLatin1String(fill));
    return QStringLiteral("<ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\" fill=\"%5\" stroke=\"#334155\" "
                          "stroke-width=\"1.2\"/>")
        .arg(svgNumber(x), svgNumber(y), svgNumber(EllipseRx), svgNumber(EllipseRy), QLatin1String(fill));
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

// Where each thing goes: the rings of pupils, most chosen first, their radii, the bands' outer
// edges halfway between rings, and each pupil's place.
struct Layout {
    std::array<std::vector<size_t>, StatusGroupCount> rings; // pupils by status group
    std::vector<int> ringOf; // by pupil; a twin is on its first twin's
    std::array<double, StatusGroupCount> radius {};
    std::array<double, StatusGroupCount> edge {};
    std::vector<double> angle; // by pupil
    std::vector<double> x, y; // by pupil
    double cx = 0, cy = 0; // the centre
    double outer = 0; // the outermost band's edge
    double width = 0, height = 0;
};

// The rings: the most chosen first within each, then by list number. Without statuses everyone
// is on one ring; twins are drawn as one node.
void fillRings(Layout &l, const ClassSociometry &s, int question)
{
    l.ringOf.assign(s.pupils.size(), 0);
    for (size_t i = 0; i < s.pupils.size(); ++i) {
        if (s.pupils[i].drawnAsTwin(i))
            continue;
        const int g = s.statusesWithheld() ? int(StatusGroup::Accepted) : int(groupIn(s.pupils[i], question));
        l.rings[size_t(g)].push_back(i);
        l.ringOf[i] = g;
    }
    for (size_t i = 0; i < s.pupils.size(); ++i)
        l.ringOf[i] = l.ringOf[drawnAt(s, i)];
    for (auto &ring : l.rings)
        std::stable_sort(ring.begin(), ring.end(),
            [&](size_t a, size_t b) { return receivedIn(s.pupils[a], question) > receivedIn(s.pupils[b], question); });
}

// Each ring wide enough for its nodes at the spacing; the bands' edges between them.
void sizeRings(Layout &l, double spacing)
{
    for (int g = 0; g < StatusGroupCount; ++g) {
        const double k = double(l.rings[size_t(g)].size());
        const double needed = k * spacing / (2 * Pi);
        if (g == 0)
            l.radius[0] = k <= 1 ? 0 : std::max(CentreRing, needed);
        else
            l.radius[size_t(g)] = std::max(l.radius[size_t(g - 1)] + (k == 0 ? EmptyGap : RingGap), needed);
    }
    for (int g = 0; g < StatusGroupCount; ++g) {
        const bool empty = l.rings[size_t(g)].empty();
        if (g + 1 < StatusGroupCount)
            l.edge[size_t(g)] = empty || l.rings[size_t(g + 1)].empty()
                ? l.radius[size_t(g)] + (empty ? EmptyGap / 2 : RingGap / 2)
                : (l.radius[size_t(g)] + l.radius[size_t(g + 1)]) / 2;
        else
            l.edge[size_t(g)] = l.radius[size_t(g)] + (empty ? EmptyGap / 2 : RingGap / 2 + 8);
    }
    if (l.rings[0].size() <= 1)
        l.edge[0] = std::min(l.edge[0], RingGap * 0.55);
}

// Places on a ring, evenly spread, the first a half step past the top so that the band's title
// above it stays clear.
void spread(Layout &l, const std::vector<size_t> &ring)
{
    const double k = double(ring.size());
    for (size_t i = 0; i < ring.size(); ++i)
        l.angle[ring[i]] = -Pi / 2 + (double(i) + 0.5) * 2 * Pi / k;
}

// A ring's pupils in the order of the directions they are drawn to: the mean direction of those
// each chose and who chose him, on rings off the centre.
void reorderRing(Layout &l, std::vector<size_t> &ring, const ClassSociometry &s, int question)
{
    Q_UNUSED(question);
    const quint8 mask = questionMask(question);
    std::vector<std::pair<double, size_t>> wanted;
    for (size_t i : ring) {
        std::vector<double> towards;
        for (size_t j = 0; j < s.pupils.size(); ++j) {
            const size_t k = drawnAt(s, j);
            if (k != i && (s.chose(i, j, mask) || s.chose(j, i, mask)) && (l.radius[size_t(l.ringOf[k])] > 0))
                towards.push_back(l.angle[k]);
        }
        double a = circularMean(towards, l.angle[i]) - (-Pi / 2);
        a = std::fmod(a + 4 * Pi, 2 * Pi);
        wanted.emplace_back(a, i);
    }
    std::stable_sort(wanted.begin(), wanted.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
    for (size_t k = 0; k < wanted.size(); ++k)
        ring[k] = wanted[k].second;
}

// The pupils spread on their rings; a few rounds move each towards those he chose and who chose
// him, which shortens and untangles the arrows. Then the picture's size and each pupil's point.
void placePupils(Layout &l, const ClassSociometry &s, int question)
{
    const size_t n = s.pupils.size();
    l.angle.assign(n, 0);
    for (int g = 0; g < StatusGroupCount; ++g)
        spread(l, l.rings[size_t(g)]);
    for (int round = 0; round < 6; ++round) {
        for (int g = 0; g < StatusGroupCount; ++g) {
            std::vector<size_t> &ring = l.rings[size_t(g)];
            if (ring.size() < 2)
                continue;
            reorderRing(l, ring, s, question);
            spread(l, ring);
        }
    }

    l.outer = l.edge[StatusGroupCount - 1];
    l.cx = Margin + l.outer;
    l.cy = TitleHeight + Margin + l.outer;
    l.width = 2 * (Margin + l.outer) + LegendWidth;
    l.height = std::max(TitleHeight + 2 * (Margin + l.outer), TitleHeight + 330.0);
    l.x.assign(n, 0);
    l.y.assign(n, 0);
    for (int g = 0; g < StatusGroupCount; ++g) {
        for (size_t i : l.rings[size_t(g)]) {
            l.x[i] = l.cx + l.radius[size_t(g)] * std::cos(l.angle[i]);
            l.y[i] = l.cy + l.radius[size_t(g)] * std::sin(l.angle[i]);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        l.x[i] = l.x[drawnAt(s, i)];
        l.y[i] = l.y[drawnAt(s, i)];
    }
}

Layout layOut(const ClassSociometry &s, int question, bool noNames)
{
    Layout l;
    fillRings(l, s, question);
    sizeRings(l, noNames ? NumberSpacing : NodeSpacing);
    placePupils(l, s, question);
    return l;
}

// The SVG text of one picture, part by part in drawing order.
class Picture
{
public:
    Picture(const ClassSociometry &s, int question, const QString &className, bool noNames)
        : m_s(s)
        , m_question(question)
        , m_mask(questionMask(question))
        , m_noNames(noNames)
        , m_layout(layOut(s, question, noNames))
        , m_title(question < 0 ? QStringLiteral("Класс %1: все четыре вопроса").arg(className)
                               : QStringLiteral("Класс %1: %2").arg(className, questionTitle(question).toLower()))
        , m_id(QStringLiteral("sg%1q%2").arg(qHash(className) % 100000).arg(question + 1))
    {
    }

    QString svg()
    {
        const size_t n = m_s.pupils.size();
        m_svg.reserve(int(4000 + n * 400 + n * n * 20));
        head();
        bands();
        groups();
        arrows();
        nodes();
        legend();
        m_svg += QStringLiteral("</svg>\n");
        return m_svg;
    }

private:
    // The element, the arrowheads and the title.
    void head()
    {
        m_svg
            += QStringLiteral("<svg class=\"target\" xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                              "viewBox=\"0 0 %1 %2\" font-family=\"Liberation Sans, Arial, sans-serif\" role=\"img\">\n"
                              "<title>%3</title>\n<defs>"
                              "<marker id=\"%4a\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" markerWidth=\"9\" "
                              "markerHeight=\"9\" markerUnits=\"userSpaceOnUse\" orient=\"auto-start-reverse\">"
                              "<path d=\"M0,0 L10,5 L0,10 z\" fill=\"%5\" fill-opacity=\"%7\"/></marker>"
                              "<marker id=\"%4m\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" markerWidth=\"12\" "
                              "markerHeight=\"12\" markerUnits=\"userSpaceOnUse\" orient=\"auto-start-reverse\">"
                              "<path d=\"M0,0 L10,5 L0,10 z\" fill=\"%6\"/></marker></defs>\n")
                   .arg(svgNumber(m_layout.width), svgNumber(m_layout.height), esc(m_title), m_id,
                       QLatin1String(OneWay), QLatin1String(Mutual),
                       m_question < 0 ? QStringLiteral("0.35") : QStringLiteral("1"));
        m_svg += QStringLiteral(
            "<text x=\"%1\" y=\"22\" font-size=\"17\" font-weight=\"bold\" fill=\"#1f2933\">%2</text>\n")
                     .arg(svgNumber(Margin), esc(m_title));
    }

    // The bands, from the outside in; one without statuses.
    void bands()
    {
        if (m_s.statusesWithheld()) {
            m_svg += QStringLiteral(
                "<circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\" stroke=\"#cbd2d9\" stroke-width=\"1\"/>\n")
                         .arg(svgNumber(m_layout.cx), svgNumber(m_layout.cy), svgNumber(m_layout.outer),
                             QLatin1String(Unranked.fill));
            return;
        }
        for (int g = StatusGroupCount - 1; g >= 0; --g)
            m_svg += QStringLiteral(
                "<circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\" stroke=\"#cbd2d9\" stroke-width=\"1\"/>\n")
                         .arg(svgNumber(m_layout.cx), svgNumber(m_layout.cy), svgNumber(m_layout.edge[size_t(g)]),
                             QLatin1String(Bands[g].fill));
    }

    // On the picture of all four questions each group of friends is a tinted shape through its
    // members, named by its number beside its middle; the one-way choices are left faint, so that
    // the groups and the mutual choices stand out.
    void groups()
    {
        if (m_question >= 0 || m_s.groups.empty())
            return;
        const Layout &l = m_layout;
        QString shapes, names;
        for (size_t g = 0; g < m_s.groups.size(); ++g) {
            const char *colour = GroupColours[g % std::size(GroupColours)];
            double mx = 0, my = 0;
            for (size_t i : m_s.groups[g]) {
                mx += l.x[i];
                my += l.y[i];
            }
            mx /= double(m_s.groups[g].size());
            my /= double(m_s.groups[g].size());
            std::vector<std::pair<double, size_t>> around;
            for (size_t i : m_s.groups[g])
                around.emplace_back(std::atan2(l.y[i] - my, l.x[i] - mx), i);
            std::sort(around.begin(), around.end());
            QStringList points;
            for (const auto &[angle, i] : around)
                points << svgNumber(l.x[i]) + QLatin1Char(',') + svgNumber(l.y[i]);
            shapes += QStringLiteral("<polygon class=\"group\" points=\"%1\" fill=\"%2\" fill-opacity=\"0.16\" "
                                     "stroke=\"%2\" stroke-opacity=\"0.7\" stroke-width=\"9\" "
                                     "stroke-linejoin=\"round\"/>\n")
                          .arg(points.join(QLatin1Char(' ')), QLatin1String(colour));
            names += QStringLiteral("<text x=\"%1\" y=\"%2\" fill=\"%3\">Г%4</text>\n")
                         .arg(svgNumber(mx), svgNumber(my + 5), QLatin1String(colour))
                         .arg(g + 1);
        }
        m_svg += QStringLiteral("<g>\n") + shapes + QStringLiteral("</g>\n");
        m_groupNames = QStringLiteral("<g font-size=\"15\" font-weight=\"bold\" text-anchor=\"middle\" "
                                      "stroke=\"#ffffff\" stroke-width=\"3\" paint-order=\"stroke\">\n")
            + names + QStringLiteral("</g>\n");
    }

    // Each band's title at its top, over the one-way arrows and on a white halo.
    QString bandTitles() const
    {
        QString titles;
        for (int g = 1; g < StatusGroupCount && !m_s.statusesWithheld(); ++g) {
            if (m_layout.rings[size_t(g)].empty())
                continue; // too thin to hold its title: the legend tells it is empty
            titles += QStringLiteral("<text x=\"%1\" y=\"%2\">%3</text>\n")
                          .arg(svgNumber(m_layout.cx), svgNumber(m_layout.cy - m_layout.edge[size_t(g)] + 12),
                              esc(statusGroupTitle(StatusGroup(g))));
        }
        return QStringLiteral("<g font-size=\"11\" fill=\"#52606d\" text-anchor=\"middle\" stroke=\"#ffffff\" "
                              "stroke-width=\"3\" stroke-linejoin=\"round\" paint-order=\"stroke\">\n")
            + titles + QStringLiteral("</g>\n");
    }

    // An arrow from one pupil's outline to the other's; empty when they are too close to draw it.
    QString arrow(size_t i, size_t j, bool isMutual) const
    {
        const Layout &l = m_layout;
        const double dx = l.x[j] - l.x[i], dy = l.y[j] - l.y[i], len = std::hypot(dx, dy);
        if (len < 1)
            return {};
        const double from = edgeDistance(m_s.pupils[i], dx, dy) + (isMutual ? 1.5 : 0.5);
        const double to = edgeDistance(m_s.pupils[j], -dx, -dy) + 1.5;
        if (from + to >= len)
            return {};
        const QString line = QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"")
                                 .arg(svgNumber(l.x[i] + dx * from / len), svgNumber(l.y[i] + dy * from / len),
                                     svgNumber(l.x[j] - dx * to / len), svgNumber(l.y[j] - dy * to / len));
        if (isMutual)
            return line + QStringLiteral(" marker-start=\"url(#%1m)\" marker-end=\"url(#%1m)\"/>\n").arg(m_id);
        return line + QStringLiteral(" marker-end=\"url(#%1a)\"/>\n").arg(m_id);
    }

    // The arrows, beneath the nodes: one-way first, the bands' titles, the mutual pairs over them.
    // A twin's arrows start and end at the node of its twins, each drawn once.
    void arrows()
    {
        const size_t n = m_s.pupils.size();
        QString oneWay, both;
        std::set<std::pair<size_t, size_t>> drawn;
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = 0; j < n; ++j) {
                if (i == j || !m_s.chose(i, j, m_mask))
                    continue;
                const bool isMutual = m_s.mutual(i, j, m_mask);
                if (isMutual && j < i)
                    continue; // drawn once, from the other end
                const size_t from = drawnAt(m_s, i), to = drawnAt(m_s, j);
                if (from == to
                    || !drawn.emplace(isMutual ? std::min(from, to) : from, isMutual ? std::max(from, to) : to).second)
                    continue;
                (isMutual ? both : oneWay) += arrow(from, to, isMutual);
            }
        }
        // Many arrows are drawn fainter, so that the mutual ones and the nodes stay legible; on the
        // picture of all four questions they are left to the pictures of each.
        const qsizetype count = oneWay.count(QLatin1Char('\n'));
        const QString opacity = m_question < 0 ? QStringLiteral("0.14")
            : count > 4 * qsizetype(n)         ? QStringLiteral("0.45")
                                               : QStringLiteral("0.75");
        m_svg += QStringLiteral("<g class=\"one-way\" stroke=\"%1\" stroke-width=\"1.1\" stroke-opacity=\"%2\">\n")
                     .arg(QLatin1String(OneWay), opacity)
            + oneWay + QStringLiteral("</g>\n");
        m_svg += bandTitles();
        m_svg += QStringLiteral("<g class=\"mutual\" stroke=\"%1\" stroke-width=\"2.8\">\n").arg(QLatin1String(Mutual))
            + both + QStringLiteral("</g>\n") + m_groupNames;
    }

    // The nodes: the list number inside, the name beneath, outward from the centre.
    void nodes()
    {
        const Layout &l = m_layout;
        QString labels;
        for (size_t i = 0; i < m_s.pupils.size(); ++i) {
            const SociometricPupil &p = m_s.pupils[i];
            if (p.drawnAsTwin(i))
                continue;
            const char *fill
                = m_s.statusesWithheld() || p.indistinct() ? Unranked.node : Bands[int(groupIn(p, m_question))].node;
            const QString numbers = numbersOf(m_s, i);
            QString title = m_noNames ? QStringLiteral("№ %1").arg(numbers)
                                      : QStringLiteral("%1. %2").arg(p.number).arg(p.fullName);
            QString label = shortName(p.fullName);
            if (p.indistinct()) {
                title = QStringLiteral("№ %1: не различить").arg(numbers);
                label = p.fullName.left(NameWidth) + QStringLiteral("…");
            }
            m_svg += QStringLiteral("<g><title>%1</title>").arg(esc(title)) + nodeShape(p, l.x[i], l.y[i], fill)
                + QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"11\" font-weight=\"bold\" "
                                 "text-anchor=\"middle\" fill=\"#111827\">%3</text></g>\n")
                      .arg(svgNumber(l.x[i]), svgNumber(l.y[i] + 4), numbers);
            if (!m_noNames) {
                const bool below = l.y[i] >= l.cy - 1;
                labels += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"middle\">%3</text>\n")
                              .arg(svgNumber(l.x[i]), svgNumber(below ? l.y[i] + 26 : l.y[i] - 17), esc(label));
            }
        }
        if (!labels.isEmpty())
            m_svg += QStringLiteral("<g font-size=\"11.5\" fill=\"#111827\" stroke=\"#ffffff\" stroke-width=\"3\" "
                                    "stroke-linejoin=\"round\" paint-order=\"stroke\">\n")
                + labels + QStringLiteral("</g>\n");
    }

    // The legend, to the right of the target: the rings, the shapes, the arrows.
    void legend()
    {
        m_lx = m_layout.cx + m_layout.outer + 28;
        m_ly = TitleHeight + Margin + 8;
        m_svg += QStringLiteral("<g font-size=\"12\" fill=\"#1f2933\">\n");
        if (m_s.statusesWithheld()) {
            m_svg += QStringLiteral("<text x=\"%1\" y=\"%2\" font-weight=\"bold\">Статусы не определены:</text>\n"
                                    "<text x=\"%1\" y=\"%3\">данные неполны</text>\n")
                         .arg(svgNumber(m_lx), svgNumber(m_ly), svgNumber(m_ly + 18));
            m_ly += 44;
        } else {
            m_svg += QStringLiteral(
                "<text x=\"%1\" y=\"%2\" font-weight=\"bold\">Кольца — сколько выборов получено</text>\n")
                         .arg(svgNumber(m_lx), svgNumber(m_ly));
            m_ly += 22;
            ringsLegend();
        }
        m_ly += 8;
        SociometricPupil boy, girl, absent;
        boy.answered = girl.answered = true;
        boy.male = true;
        legendLine(nodeShape(boy, m_lx + 15, m_ly, "#ffffff"), QStringLiteral("мальчик"));
        legendLine(nodeShape(girl, m_lx + 15, m_ly, "#ffffff"), QStringLiteral("девочка"));
        legendLine(nodeShape(absent, m_lx + 15, m_ly, "#ffffff"), QStringLiteral("не отвечал(а)"));
        m_ly += 8;
        legendLine(QStringLiteral("<line x1=\"%1\" y1=\"%3\" x2=\"%2\" y2=\"%3\" stroke=\"%4\" stroke-width=\"1.3\" "
                                  "marker-end=\"url(#%5a)\"/>")
                       .arg(svgNumber(m_lx), svgNumber(m_lx + 30), svgNumber(m_ly), QLatin1String(OneWay), m_id),
            QStringLiteral("выбор: от выбравшего к выбранному"));
        legendLine(QStringLiteral("<line x1=\"%1\" y1=\"%3\" x2=\"%2\" y2=\"%3\" stroke=\"%4\" stroke-width=\"2.8\" "
                                  "marker-start=\"url(#%5m)\" marker-end=\"url(#%5m)\"/>")
                       .arg(svgNumber(m_lx), svgNumber(m_lx + 32), svgNumber(m_ly), QLatin1String(Mutual), m_id),
            QStringLiteral("взаимный выбор"));
        if (m_question < 0 && !m_s.groups.empty()) {
            legendLine(QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"30\" height=\"16\" rx=\"6\" fill=\"%3\" "
                                      "fill-opacity=\"0.16\" stroke=\"%3\" stroke-opacity=\"0.7\" stroke-width=\"3\"/>")
                           .arg(svgNumber(m_lx), svgNumber(m_ly - 8), QLatin1String(GroupColours[0])),
                QStringLiteral("группа друзей (Г1, Г2, …)"));
            m_svg += QStringLiteral("<text x=\"%1\" y=\"%2\" fill=\"#52606d\">Односторонние выборы бледные:</text>\n"
                                    "<text x=\"%1\" y=\"%3\" fill=\"#52606d\">они на рисунках каждого вопроса</text>\n")
                         .arg(svgNumber(m_lx), svgNumber(m_ly + 4), svgNumber(m_ly + 20));
            m_ly += 40;
        }
        m_svg += QStringLiteral("</g>\n");
    }

    // Each band: how many choices put a pupil in it, and how many are there.
    void ringsLegend()
    {
        const int questions = m_question < 0 ? QuestionCount : 1;
        const int mean = PicksPerQuestion * questions;
        const QString bounds[StatusGroupCount] = {
            QStringLiteral("%1 и больше").arg(2 * mean),
            QStringLiteral("%1–%2").arg(mean).arg(2 * mean - 1),
            QStringLiteral("1–%1").arg(mean - 1),
            QStringLiteral("ни разу"),
        };
        std::array<int, StatusGroupCount> counts {};
        for (const SociometricPupil &p : m_s.pupils) {
            if (!p.indistinct())
                ++counts[size_t(groupIn(p, m_question))];
        }
        for (int g = 0; g < StatusGroupCount; ++g)
            legendLine(QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"30\" height=\"16\" fill=\"%3\" "
                                      "stroke=\"#94a3b8\"/>")
                           .arg(svgNumber(m_lx), svgNumber(m_ly - 8), QLatin1String(Bands[g].node)),
                QStringLiteral("%1 (%2): %3").arg(statusGroupTitle(StatusGroup(g)), bounds[g]).arg(counts[size_t(g)]));
    }

    void legendLine(const QString &shape, const QString &text)
    {
        m_svg += shape
            + QStringLiteral("<text x=\"%1\" y=\"%2\">%3</text>\n")
                  .arg(svgNumber(m_lx + 40), svgNumber(m_ly + 4), esc(text));
        m_ly += 24;
    }

    const ClassSociometry &m_s;
    const int m_question;
    const quint8 m_mask;
    const bool m_noNames;
    const Layout m_layout;
    const QString m_title;
    const QString m_id; // of the arrowheads, one per picture on the page
    QString m_svg;
    double m_lx = 0, m_ly = 0; // the legend's next line
    QString m_groupNames; // over the arrows
};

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
    return Picture(s, question, className, noNames).svg();
}

} // namespace Report
