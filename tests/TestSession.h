#pragma once

#include "ManualClock.h"
#include "TestMessages.h"
#include "app/PageFlow.h"
#include "classlist/ClassListState.h"
#include "flow/AnswerSheet.h"
#include "flow/TestClock.h"
#include "ui/Session.h"

// What pages are given in a test: a fresh answer sheet, a clock the test sets,
// a page flow holding only the pages the test adds (the others are just
// logged in shown()), recorded message boxes, and a count of end requests.
struct TestSession {
    explicit TestSession(qint64 startMs = 1'000'000)
        : clock(startMs)
    {
    }

    AnswerSheet sheet;
    ManualClock clock;
    TestMessages messages;
    ClassListState classList;
    int ends = 0;
    PageFlow pages { sheet, classList, [this] { ++ends; } };
    Session session { sheet, clock, messages, classList };
};
