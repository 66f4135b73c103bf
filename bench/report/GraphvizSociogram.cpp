// The benchmark's yardstick: each sociogram laid out by Graphviz's spring
// model, as a program that leaves the placing to Graphviz would draw it.
#include "GraphvizSociogram.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

namespace Report
{

namespace
{

// The layout engine: a spring model, so that pupils who choose each other end up close together and
// the ones nobody chose at the edge. Nodes never overlap.
constexpr char Engine[] = "neato";

char *c(const char *text)
{
    return const_cast<char *>(text);
}

void set(void *object, const char *name, const QByteArray &value)
{
    agsafeset(object, c(name), const_cast<char *>(value.constData()), c(""));
}

// A label is read for escapes (\n, \N, ...); its backslashes must stand for themselves.
QByteArray labelText(const QString &name)
{
    return name.toUtf8().replace('\\', "\\\\");
}

} // namespace

struct SociogramDrawer::Context {
    GVC_t *gvc = nullptr;
};

SociogramDrawer::SociogramDrawer()
    : m_context(new Context)
{
    m_context->gvc = gvContext();
}

SociogramDrawer::~SociogramDrawer()
{
    if (m_context->gvc)
        gvFreeContext(m_context->gvc);
    delete m_context;
}

void *SociogramDrawer::graph(const ClassSociometry &s, int question)
{
    Agraph_t *g = agopen(c("sociogram"), Agdirected, nullptr);
    set(g, "charset", "UTF-8");
    set(g, "bgcolor", "transparent");
    set(g, "overlap", "false");
    set(g, "sep", "+8");
    set(g, "pad", "0.2");
    agattr(g, AGNODE, c("fontname"), c("Liberation Sans"));
    agattr(g, AGNODE, c("fontsize"), c("11"));
    agattr(g, AGNODE, c("shape"), c("box"));
    agattr(g, AGNODE, c("style"), c("rounded,filled"));
    agattr(g, AGNODE, c("fillcolor"), c("#eef3fb"));
    agattr(g, AGNODE, c("color"), c("#4a6fa5"));
    agattr(g, AGEDGE, c("color"), c("#6b7280"));
    agattr(g, AGEDGE, c("arrowsize"), c("0.7"));

    const quint8 mask = question < 0 ? 0xF : quint8(1u << question);
    std::vector<Agnode_t *> nodes;
    nodes.reserve(s.pupils.size());
    for (const SociometricPupil &p : s.pupils) {
        const QByteArray name = QByteArray::number(p.number);
        Agnode_t *n = agnode(g, const_cast<char *>(name.constData()), 1);
        set(n, "label", labelText(QStringLiteral("%1. %2").arg(p.number).arg(p.fullName)));
        if (!p.answered)
            set(n, "style", "rounded,dashed");
        nodes.push_back(n);
    }
    for (size_t i = 0; i < s.choices.size(); ++i) {
        for (size_t j = 0; j < s.choices.size(); ++j) {
            const bool out = s.choices[i][j] & mask, in = s.choices[j][i] & mask;
            if (!out || (in && j < i))
                continue; // a mutual pair is drawn once
            Agedge_t *e = agedge(g, nodes[i], nodes[j], nullptr, 1);
            if (in) {
                set(e, "dir", "both");
                set(e, "color", "#c2410c");
                set(e, "penwidth", "2.2");
            }
        }
    }
    return g;
}

bool SociogramDrawer::layout(void *graph)
{
    return m_context->gvc && gvLayout(m_context->gvc, static_cast<Agraph_t *>(graph), Engine) == 0;
}

QByteArray SociogramDrawer::render(void *graph)
{
    char *data = nullptr;
    unsigned int length = 0;
    if (gvRenderData(m_context->gvc, static_cast<Agraph_t *>(graph), "svg", &data, &length) != 0 || !data)
        return {};
    QByteArray svg(data, length);
    gvFreeRenderData(data);
    // Inside a page only the element itself is wanted, without the XML prolog.
    const qsizetype start = svg.indexOf("<svg");
    return start < 0 ? QByteArray() : svg.mid(start).trimmed();
}

void SociogramDrawer::release(void *graph)
{
    Agraph_t *g = static_cast<Agraph_t *>(graph);
    gvFreeLayout(m_context->gvc, g);
    agclose(g);
}

} // namespace Report
