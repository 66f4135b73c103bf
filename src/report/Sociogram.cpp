/*
 * Builds one directed choice graph per question for a class. All four graphs share one node list
 * and one set of answered flags: first the surname of each record, in record order, then the names
 * that turn up only among the picks. Each graph's arcs are the distinct chooser-to-chosen picks of
 * its question. From those arcs it counts the picks each node received, finds the mutual pairs,
 * and lists the most chosen and the unchosen nodes.
 */
#include "Sociogram.h"

#include <algorithm>
#include <set>

namespace Report
{

QString questionTitle(int question)
{
    static const char *const titles[]
        = { "Сосед по парте", "Староста класса", "Спортивные соревнования", "Научная олимпиада" };
    return QString::fromUtf8(titles[question]);
}

std::array<Sociogram, QuestionCount> buildSociograms(const ClassSummary &summary, bool noNames)
{
    // Nodes are the names as the records hold them; each record with a blank surname is a node of its own.
    QStringList labels;
    std::vector<bool> answered;
    std::map<Name, int> byName;
    // recordNode[r] is the node of summary.records[r], so the per-question loop finds each chooser
    // without looking its surname up again.
    std::vector<int> recordNode;
    int blanks = 0;
    for (const RecordRef &ref : summary.records) {
        const Name &surname = ref.record->surname;
        if (isBlank(surname)) {
            recordNode.push_back(int(labels.size()));
            labels << QStringLiteral("без фамилии %1").arg(++blanks);
            answered.push_back(true);
            continue;
        }
        // A repeated surname maps to the node its first record made, so several records under one
        // surname choose as one node.
        auto [it, added] = byName.emplace(surname, int(labels.size()));
        if (added) {
            labels << summary.display(surname, noNames);
            answered.push_back(true);
        }
        recordNode.push_back(it->second);
    }
    for (const RecordRef &ref : summary.records) {
        for (const Name &pick : ref.record->classmates) {
            if (isBlank(pick))
                continue;
            // This pass runs after all surnames are in, so the records' own pupils take the first
            // nodes. A picked name that is also a surname already has a node and keeps answered
            // true.
            auto [it, added] = byName.emplace(pick, int(labels.size()));
            if (added) {
                labels << summary.display(pick, noNames);
                answered.push_back(false);
            }
        }
    }
    // Labels are unique: distinct names of 12 characters stay distinct without their padding, and
    // "без фамилии N" is longer than any name.

    std::array<Sociogram, QuestionCount> grams;
    for (int q = 0; q < QuestionCount; ++q) {
        Sociogram &g = grams[size_t(q)];
        g.question = q;
        g.nodes = labels;
        g.answered = answered;
        g.received.assign(size_t(labels.size()), 0);
        // seen holds every (from, to) arc of this question. A second identical pick is dropped and
        // not counted twice in received, whether it comes from the same record or from another
        // record of the same node.
        std::set<std::pair<int, int>> seen;
        for (size_t r = 0; r < summary.records.size(); ++r) {
            const Record &rec = *summary.records[r].record;
            for (int k = 0; k < PicksPerQuestion; ++k) {
                const Name &pick = rec.classmates[size_t(q * PicksPerQuestion + k)];
                if (isBlank(pick))
                    continue;
                const int from = recordNode[r];
                // at() always finds the name, because the second loop above entered every
                // non-blank pick into byName.
                const int to = byName.at(pick);
                if (!seen.insert({ from, to }).second)
                    continue;
                g.arcs.push_back({ from, to, false });
                ++g.received[size_t(to)];
            }
        }
        for (Sociogram::Arc &a : g.arcs) {
            // A self-pick is never mutual. Example: arcs 0→2 and 2→0 are both marked mutual, and
            // the pair (0, 2) is stored once, from the arc whose from is smaller.
            a.mutual = a.from != a.to && seen.count({ a.to, a.from });
            if (a.mutual && a.from < a.to)
                g.mutualPairs.push_back({ a.from, a.to });
        }
        // When most is 0 nobody was picked, so mostChosen stays empty while every node goes to
        // unchosen.
        const int most = g.received.empty() ? 0 : *std::max_element(g.received.begin(), g.received.end());
        for (size_t n = 0; n < g.received.size(); ++n) {
            if (most > 0 && g.received[n] == most)
                g.mostChosen.push_back(int(n));
            if (g.received[n] == 0)
                g.unchosen.push_back(int(n));
        }
    }
    return grams;
}

} // namespace Report
