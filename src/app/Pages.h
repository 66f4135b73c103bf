#pragma once

#include "flow/Route.h"

#include <memory>
#include <span>

class PageBase;
struct Session;

// Every page of the questionnaire, registered once: the program creates
// them at start-up in this order. A page carries its own PageId, and the page
// flow finds it by that id.
namespace Pages
{

using Factory = std::unique_ptr<PageBase> (*)(Session &session);

std::span<const Factory> all();

// What a run is made of: the pages it creates, in this order, and the route
// between them. The program's own by default; a test may give its own list
// and route, such as the program's with a page of the test's added.
struct Setup {
    std::span<const Factory> pages = all();
    std::span<const Route::Row> route = Route::table();
};

} // namespace Pages
