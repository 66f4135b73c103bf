#include "ClockBox.h"
#include "ui/widgets/Look.h"

#include "flow/AnswerSheet.h"
#include "flow/TestClock.h"
#include "ui/widgets/Controls.h"

ClockBox::ClockBox(QWidget *parent, const char *name, const QRect &geometry, int fontPixels, const AnswerSheet &sheet,
    const Clock &clock)
    : QLineEdit(parent)
    , m_sheet(sheet)
    , m_clock(clock)
{
    setObjectName(QString::fromLatin1(name));
    setGeometry(geometry);
    setFont(Controls::font(Look::SansSerif, fontPixels, true));
    QPalette p = palette();
    p.setColor(QPalette::Base, Look::color(Look::ClockFace));
    p.setColor(QPalette::Text, Qt::black);
    setPalette(p);
    setFocusPolicy(Qt::ClickFocus);
    setAccessibleName(QStringLiteral("Время теста"));
    m_timer.setObjectName(QStringLiteral("Timer1"));
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &ClockBox::tick);
    m_timer.start();
}

void ClockBox::tick()
{
    if (m_sheet.TestStart)
        setText(QString::fromLatin1(TestClock::clockText(m_sheet, m_clock)));
}
