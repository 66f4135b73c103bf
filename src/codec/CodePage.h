#pragma once

#include "CodePageTables.h"

#include <QByteArray>
#include <QString>

// Text in one of the old Windows, DOS and Mac code pages, by its number (1251,
// 866, ...), as workbooks of Excel 5 to 95 store it. A byte the code page does
// not define reads as '?', so that one odd character does not cost a whole
// class list. An unknown code page is read as 1252, and so are the multi-byte
// Asian ones (932, 936, 949, 950, 1361): every name ends up in Windows-1251,
// which holds none of their ideographs, kana or hangul, and a table of each
// would outweigh the rest of the program.
class CodePage
{
public:
    explicit CodePage(int codePage);
    QString decode(const QByteArray &bytes) const;

private:
    const CodePageTables::UpperHalf *high;
};
