#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

// The pupil's answers for one run. Every text is Windows-1251 bytes, so a
// width is a byte count. The pages fill their segments ready for the record.
struct AnswerSheet {
    QByteArray SavePrefix;
    QByteArray ClassNumber;
    QByteArray StreamCode;
    QByteArray StreamLetter;
    QByteArray SexField;
    QByteArray ClassListFile;
    bool SurnameFromList = false;
    QByteArray Surname;
    // Local wall-clock time in milliseconds at which the grades page was shown.
    std::optional<qint64> TestStart;
    qint32 GradeSeconds = 0;
    qint32 TotalSeconds = 0;
    QByteArray GradesText;
    QByteArray HomeworkText;
    QByteArray DistractionText;
    QByteArray InterestText;
    QByteArray ExtraText;
    QByteArray FavouriteText;
    QByteArray DemandingText;
    QByteArray ClassmatesText = QByteArray(144, ' ');

    // ClassNumber, StreamLetter and ".xls": the one rule for the class list name.
    void formClassListFile() { ClassListFile = ClassNumber + StreamLetter + ".xls"; }
};
