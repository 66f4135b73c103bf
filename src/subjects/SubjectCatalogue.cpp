/*
 * Looks subjects up in the fixed catalogue table, either by direct index or by linear search, and
 * reads the class number that decides how subject 1 is named.
 */
#include "SubjectCatalogue.h"

namespace SubjectCatalogue {

const Subject &bySubjectNumber(int number)
{
    // at throws std::out_of_range for any number outside 1 to 10.
    return Subjects.at(size_t(number - 1));
}

const Subject &byScreenPosition(int position)
{
    for (const Subject &s : Subjects) {
        if (s.screenPosition == position)
            return s;
    }
    // An unknown position yields subject 1 rather than failing.
    return Subjects.front();
}

std::array<int, SubjectCount> screenOrder()
{
    std::array<int, SubjectCount> order{};
    for (const Subject &s : Subjects)
        order[size_t(s.screenPosition - 1)] = s.number;
    return order;
}

int classValue(const QByteArray &classNumber)
{
    bool ok = false;
    const int value = classNumber.toInt(&ok);
    return ok ? value : 0;
}

QString displayName(int number, const QByteArray &classNumber)
{
    if (number == 1 && classValue(classNumber) < 7)
        return QString::fromUtf8(MathematicsName);
    return QString::fromUtf8(bySubjectNumber(number).name);
}

} // namespace SubjectCatalogue
