#pragma once

#include "flow/AnswerSheet.h"
#include "results/RecordLayout.h"

#include <QByteArray>
#include <QString>

#include <string_view>

struct AnswerSheet;

// The result record: one fixed-layout Windows-1251 line per pupil.
namespace ResultRecord
{

constexpr int FieldWidth = RecordLayout::FieldWidth;
constexpr qint32 SecondsLimit = RecordLayout::SecondsLimit;

// The seconds value and spaces up to 12 characters; empty from 1000 on.
QByteArray SecondsField(qint32 seconds);
// The surname box's text cut or padded to exactly 12 characters. Control
// characters become spaces so that a surname can never break the line.
QByteArray NormaliseSurname(const QByteArray &typed);

struct Assembled {
    QByteArray text;
    bool gradeSecondsLeftOut = false;
    bool totalSecondsLeftOut = false;
};
// The record of the sheet, its parts in the order of RecordLayout. Control
// characters in any part become spaces, so the record is always one line of
// the results file and keeps its widths.
Assembled AssembleRecord(const AnswerSheet &sheet);

// What ends every results file name: the "0" after the stream code, then the
// extension.
inline constexpr std::string_view FileNameEnd = "0.14c";
inline constexpr std::string_view FileExtension = FileNameEnd.substr(1);

// SavePrefix, ClassNumber, StreamCode and FileNameEnd, in Windows-1251.
QByteArray ResultsFileName(const AnswerSheet &sheet);

} // namespace ResultRecord
