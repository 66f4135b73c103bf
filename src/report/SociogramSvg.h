#pragma once

#include "report/Sociogram.h"

#include <QByteArray>

// Sociograms drawn by Graphviz: pupils as nodes titled by their names, picks
// as arrows, mutual picks as one bold two-headed arrow.
namespace Report
{

class SociogramDrawer
{
public:
    SociogramDrawer();
    ~SociogramDrawer();
    SociogramDrawer(const SociogramDrawer &) = delete;
    SociogramDrawer &operator=(const SociogramDrawer &) = delete;

    // The drawing as an <svg> element to put inside a page; empty when Graphviz fails.
    QByteArray svg(const Sociogram &gram);

    // The same in steps, for measuring Graphviz on its own: the graph (an
    // Agraph_t), its layout, its rendering. Each graph is freed by release().
    void *graph(const Sociogram &gram);
    bool layout(void *graph);
    QByteArray render(void *graph);
    void release(void *graph);

private:
    struct Context;
    Context *m_context;
};

} // namespace Report
