#pragma once

// The pages of the questionnaire. The route (Route.cpp) says which follows
// which; app/Pages.cpp binds each to its page.
enum class PageId {
    Intro,
    Grades,
    Homework,
    Distraction,
    Interest,
    Favourite,
    Demanding,
    Completion,
    Coordinates,
    Extra,
    Classmates,
    Surname,
};
