#pragma once

#include <QLineEdit>
#include <QTimer>

class Clock;
struct AnswerSheet;

// The running test time, "nn:ss", refreshed every second from TestStart.
// An ordinary text box: what is typed into it is replaced at the next tick.
class ClockBox : public QLineEdit
{
    Q_OBJECT
public:
    ClockBox(QWidget *parent, const char *name, const QRect &geometry, int fontPixels, const AnswerSheet &sheet,
        const Clock &clock);
    // The page's one-second timer, Timer1.
    QTimer *timer() { return &m_timer; }
    // What a tick does.
    void tick();

private:
    const AnswerSheet &m_sheet;
    const Clock &m_clock;
    QTimer m_timer;
};
