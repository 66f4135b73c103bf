#include "TestClock.h"

#include "AnswerSheet.h"

#include <QDateTime>
#include <algorithm>
#include <limits>

qint64 SystemClock::localNowMs() const
{
    const QDateTime now = QDateTime::currentDateTime();
    return now.toMSecsSinceEpoch() + qint64(now.offsetFromUtc()) * 1000;
}

namespace TestClock
{

namespace
{

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

qint64 elapsedMs(const AnswerSheet &sheet, const Clock &clock)
{
    return sheet.TestStart ? clock.localNowMs() - *sheet.TestStart : 0;
}

} // namespace

void start(AnswerSheet &sheet, const Clock &clock)
{
    sheet.TestStart = clock.localNowMs();
}

qint32 roundToSeconds(qint64 ms)
{
    qint64 q = floorDiv(ms, 1000);
    const qint64 r = ms - q * 1000;
    if (r > 500 || (r == 500 && (q & 1)))
        ++q;
    q = std::clamp<qint64>(q, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    return qint32(q);
}

qint32 ElapsedSeconds(const AnswerSheet &sheet, const Clock &clock)
{
    return roundToSeconds(elapsedMs(sheet, clock));
}

QByteArray clockText(qint64 elapsedMs)
{
    const qint64 seconds = floorDiv(elapsedMs, 1000);
    const qint64 mm = ((floorDiv(seconds, 60) % 60) + 60) % 60;
    const qint64 ss = ((seconds % 60) + 60) % 60;
    return QByteArray::number(mm).rightJustified(2, '0') + ':' + QByteArray::number(ss).rightJustified(2, '0');
}

QByteArray clockText(const AnswerSheet &sheet, const Clock &clock)
{
    return clockText(elapsedMs(sheet, clock));
}

} // namespace TestClock
