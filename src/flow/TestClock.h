#pragma once

#include <QByteArray>
#include <QtGlobal>

struct AnswerSheet;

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

namespace TestClock
{

// Sets TestStart to now.
void start(AnswerSheet &sheet, const Clock &clock);
// Whole seconds from TestStart to now, halves rounded to even, in the 32-bit range.
qint32 ElapsedSeconds(const AnswerSheet &sheet, const Clock &clock);
// Rounds a millisecond difference to whole seconds, halves to even.
qint32 roundToSeconds(qint64 ms);
// "nn:ss" of the time since TestStart: whole hours dropped, seconds cut down.
QByteArray clockText(qint64 elapsedMs);
QByteArray clockText(const AnswerSheet &sheet, const Clock &clock);

} // namespace TestClock
