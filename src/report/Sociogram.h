#pragma once

#include "report/School.h"

#include <QStringList>

// Who chose whom in a class, for each of the four classmate questions.
namespace Report
{

// "Сосед по парте", "Староста класса", ...
QString questionTitle(int question);

struct Sociogram {
    struct Arc {
        int from = 0;
        int to = 0;
        bool mutual = false; // the chosen one chose back in the same question
    };
    int question = 0; // 0 to 3
    // Every pupil of the class: the surnames of the records in record order
    // (a blank one is "без фамилии N"), then the names only others picked.
    // Labels are unique; with names withheld they are the names' numbers.
    QStringList nodes;
    std::vector<bool> answered; // the node has a record of its own
    std::vector<Arc> arcs; // each pick once, in record order
    std::vector<int> received; // picks each node received
    std::vector<std::pair<int, int>> mutualPairs; // first < second
    std::vector<int> mostChosen; // the nodes with the most picks, when anyone was picked
    std::vector<int> unchosen; // nodes nobody picked
};

std::array<Sociogram, QuestionCount> buildSociograms(const ClassSummary &summary, bool noNames);

} // namespace Report
