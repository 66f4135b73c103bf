#pragma once

#include <array>

// The old single-byte code pages the program reads, as tables: the characters
// of the bytes 0x80 to 0xFF, the bytes below being ASCII. U+FFFD marks a byte
// the code page leaves undefined. The tables are the program's own, not Qt's
// converters: Qt without ICU (as it is built for Windows) knows none of them.
namespace CodePageTables
{

using UpperHalf = std::array<char16_t, 0x80>;

// The table of a code page by its number (866, 1251, 10007, ...), or nullptr
// for a code page not held here.
const UpperHalf *find(int codePage);

} // namespace CodePageTables
