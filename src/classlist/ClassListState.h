#pragma once

#include "ClassmateChoice.h"

#include <QByteArray>
#include <QString>

// What the class list pages share during a run, beside the answer sheet: the
// workbook found for the class, the four classmate grids (filled by the
// surname page's load as well as by the classmate page's own) and the name
// picked from the list, which the completion page's surname box takes.
struct ClassListState {
    // The workbook found at the last test, empty when the class has none.
    QString workbook;
    // A ClassListFile whose workbook could not be read: for the rest of the
    // run the class is treated as one without a list.
    QByteArray unreadable;
    ClassmateChoice classmates;
    // Windows-1251; empty until a name is picked.
    QByteArray pickedSurname;

    // ClassListExists: looks the class's list up in the working directory:
    // the .xls name in any letter case, then .xlsx, .ods and .csv.
    bool test(const QByteArray &classListFile);
};
