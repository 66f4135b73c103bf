#pragma once

#include <QString>

#include <utility>

// How a call of the file layer ended: what went wrong, in terms every caller
// can act on whatever the system, and the system's own code for the rare
// fault no kind names.
namespace Os
{

enum class Fault {
    None,
    Missing, // nothing under the name, or a link that leads nowhere
    NotFolder, // a part of the path that should be a folder is a file
    Denied, // this login may not do it
    ReadOnlyDisk,
    NoSpace, // the disk or this login's quota is full
    TooLarge, // the file is larger than the bound given, or than the system allows
    IsFolder, // a folder stands where a file was expected
    NotRegular, // a pipe, a device or a socket stands where a file was expected
    Link, // a symbolic link stands where none is followed, or a chain of links too long
    UntrustedLink, // a link another login made in a folder everyone may write, which is not followed
    NameTooLong,
    Io, // the disk failed to read or write
    TooManyOpen, // this program or the system has too many files open
    Exists, // an exclusive creation found the name taken
    Busy, // another writer holds the lock
    NoLocks, // the file system does not lock files
    OwnerNotKept, // a new copy may not be given the old file's owner
    GroupNotKept, // ... its group
    AccessListNotKept, // ... its access list
    ModeNotKept, // ... its permissions
    Other, // code() tells
};

// What a call was doing when it failed: one fault reads differently when a
// file was being read, a folder listed or a file written.
enum class Operation {
    Write, // writing, replacing or removing a file (what a status says unless told otherwise)
    Read,
    List, // reading a folder's names, or entering it
    Create, // making a file or a folder
    Lock,
};

class Status
{
public:
    Status() = default;
    explicit Status(Fault fault, int code = 0, Operation operation = Operation::Write)
        : m_fault(fault)
        , m_code(code)
        , m_operation(operation)
    {
    }

    bool ok() const { return m_fault == Fault::None; }
    Fault fault() const { return m_fault; }
    // The system's code for the failure (an errno, or a Windows error code), 0 where none applies.
    int code() const { return m_code; }
    Operation operation() const { return m_operation; }
    // The same failure, said of the operation given.
    Status during(Operation operation) const
    {
        Status s = *this;
        s.m_operation = operation;
        return s;
    }

    // The one way a failure becomes words: the cause in Russian, worded for the
    // operation, for a message that names the file and says what to do ("нет
    // прав на запись в эту папку или в этот файл", "нет прав на чтение этого
    // файла"). A fault no kind names gives the system's own words and code.
    QString text() const;

private:
    Fault m_fault = Fault::None;
    int m_code = 0;
    Operation m_operation = Operation::Write;
};

// The system's own words for a code that Status names no kind for (its
// implementation stands with the file layer's): for Status::text() alone.
QString systemText(int code);

// A value, or the status that kept it from being made.
template <typename T> struct Result {
    Status status;
    T value {};

    Result() = default;
    Result(T v)
        : value(std::move(v))
    {
    }
    Result(Status s)
        : status(s)
    {
    }
    bool ok() const { return status.ok(); }
};

} // namespace Os
