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
// A group of friends' shape: how far it reaches past its members' centres along the ring (at its
// innermost ring) and across the rings, and the gap between two groups' sectors.
constexpr double GroupHalfWidth = 22, GroupHalfDepth = 21, SectorGap = 10;
constexpr double GroupFont = 15;
// Where the first sector starts: a little past the top, which the bands' titles hold.
constexpr double SectorsFrom = -std::numbers::pi / 2 + 0.25;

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

// A part of the target's angle given to a group of friends, or to groups that share a member: its
// members and nobody else are on its rings between its innermost and its outermost member.
struct Sector {
    std::vector<size_t> groups; // of ClassSociometry::groups
    std::vector<size_t> members; // their pupils, each once
    int inner = 0, outer = 0; // the rings of its innermost and its outermost members
    double padding = 0; // the angle left free before it, off the sector before
    double from = 0, width = 0; // its angles: where it starts, clockwise from the top, and how wide
    // The angles of its first and its last member on each ring; NaN for none.
    std::array<double, StatusGroupCount> first {}, last {};
    bool spans(int ring) const { return inner <= ring && ring <= outer; }
};

// Where each thing goes: the rings of pupils, most chosen first, their radii, the bands' outer
// edges halfway between rings, and each pupil's place.
struct Layout {
    std::array<std::vector<size_t>, StatusGroupCount> rings; // pupils by status group
    std::vector<int> ringOf; // by pupil; a twin is on its first twin's
    std::array<double, StatusGroupCount> radius {};
    std::array<double, StatusGroupCount> edge {};
    std::vector<double> angle; // by pupil
    std::vector<double> x, y; // by pupil
    std::vector<Sector> sectors; // of the groups of friends, on the picture of all four questions
    std::vector<int> sectorOf; // by group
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

// The least gap between a ring and the one inside it.
double ringGap(const Layout &l, int g)
{
    return l.rings[size_t(g)].empty() ? EmptyGap : RingGap;
}

// Each ring wide enough for its nodes at the spacing; a lone pupil of the centre ring in the centre,
// unless he is in a sector of his group.
void sizeRings(Layout &l, double spacing, bool centreInSector)
{
    for (int g = 0; g < StatusGroupCount; ++g) {
        const double k = double(l.rings[size_t(g)].size());
        const double needed = k * spacing / (2 * Pi);
        if (g == 0)
            l.radius[0] = k <= 1 && !centreInSector ? 0 : std::max(CentreRing, needed);
        else
            l.radius[size_t(g)] = std::max(l.radius[size_t(g - 1)] + ringGap(l, g), needed);
    }
}

// The bands' edges between the rings.
void edgeRings(Layout &l)
{
    for (int g = 0; g < StatusGroupCount; ++g) {
        const bool empty = l.rings[size_t(g)].empty();
        if (g + 1 < StatusGroupCount)
            l.edge[size_t(g)] = empty || l.rings[size_t(g + 1)].empty()
                ? l.radius[size_t(g)] + (empty ? EmptyGap / 2 : RingGap / 2)
                : (l.radius[size_t(g)] + l.radius[size_t(g + 1)]) / 2;
        else
            l.edge[size_t(g)] = l.radius[size_t(g)] + (empty ? EmptyGap / 2 : RingGap / 2 + 8);
    }
    if (l.radius[0] == 0)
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

// The groups of friends as sectors, in the order of the groups: groups that share a member share one.
std::vector<Sector> groupSectors(const ClassSociometry &s, Layout &l)
{
    const size_t count = s.groups.size();
    std::vector<size_t> root(count);
    for (size_t g = 0; g < count; ++g)
        root[g] = g;
    auto find = [&](size_t g) {
        while (root[g] != g)
            g = root[g];
        return g;
    };
    for (size_t g = 0; g < count; ++g) {
        for (size_t h = g + 1; h < count; ++h) {
            const bool share = std::any_of(s.groups[g].begin(), s.groups[g].end(),
                [&](size_t i) { return std::find(s.groups[h].begin(), s.groups[h].end(), i) != s.groups[h].end(); });
            if (share)
                root[find(h)] = find(g);
        }
    }
    std::vector<Sector> sectors;
    l.sectorOf.assign(count, -1);
    for (size_t g = 0; g < count; ++g) {
        const size_t r = find(g);
        if (l.sectorOf[r] < 0) {
            l.sectorOf[r] = int(sectors.size());
            sectors.emplace_back();
        }
        l.sectorOf[g] = l.sectorOf[r];
        Sector &sector = sectors[size_t(l.sectorOf[g])];
        sector.groups.push_back(g);
        for (size_t i : s.groups[g]) {
            const size_t at = drawnAt(s, i);
            if (std::find(sector.members.begin(), sector.members.end(), at) == sector.members.end())
                sector.members.push_back(at);
        }
    }
    for (Sector &sector : sectors) {
        sector.inner = StatusGroupCount - 1;
        sector.outer = 0;
        for (size_t i : sector.members) {
            sector.inner = std::min(sector.inner, l.ringOf[i]);
            sector.outer = std::max(sector.outer, l.ringOf[i]);
        }
    }
    return sectors;
}

// How many of a sector's members are on each ring.
std::array<int, StatusGroupCount> membersOnRings(const Sector &sector, const Layout &l)
{
    std::array<int, StatusGroupCount> on {};
    for (size_t i : sector.members)
        ++on[size_t(l.ringOf[i])];
    return on;
}

// The angle a member on a ring keeps from his sector's ends: his group's shape around him and a gap.
double clearance(const Layout &l, int ring)
{
    return (GroupHalfWidth + SectorGap / 2) / l.radius[size_t(ring)];
}

// The angle a sector needs: on each ring its members at the spacing and clear of its ends. Whether
// the members of two sectors on one ring stand far enough apart is seen to as the rings are filled.
double sectorWidth(const Sector &sector, const Layout &l, double spacing)
{
    const std::array<int, StatusGroupCount> on = membersOnRings(sector, l);
    double width = 0;
    for (int g = 0; g < StatusGroupCount; ++g) {
        if (on[size_t(g)] > 0)
            width = std::max(width, (on[size_t(g)] - 1) * spacing / l.radius[size_t(g)] + 2 * clearance(l, g));
    }
    return width;
}

// The sectors side by side clockwise from just past the top, each after its padding; their members on each
// ring spread evenly across them, a lone one in the middle.
void sizeSectors(Layout &l, double spacing)
{
    double at = SectorsFrom;
    for (Sector &sector : l.sectors) {
        at += sector.padding;
        sector.from = at;
        sector.width = sectorWidth(sector, l, spacing);
        at += sector.width;
        const std::array<int, StatusGroupCount> on = membersOnRings(sector, l);
        std::array<int, StatusGroupCount> placed {};
        for (size_t i : sector.members) {
            const int g = l.ringOf[i];
            const int k = placed[size_t(g)]++;
            const double c = clearance(l, g);
            l.angle[i] = on[size_t(g)] == 1 ? sector.from + sector.width / 2
                                            : sector.from + c + k * (sector.width - 2 * c) / (on[size_t(g)] - 1);
        }
        sector.first.fill(NoValue);
        sector.last.fill(NoValue);
        for (size_t i : sector.members) {
            const size_t g = size_t(l.ringOf[i]);
            if (std::isnan(sector.first[g]) || l.angle[i] < sector.first[g])
                sector.first[g] = l.angle[i];
            if (std::isnan(sector.last[g]) || l.angle[i] > sector.last[g])
                sector.last[g] = l.angle[i];
        }
    }
}

// A stretch of a ring between two sectors across it, given by the nearest places the ring's pupils
// in no group keep clear of: a member of the sector on that ring, or a half step past the sector's end.
struct FreeArc {
    double from = 0, to = 0;
    size_t next = 0; // the sector after it
    bool wraps = false; // it passes the top: padding cannot widen it
};

// The free stretches of a ring, clockwise from the first sector across it; none when no sector is
// across it.
std::vector<FreeArc> freeArcs(const Layout &l, int ring, double spacing)
{
    std::vector<size_t> across;
    for (size_t k = 0; k < l.sectors.size(); ++k) {
        if (l.sectors[k].spans(ring))
            across.push_back(k);
    }
    const double half = spacing / (2 * l.radius[size_t(ring)]);
    std::vector<FreeArc> arcs;
    for (size_t k = 0; k < across.size(); ++k) {
        const Sector &a = l.sectors[across[k]];
        const bool wraps = k + 1 == across.size();
        const Sector &b = l.sectors[across[(k + 1) % across.size()]];
        FreeArc arc;
        arc.from = std::isnan(a.last[size_t(ring)]) ? a.from + a.width - half : a.last[size_t(ring)];
        arc.to = (std::isnan(b.first[size_t(ring)]) ? b.from + half : b.first[size_t(ring)]) + (wraps ? 2 * Pi : 0);
        arc.next = across[(k + 1) % across.size()];
        arc.wraps = wraps;
        arcs.push_back(arc);
    }
    return arcs;
}

// How many of a ring's pupils in no group each free stretch takes: in turn, to the one whose pupils
// would then stand widest apart, never closer than the spacing; empty when they do not fit.
std::vector<size_t> shareArcs(const std::vector<FreeArc> &arcs, size_t count, double step)
{
    std::vector<size_t> given(arcs.size(), 0);
    for (size_t k = 0; k < count; ++k) {
        int best = -1;
        double widest = 0;
        for (size_t a = 0; a < arcs.size(); ++a) {
            const double gap = (arcs[a].to - arcs[a].from) / double(given[a] + 2);
            if (gap >= step - 1e-9 && gap > widest) {
                widest = gap;
                best = int(a);
            }
        }
        if (best < 0)
            return {};
        ++given[size_t(best)];
    }
    return given;
}

// A ring's pupils in no group of friends.
std::vector<size_t> ungrouped(const Layout &l, const std::vector<bool> &inSector, int ring)
{
    std::vector<size_t> out;
    for (size_t i : l.rings[size_t(ring)]) {
        if (!inSector[i])
            out.push_back(i);
    }
    return out;
}

// The places of a ring's pupils in no group: evenly around it when no sector is across it, else
// spread over the free stretches; empty when they do not fit.
std::vector<double> freePlaces(const Layout &l, int ring, size_t count, double spacing)
{
    const double step = spacing / l.radius[size_t(ring)];
    const std::vector<FreeArc> arcs = freeArcs(l, ring, spacing);
    std::vector<double> places;
    if (arcs.empty()) {
        if (double(count) * step > 2 * Pi + 1e-9)
            return {};
        for (size_t k = 0; k < count; ++k)
            places.push_back(-Pi / 2 + (double(k) + 0.5) * 2 * Pi / double(count));
        return places;
    }
    const std::vector<size_t> given = shareArcs(arcs, count, step);
    if (given.empty())
        return {};
    for (size_t a = 0; a < arcs.size(); ++a) {
        for (size_t k = 0; k < given[a]; ++k)
            places.push_back(arcs[a].from + double(k + 1) * (arcs[a].to - arcs[a].from) / double(given[a] + 1));
    }
    return places;
}

// Whether the sectors fit: around the circle, with every ring's pupils in no group beside them and
// the members of neighbouring sectors on a ring far enough apart; padding before a sector moves it
// off its neighbour. The ring that fails when they do not fit.
bool sectorsFit(Layout &l, const std::vector<bool> &inSector, double spacing, int &failing)
{
    for (Sector &sector : l.sectors)
        sector.padding = 0;
    sizeSectors(l, spacing);
    for (int pass = 0; pass < 4 * int(l.sectors.size()) + 4; ++pass) {
        bool padded = false;
        for (int g = 0; g < StatusGroupCount; ++g) {
            if (l.radius[size_t(g)] == 0)
                continue;
            const double step = spacing / l.radius[size_t(g)];
            const std::vector<FreeArc> arcs = freeArcs(l, g, spacing);
            const size_t count = ungrouped(l, inSector, g).size();
            const std::vector<size_t> given = arcs.empty() ? std::vector<size_t>() : shareArcs(arcs, count, step);
            if ((arcs.empty() && freePlaces(l, g, count, spacing).size() != count)
                || (!arcs.empty() && given.empty())) {
                failing = g;
                return false;
            }
            for (size_t a = 0; a < arcs.size(); ++a) {
                const double short_ = step - (arcs[a].to - arcs[a].from);
                if (given[a] > 0 || short_ <= 1e-9)
                    continue;
                if (arcs[a].wraps) {
                    failing = g;
                    return false;
                }
                l.sectors[arcs[a].next].padding += short_;
                padded = true;
            }
            if (padded)
                break;
        }
        const Sector &last = l.sectors.back();
        if (last.from + last.width > SectorsFrom + 2 * Pi + 1e-9) {
            failing = StatusGroupCount - 1;
            return false;
        }
        if (!padded)
            return true;
        sizeSectors(l, spacing);
    }
    failing = StatusGroupCount - 1;
    return false;
}

// The picture of all four questions with groups of friends: each group's members side by side in
// its sector, on the rings of their statuses; the rings grow until the rest fit beside them.
void placeGroups(Layout &l, const ClassSociometry &s, int question, double spacing)
{
    const size_t n = s.pupils.size();
    std::vector<bool> inSector(n, false);
    for (const Sector &sector : l.sectors) {
        for (size_t i : sector.members)
            inSector[i] = true;
    }
    for (int round = 0, failing = 0; round < 400 && !sectorsFit(l, inSector, spacing, failing); ++round) {
        for (int g = 0; g <= failing; ++g)
            l.radius[size_t(g)] *= 1.02;
        for (int g = 1; g < StatusGroupCount; ++g)
            l.radius[size_t(g)] = std::max(l.radius[size_t(g)], l.radius[size_t(g - 1)] + ringGap(l, g));
    }

    // The rest in the free places of their rings, in the order of the directions of those each chose
    // and who chose him: of the turns of that order around the places, the one nearest to them.
    const quint8 mask = questionMask(question);
    std::array<std::vector<double>, StatusGroupCount> places;
    for (int g = 0; g < StatusGroupCount; ++g) {
        const std::vector<size_t> rest = ungrouped(l, inSector, g);
        if (l.radius[size_t(g)] > 0)
            places[size_t(g)] = freePlaces(l, g, rest.size(), spacing);
        for (size_t k = 0; k < rest.size() && k < places[size_t(g)].size(); ++k)
            l.angle[rest[k]] = places[size_t(g)][k];
    }
    for (int round = 0; round < 6; ++round) {
        for (int g = 0; g < StatusGroupCount; ++g) {
            const std::vector<size_t> rest = ungrouped(l, inSector, g);
            const std::vector<double> &at = places[size_t(g)];
            if (rest.size() < 2 || at.size() != rest.size())
                continue;
            std::vector<std::pair<double, size_t>> wanted;
            for (size_t i : rest) {
                std::vector<double> towards;
                for (size_t j = 0; j < n; ++j) {
                    const size_t k = drawnAt(s, j);
                    if (k != i && (s.chose(i, j, mask) || s.chose(j, i, mask)) && l.radius[size_t(l.ringOf[k])] > 0)
                        towards.push_back(l.angle[k]);
                }
                wanted.emplace_back(std::fmod(circularMean(towards, l.angle[i]) + Pi / 2 + 4 * Pi, 2 * Pi) - Pi / 2, i);
            }
            std::stable_sort(
                wanted.begin(), wanted.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
            size_t bestTurn = 0;
            double bestCost = 0;
            for (size_t turn = 0; turn < at.size(); ++turn) {
                double cost = 0;
                for (size_t k = 0; k < at.size(); ++k) {
                    const double d = std::abs(std::remainder(wanted[k].first - at[(k + turn) % at.size()], 2 * Pi));
                    cost += d * d;
                }
                if (turn == 0 || cost < bestCost - 1e-9) {
                    bestCost = cost;
                    bestTurn = turn;
                }
            }
            for (size_t k = 0; k < at.size(); ++k)
                l.angle[wanted[k].second] = at[(k + bestTurn) % at.size()];
        }
    }
}

// The pupils spread on their rings; a few rounds move each towards those he chose and who chose
// him, which shortens and untangles the arrows. Then the picture's size and each pupil's point.
void placePupils(Layout &l, const ClassSociometry &s, int question, double spacing)
{
    const size_t n = s.pupils.size();
    l.angle.assign(n, 0);
    if (!l.sectors.empty()) {
        placeGroups(l, s, question, spacing);
    } else {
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
    }
    edgeRings(l);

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

// On the picture of all four questions the groups of friends have sectors of their own: the ring
// tells a pupil's status, the angle his group.
Layout layOut(const ClassSociometry &s, int question, bool noNames)
{
    Layout l;
    fillRings(l, s, question);
    if (question < 0)
        l.sectors = groupSectors(s, l);
    const bool centreInSector
        = std::any_of(l.sectors.begin(), l.sectors.end(), [](const Sector &c) { return c.inner == 0; });
    const double spacing = noNames ? NumberSpacing : NodeSpacing;
    sizeRings(l, spacing, centreInSector);
    placePupils(l, s, question, spacing);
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

    // On the picture of all four questions each group of friends is a tinted band around its members
    // in its sector, from its innermost ring to its outermost, named beside it where the name covers
    // no other text; the one-way choices are left faint, so that the groups and the mutual choices
    // stand out.
    void groups()
    {
        if (m_question >= 0 || m_s.groups.empty())
            return;
        const Layout &l = m_layout;
        std::vector<Box> taken = textBoxes();
        QString shapes, names;
        for (size_t g = 0; g < m_s.groups.size(); ++g) {
            const char *colour = GroupColours[g % std::size(GroupColours)];
            const Sector &sector = l.sectors[size_t(l.sectorOf[g])];
            // The convex hull of its members, each taken as a circle around his node.
            std::vector<std::pair<double, double>> around;
            double inner = 1e9, outer = 0;
            for (size_t member : m_s.groups[g]) {
                const size_t i = drawnAt(m_s, member);
                for (int k = 0; k < 16; ++k)
                    around.emplace_back(
                        l.x[i] + GroupHalfWidth * std::cos(k * Pi / 8), l.y[i] + GroupHalfWidth * std::sin(k * Pi / 8));
                inner = std::min(inner, l.radius[size_t(l.ringOf[i])]);
                outer = std::max(outer, l.radius[size_t(l.ringOf[i])]);
            }
            double from = 2 * Pi, to = -2 * Pi;
            QStringList points;
            const std::vector<std::pair<double, double>> hull = convexHull(around);
            for (const auto &[x, y] : hull) {
                points << svgNumber(x) + QLatin1Char(',') + svgNumber(y);
                // Its angle, within a half turn of its sector's middle.
                const double middle = sector.from + sector.width / 2;
                const double a = middle + std::remainder(std::atan2(y - l.cy, x - l.cx) - middle, 2 * Pi);
                from = std::min(from, a);
                to = std::max(to, a);
            }
            const double r0 = inner - GroupHalfDepth, r1 = outer + GroupHalfDepth;
            shapes += QStringLiteral("<polygon class=\"group\" points=\"%1\" fill=\"%2\" fill-opacity=\"0.13\" "
                                     "stroke=\"%2\" stroke-opacity=\"0.75\" stroke-width=\"5\" "
                                     "stroke-linejoin=\"round\"/>\n")
                          .arg(points.join(QLatin1Char(' ')), QLatin1String(colour));
            const QString name = QStringLiteral("Г%1").arg(g + 1);
            const Box box = groupLabel(name, { from, to, r0, r1 }, sector, hull, taken);
            taken.push_back(box);
            names += QStringLiteral("<text x=\"%1\" y=\"%2\" fill=\"%3\">%4</text>\n")
                         .arg(svgNumber((box.left + box.right) / 2), svgNumber(box.baseline), QLatin1String(colour),
                             name);
        }
        m_svg += QStringLiteral("<g>\n") + shapes + QStringLiteral("</g>\n");
        m_groupNames = QStringLiteral("<g class=\"group-names\" font-size=\"15\" font-weight=\"bold\" "
                                      "text-anchor=\"middle\" stroke=\"#ffffff\" stroke-width=\"3\" "
                                      "paint-order=\"stroke\">\n")
            + names + QStringLiteral("</g>\n");
    }

    // The convex hull of points, clockwise on the picture (Andrew's monotone chain).
    static std::vector<std::pair<double, double>> convexHull(std::vector<std::pair<double, double>> points)
    {
        std::sort(points.begin(), points.end());
        if (points.size() < 3)
            return points;
        auto cross = [](const auto &o, const auto &a, const auto &b) {
            return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
        };
        std::vector<std::pair<double, double>> hull(2 * points.size());
        size_t k = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
                --k;
            hull[k++] = points[i];
        }
        for (size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
            while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0)
                --k;
            hull[k++] = points[i - 1];
        }
        hull.resize(k - 1);
        return hull;
    }

    // A text's box, from its size and its letters: wide enough for the widest Cyrillic letters.
    struct Box {
        double left = 0, top = 0, right = 0, bottom = 0, baseline = 0;
        bool meets(const Box &o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
        double overlap(const Box &o) const
        {
            return std::max(0.0, std::min(right, o.right) - std::max(left, o.left))
                * std::max(0.0, std::min(bottom, o.bottom) - std::max(top, o.top));
        }
    };
    static Box textBox(double x, double baseline, double size, qsizetype letters, bool bold)
    {
        const double half = (double(letters) * size * (bold ? 0.68 : 0.62) + 4) / 2;
        return { x - half, baseline - 0.8 * size - 1, x + half, baseline + 0.25 * size + 1, baseline };
    }
    QString point(double r, double a) const
    {
        return svgNumber(m_layout.cx + r * std::cos(a)) + QLatin1Char(',') + svgNumber(m_layout.cy + r * std::sin(a));
    }

    // What a group's name must not cover: every node, its number and its name, and the bands' titles.
    std::vector<Box> textBoxes() const
    {
        const Layout &l = m_layout;
        std::vector<Box> boxes;
        for (size_t i = 0; i < m_s.pupils.size(); ++i) {
            if (m_s.pupils[i].drawnAsTwin(i))
                continue;
            boxes.push_back({ l.x[i] - BoxHalfWidth - 2, l.y[i] - BoxHalfHeight - 2, l.x[i] + BoxHalfWidth + 2,
                l.y[i] + BoxHalfHeight + 2, 0 });
            boxes.push_back(textBox(l.x[i], l.y[i] + 4, 11, numbersOf(m_s, i).size(), true));
            if (!m_noNames)
                boxes.push_back(textBox(l.x[i], nameBaseline(i), 11.5, nameLabel(i).size(), false));
        }
        for (int g = 1; g < StatusGroupCount && !m_s.statusesWithheld(); ++g) {
            if (!l.rings[size_t(g)].empty())
                boxes.push_back(
                    textBox(l.cx, l.cy - l.edge[size_t(g)] + 12, 11, statusGroupTitle(StatusGroup(g)).size(), false));
        }
        return boxes;
    }

    // Where a group's name goes: inside its band between its rings or nodes, else just outside it,
    // the nearer its middle the better, covering no text; of places that all cover some, the one
    // that covers least.
    struct Reach {
        double from, to, r0, r1; // a group's shape's angles and radii
    };
    static bool inside(const std::vector<std::pair<double, double>> &hull, double x, double y)
    {
        for (size_t k = 0; k < hull.size(); ++k) {
            const auto &a = hull[k];
            const auto &b = hull[(k + 1) % hull.size()];
            if ((b.first - a.first) * (y - a.second) - (b.second - a.second) * (x - a.first) < 0)
                return false;
        }
        return !hull.empty();
    }
    Box groupLabel(const QString &name, const Reach &reach, const Sector &sector,
        const std::vector<std::pair<double, double>> &hull, const std::vector<Box> &taken) const
    {
        const double from = reach.from, to = reach.to, r0 = reach.r0, r1 = reach.r1;
        const Layout &l = m_layout;
        std::vector<double> radii;
        for (int g = sector.inner; g < sector.outer; ++g)
            radii.push_back((l.radius[size_t(g)] + l.radius[size_t(g + 1)]) / 2);
        for (int g = sector.inner; g <= sector.outer; ++g)
            radii.push_back(l.radius[size_t(g)]);
        radii.push_back(r1 + GroupFont * 0.8);
        if (r0 > 2.5 * GroupFont)
            radii.push_back(r0 - GroupFont * 0.8);
        const double middle = (from + to) / 2, half = (to - from) / 2;
        Box best;
        double least = -1;
        for (int pass = 0; pass < 2; ++pass) {
            for (double r : radii) {
                for (int k = 0; k <= 16; ++k) {
                    // From the middle out, one side and then the other.
                    const double a = middle + (k % 2 ? -1 : 1) * half * 0.9 * ((k + 1) / 2) / 8.0;
                    const double x = l.cx + r * std::cos(a), y = l.cy + r * std::sin(a);
                    if (pass == 0 && !inside(hull, x, y))
                        continue; // first within the shape
                    Box box = textBox(x, y + GroupFont * 0.33, GroupFont, name.size(), true);
                    double covered = 0;
                    for (const Box &t : taken)
                        covered += box.overlap(t);
                    if (box.left < 0 || box.top < TitleHeight || box.right > l.cx + l.outer + Margin
                        || box.bottom > l.height)
                        covered += 1e6;
                    if (least < 0 || covered < least) {
                        least = covered;
                        best = box;
                    }
                    if (covered == 0)
                        return best;
                }
            }
        }
        return best;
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

    // A node's name: short, or the letters the records hold of twins.
    QString nameLabel(size_t i) const
    {
        const SociometricPupil &p = m_s.pupils[i];
        return p.indistinct() ? p.fullName.left(NameWidth) + QStringLiteral("…") : shortName(p.fullName);
    }
    // Beneath the node, or above it in the upper half: outward from the centre.
    double nameBaseline(size_t i) const
    {
        const Layout &l = m_layout;
        return l.y[i] >= l.cy - 1 ? l.y[i] + 26 : l.y[i] - 17;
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
            if (p.indistinct())
                title = QStringLiteral("№ %1: не различить").arg(numbers);
            m_svg += QStringLiteral("<g><title>%1</title>").arg(esc(title)) + nodeShape(p, l.x[i], l.y[i], fill)
                + QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"11\" font-weight=\"bold\" "
                                 "text-anchor=\"middle\" fill=\"#111827\">%3</text></g>\n")
                      .arg(svgNumber(l.x[i]), svgNumber(l.y[i] + 4), numbers);
            if (!m_noNames)
                labels += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"middle\">%3</text>\n")
                              .arg(svgNumber(l.x[i]), svgNumber(nameBaseline(i)), esc(nameLabel(i)));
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
            m_svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"30\" height=\"16\" rx=\"6\" fill=\"%3\" "
                                    "fill-opacity=\"0.13\" stroke=\"%3\" stroke-opacity=\"0.75\" stroke-width=\"3\"/>"
                                    "<text x=\"%4\" y=\"%5\">группа друзей — выбрали друг друга"
                                    "<tspan x=\"%4\" dy=\"16\">соседом по парте (Г1, Г2, …)</tspan></text>\n")
                         .arg(svgNumber(m_lx), svgNumber(m_ly - 8), QLatin1String(GroupColours[0]),
                             svgNumber(m_lx + 40), svgNumber(m_ly + 4));
            m_ly += 40;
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
