#pragma once

#include "flow/Clock.h"

#include <QByteArray>

struct AnswerSheet;

// The test's time: from its start on the grades page to now. ElapsedSeconds
// keeps the name the questionnaire's documents give it; the rest is camelCase.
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
