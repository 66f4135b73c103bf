#pragma once

#include "report/Sociometry.h"

#include <QByteArray>

// Sociograms laid out and drawn by Graphviz's spring model, in steps, for
// measuring Graphviz on its own.
namespace Report
{

class SociogramDrawer
{
public:
    SociogramDrawer();
    ~SociogramDrawer();
    SociogramDrawer(const SociogramDrawer &) = delete;
    SociogramDrawer &operator=(const SociogramDrawer &) = delete;

    // The graph (an Agraph_t) of one question, or of all four when question
    // is -1; its layout; its rendering as SVG. Each graph is freed by release().
    void *graph(const ClassSociometry &sociometry, int question);
    bool layout(void *graph);
    QByteArray render(void *graph);
    void release(void *graph);

private:
    struct Context;
    Context *m_context;
};

} // namespace Report
