#pragma once

class Clock;
class Messages;
class PageSequence;
struct AnswerSheet;

// What every page is given: the one answer sheet, the clock, the page
// sequence and the message boxes.
struct Session {
    AnswerSheet &sheet;
    const Clock &clock;
    PageSequence &pages;
    Messages &messages;
};
