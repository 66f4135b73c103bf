#pragma once

class Clock;
class Messages;
struct AnswerSheet;
struct ClassListState;

// What every page is given: the one answer sheet, the clock, the message
// boxes and the class list state the list pages and the completion page share.
struct Session {
    AnswerSheet &sheet;
    const Clock &clock;
    Messages &messages;
    ClassListState &classList;
};
