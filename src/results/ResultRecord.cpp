#include "ResultRecord.h"

#include "flow/AnswerSheet.h"

namespace ResultRecord
{

namespace
{

// A control character would break the record's line in the results file, and names
// from a class list workbook may hold line breaks typed into a cell.
void blankControlCharacters(QByteArray &text)
{
    for (char &c : text) {
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            c = ' ';
    }
}

} // namespace

QByteArray SecondsField(qint32 seconds)
{
    if (seconds >= SecondsLimit)
        return {};
    const QByteArray digits = QByteArray::number(seconds);
    if (seconds < 0)
        return digits + QByteArray(FieldWidth - 1, ' ');
    return digits.leftJustified(FieldWidth, ' ');
}

QByteArray NormaliseSurname(const QByteArray &typed)
{
    QByteArray name = typed.left(FieldWidth).leftJustified(FieldWidth, ' ');
    blankControlCharacters(name);
    return name;
}

Assembled AssembleRecord(const AnswerSheet &sheet)
{
    Assembled r;
    for (const RecordLayout::Part &part : RecordLayout::Parts)
        r.text += part.text ? sheet.*part.text : SecondsField(sheet.*part.seconds);
    r.gradeSecondsLeftOut = sheet.GradeSeconds >= SecondsLimit;
    r.totalSecondsLeftOut = sheet.TotalSeconds >= SecondsLimit;
    blankControlCharacters(r.text);
    return r;
}

QByteArray ResultsFileName(const AnswerSheet &sheet)
{
    return sheet.SavePrefix + sheet.ClassNumber + sheet.StreamCode
        + QByteArray(FileNameEnd.data(), qsizetype(FileNameEnd.size()));
}

} // namespace ResultRecord
