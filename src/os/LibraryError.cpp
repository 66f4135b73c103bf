/*
 * Wraps errno, so callers clear it before a library call and read it after.
 */
#include "os/LibraryError.h"

#include <cerrno>

namespace Os
{

void clearLibraryError()
{
    errno = 0;
}

int libraryError()
{
    return errno;
}

bool isOutOfMemory(int code)
{
    return code == ENOMEM;
}

QString libraryErrorText(int code)
{
    return qt_error_string(code);
}

} // namespace Os
