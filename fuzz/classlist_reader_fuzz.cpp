// libFuzzer target: any bytes given as a class list workbook must give either
// a list or one error text, never a crash, a hang or a read out of bounds.
#include "classlist/ClassListReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    ClassListReader::Result r = ClassListReader::readData(bytes, QStringLiteral("9Б.xls"));
    if (r.ok == !r.error.isEmpty() || (!r.ok && !r.list.names.isEmpty()) || (r.ok && r.list.names.isEmpty()))
        std::abort();
    for (const auto &name : r.list.names)
        if (name && (name->isEmpty() || name->contains('\n') || name->contains('\r')))
            std::abort();
    return 0;
}
