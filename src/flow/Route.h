#pragma once

#include "PageId.h"

#include <span>

// The whole order of the pages in one table: which page follows which, which
// showing is modal, the two class list branches and the end. Pages only say
// what happened to them; the route says what comes next.
namespace Route
{

// What a page reports.
enum class Trigger {
    Continue, // its continue button did its work
    Activated, // the focus came to it
    ListUnavailable, // the class list could not be read
    Stored, // the record is stored
    Closed, // its window was closed
};

// Whether a row holds only with, or only without, a class list for the class.
enum class When { Always, ListAvailable, NoList };

struct Move {
    enum class Kind {
        Stay, // nothing moves
        Show, // ShowPage
        ShowModal, // ShowPageModal
        Hide, // the page is hidden, nothing else happens
        End, // RequestEnd: the program ends, nothing more is written
    };
    Kind kind = Kind::Stay;
    PageId page = PageId::Intro;

    friend bool operator==(const Move &, const Move &) = default;
};

struct Row {
    PageId from;
    Trigger trigger;
    When when;
    Move move;
};

// Every row, in the order of a run: the program's route. The functions below
// follow it unless they are given another table (a test's, with a page of its
// own added).
std::span<const Row> table();

// Whether the move after this trigger depends on the class list; ClassListFile
// is formed again (from ClassNumber and StreamLetter) before it is tested.
bool testsClassList(PageId from, Trigger trigger, std::span<const Row> rows = table());

// The move after a trigger: the first row of the table that matches. A
// trigger no row names stays, except that closing a page ends the program.
Move next(PageId from, Trigger trigger, bool classListAvailable, std::span<const Row> rows = table());

// Whether a page's own activation runs after this move (it does not when the
// page passes the pupil straight on).
bool runsActivation(const Move &move);

} // namespace Route
