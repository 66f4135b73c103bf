#include "Route.h"

#include <array>

namespace Route
{
namespace
{

using K = Move::Kind;
using P = PageId;
using T = Trigger;

constexpr Move show(P page)
{
    return { K::Show, page };
}
constexpr Move showModal(P page)
{
    return { K::ShowModal, page };
}
constexpr Move hide(P page)
{
    return { K::Hide, page };
}
constexpr Move End { K::End, P::Intro };

constexpr std::array Rows {
    Row { P::Intro, T::Continue, When::Always, showModal(P::Coordinates) },
    Row { P::Coordinates, T::Continue, When::ListAvailable, show(P::Surname) },
    Row { P::Coordinates, T::Continue, When::NoList, show(P::Grades) },
    Row { P::Surname, T::Activated, When::NoList, show(P::Grades) },
    Row { P::Surname, T::ListUnavailable, When::Always, show(P::Grades) },
    Row { P::Surname, T::Continue, When::Always, show(P::Grades) },
    Row { P::Surname, T::Closed, When::Always, hide(P::Surname) },
    Row { P::Grades, T::Continue, When::Always, showModal(P::Homework) },
    Row { P::Homework, T::Continue, When::Always, show(P::Distraction) },
    Row { P::Distraction, T::Continue, When::Always, show(P::Interest) },
    Row { P::Interest, T::Continue, When::Always, show(P::Extra) },
    Row { P::Extra, T::Continue, When::Always, show(P::Favourite) },
    Row { P::Favourite, T::Continue, When::Always, show(P::Demanding) },
    Row { P::Demanding, T::Continue, When::ListAvailable, show(P::Classmates) },
    Row { P::Demanding, T::Continue, When::NoList, show(P::Completion) },
    Row { P::Classmates, T::Activated, When::NoList, show(P::Completion) },
    Row { P::Classmates, T::ListUnavailable, When::Always, show(P::Completion) },
    Row { P::Classmates, T::Continue, When::Always, show(P::Completion) },
    Row { P::Classmates, T::Closed, When::Always, hide(P::Classmates) },
    Row { P::Completion, T::Activated, When::Always, hide(P::Classmates) },
    Row { P::Completion, T::Stored, When::Always, End },
};

bool holds(When when, bool classListAvailable)
{
    switch (when) {
    case When::ListAvailable:
        return classListAvailable;
    case When::NoList:
        return !classListAvailable;
    case When::Always:
        break;
    }
    return true;
}

} // namespace

std::span<const Row> table()
{
    return Rows;
}

bool testsClassList(PageId from, Trigger trigger, std::span<const Row> rows)
{
    for (const Row &row : rows) {
        if (row.from == from && row.trigger == trigger && row.when != When::Always)
            return true;
    }
    return false;
}

Move next(PageId from, Trigger trigger, bool classListAvailable, std::span<const Row> rows)
{
    for (const Row &row : rows) {
        if (row.from == from && row.trigger == trigger && holds(row.when, classListAvailable))
            return row.move;
    }
    return trigger == T::Closed ? End : Move {};
}

bool runsActivation(const Move &move)
{
    return move.kind != K::Show && move.kind != K::ShowModal && move.kind != K::End;
}

} // namespace Route
