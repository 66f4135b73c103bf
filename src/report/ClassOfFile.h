#pragma once

#include <QString>

#include <compare>
#include <optional>

// The class and stream a results file holds, told by the file's name.
namespace Report
{

// A class and stream, read from a results file name.
struct ClassId {
    int number = 0; // 5 to 11
    int stream = 0; // stream code 1 to 7
    auto operator<=>(const ClassId &) const = default;
};
// Class and stream from a file name read from its end: any prefix, the class
// "5" to "11", the stream code "1" to "7", "0", ".14c".
std::optional<ClassId> classFromFileName(const QString &fileName);
// "9Б"; the stream without a letter ("Другое") gives "9 (другой)".
QString className(ClassId id);

} // namespace Report
