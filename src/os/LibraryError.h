#pragma once

#include <QString>

// For a library that tells its failures the C library's way, in errno
// (libxlsxwriter): the code is cleared before a call and read after it.
namespace Os
{

void clearLibraryError();
// The C library's code of the last failure, 0 when none was told since clearLibraryError().
int libraryError();
// Whether that code says memory ran out.
bool isOutOfMemory(int code);
// The C library's words for the code.
QString libraryErrorText(int code);

} // namespace Os
