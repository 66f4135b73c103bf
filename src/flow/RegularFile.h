#pragma once

#include <QByteArray>

// Reading a file whose name others may have planted (a shared folder): it is
// opened without waiting, so that a pipe under the name cannot hold the
// program up, and read only when it is a regular file, never beyond a bound,
// so that a link to a device cannot feed it without end.
namespace RegularFile
{

enum class Kind {
    Regular, // read: bytes holds the file, or its first `limit` bytes when TooLarge
    TooLarge, // a regular file of more than `limit` bytes; bytes holds the first ones
    Missing, // nothing under the name, or a link to nothing
    Folder,
    Special, // a pipe, a device or a socket
    Unreadable, // it could not be opened or read: error holds the errno
};

struct Read {
    Kind kind = Kind::Missing;
    int error = 0;
    QByteArray bytes;
};

Read read(const QByteArray &path, qint64 limit);

} // namespace RegularFile
