#include "Completion.h"

#include "ResultRecord.h"
#include "codec/Cp1251.h"
#include "flow/AnswerSheet.h"

namespace Completion
{

Exit prepareExit(AnswerSheet &sheet, const QByteArray &typedSurname)
{
    Exit exit;
    exit.fileName = Cp1251::fileName(ResultRecord::ResultsFileName(sheet));
    sheet.Surname = ResultRecord::NormaliseSurname(typedSurname);
    const ResultRecord::Assembled assembled = ResultRecord::AssembleRecord(sheet);
    exit.record = assembled.text;
    exit.unrealValues = int(assembled.gradeSecondsLeftOut) + int(assembled.totalSecondsLeftOut);
    return exit;
}

} // namespace Completion
