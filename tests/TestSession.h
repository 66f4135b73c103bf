#pragma once

#include "TestMessages.h"
#include "flow/AnswerSheet.h"
#include "flow/PageSequence.h"
#include "flow/Session.h"
#include "flow/TestClock.h"

// What pages are given in a test: a fresh answer sheet, a clock the test sets,
// a sequence holding only the pages the test adds (the others are just logged
// in shown()), recorded message boxes, and a count of end requests.
struct TestSession {
    explicit TestSession(qint64 startMs = 1'000'000)
        : clock(startMs)
    {
    }

    AnswerSheet sheet;
    ManualClock clock;
    TestMessages messages;
    int ends = 0;
    PageSequence pages { sheet, [this] { ++ends; } };
    Session session { sheet, clock, pages, messages };
};
