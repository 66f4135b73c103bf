#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// Text in one of the old Windows and DOS code pages, by its number (1251,
// 866, ...), as workbooks of Excel 5 to 95 store it. A byte the code page does
// not define reads as '?', so that one odd character does not cost a whole
// class list. An unknown code page is read as 1252.
class CodePage
{
public:
    explicit CodePage(int codePage);
    QString decode(const QByteArray &bytes) const;

private:
    using Table = std::array<char16_t, 0x100>;
    static const Table *byteTable(const char *name);
    static const char *converterName(int codePage);

    const char *name;
    bool multiByte = false;
    const Table *table = nullptr;
};
