#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

// Every field of the result record is this many bytes (a surname, a name from
// the class list, a teacher code, an answer); longer texts cut or run on as
// their rules say.
inline constexpr int RecordFieldWidth = 12;
// The classmate part of the record: twelve names.
inline constexpr int ClassmateFields = 12;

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
    QByteArray ClassmatesText = QByteArray(ClassmateFields * RecordFieldWidth, ' ');

    // ClassNumber, StreamLetter and ".xls": the one rule for the class list name.
    void formClassListFile() { ClassListFile = ClassNumber + StreamLetter + ".xls"; }
};
