#pragma once

#include "WorkingFolder.h"
#include "ui/PageBase.h"

// A page with nothing on it, standing in for a page a test does not need; it
// counts its activations.
class StandIn : public PageBase
{
public:
    StandIn(Session &s, PageId id)
        : PageBase(s, id, QStringLiteral("stand-in"), QSize(200, 100), Frame::Dialog)
    {
    }
    int activations = 0;

protected:
    void pageActivated() override { ++activations; }
};
