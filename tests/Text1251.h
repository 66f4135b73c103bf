#pragma once

#include "flow/Cp1251.h"

// Windows-1251 bytes of a text written in the test's UTF-8 source.
inline QByteArray cp(const char *utf8)
{
    return Cp1251::fromUnicode(QString::fromUtf8(utf8));
}

inline QByteArray cp(const QString &text)
{
    return Cp1251::fromUnicode(text);
}
