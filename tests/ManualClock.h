#pragma once

#include "flow/Clock.h"

// A clock the test sets and moves on by hand: no test waits for real time.
class ManualClock : public Clock
{
public:
    explicit ManualClock(qint64 nowMs = 0)
        : m_now(nowMs)
    {
    }
    qint64 localNowMs() const override { return m_now; }
    void set(qint64 nowMs) { m_now = nowMs; }
    void advance(qint64 ms) { m_now += ms; }

private:
    qint64 m_now;
};
