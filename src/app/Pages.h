#pragma once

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

} // namespace Pages
