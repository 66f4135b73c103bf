#pragma once

// The pages of the questionnaire, in the order they are created at start-up.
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

inline constexpr int PageCount = 12;
