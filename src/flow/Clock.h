#pragma once

#include <QtGlobal>

// The source of the local wall-clock time, so that tests can set the time.
class Clock
{
public:
    virtual ~Clock() = default;
    // Local date and time in milliseconds (the UTC count shifted by the local offset).
    virtual qint64 localNowMs() const = 0;
};

class SystemClock : public Clock
{
public:
    qint64 localNowMs() const override;
};
