#pragma once

#include <QByteArray>
#include <QString>

struct AnswerSheet;

// What "Выход" does with the answer sheet before the record is stored.
namespace Completion
{

inline constexpr char UnrealValueMessage[] = "Не реальное значение!";

struct Exit {
    QString fileName; // the results file, as the file system spells it
    QByteArray record; // Windows-1251
    // How many seconds values are left out of the record (each gets the message).
    int unrealValues = 0;
};

// Forms the file name, normalises the typed surname into Surname and assembles the record.
Exit prepareExit(AnswerSheet &sheet, const QByteArray &typedSurname);

} // namespace Completion
