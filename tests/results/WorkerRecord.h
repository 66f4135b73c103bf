#pragma once

#include "codec/Cp1251.h"
#include "flow/AnswerSheet.h"
#include "results/ResultRecord.h"

#include <QByteArray>

// The record a test writer stores under an id: a whole 804-character record
// whose surname field is the id, so that every record can be told apart and
// checked character for character.
inline QByteArray workerRecord(const QByteArray &id)
{
    AnswerSheet sheet;
    sheet.Surname = ResultRecord::NormaliseSurname(id);
    sheet.SexField = QByteArray("1").leftJustified(12);
    for (int i = 0; i < 10; ++i) {
        sheet.GradesText += QByteArray::number(2 + i % 4).leftJustified(12);
        sheet.HomeworkText += QByteArray::number(10 * (i % 7)).leftJustified(12);
        sheet.DistractionText += QByteArray("5 ").leftJustified(12);
        sheet.InterestText += QByteArray::number(i).leftJustified(12);
    }
    for (int i = 0; i < 5; ++i)
        sheet.ExtraText += QByteArray::number(9 - i).leftJustified(12);
    sheet.FavouriteText
        = QByteArray("1").leftJustified(12) + QByteArray("4").leftJustified(12) + QByteArray("10").leftJustified(12);
    sheet.DemandingText
        = QByteArray("2").leftJustified(12) + QByteArray("3").leftJustified(12) + QByteArray("9").leftJustified(12);
    sheet.ClassmatesText = Cp1251::fromUnicode(QStringLiteral("Петров")).leftJustified(144);
    sheet.GradeSeconds = 42;
    sheet.TotalSeconds = 617;
    return ResultRecord::AssembleRecord(sheet).text;
}
