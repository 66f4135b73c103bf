#pragma once

#include "classlist/ClassListReader.h"

// What any read must give, whatever the bytes: a list of names or one message
// that names the file, never both. The fuzzer aborts on a fault; the tests
// replay its findings with the same checks.
inline const char *readerFault(const ClassListReader::Result &r, const QString &fileName)
{
    if (r.ok == !r.error.isEmpty())
        return "a result must have either a list or a message";
    if (!r.ok)
        return !r.list.names.isEmpty() ? "a failed read has names"
            : !r.error.contains(QStringLiteral("«") + fileName + QStringLiteral("»"))
            ? "the message does not name the file"
            : nullptr;
    if (r.list.names.isEmpty())
        return "a list without rows";
    if (r.list.names.size() > 0xFFFF)
        return "more rows than a list can have";
    for (const auto &name : r.list.names) {
        if (!name)
            continue;
        if (name->isEmpty())
            return "an empty name that is not nullopt";
        for (char c : *name)
            if (uchar(c) < 0x20)
                return "a control character in a name";
    }
    return nullptr;
}
