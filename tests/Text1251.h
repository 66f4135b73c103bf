#pragma once

#include "flow/Cp1251.h"

#include <initializer_list>

// Windows-1251 bytes of a text written in the test's UTF-8 source.
inline QByteArray cp(const char *utf8)
{
    return Cp1251::fromUnicode(QString::fromUtf8(utf8));
}

inline QByteArray cp(const QString &text)
{
    return Cp1251::fromUnicode(text);
}

// Each text followed by `padding` spaces, as the record's fields stand.
inline QByteArray fields(std::initializer_list<const char *> texts, int padding)
{
    QByteArray out;
    for (const char *t : texts)
        out += cp(t) + QByteArray(padding, ' ');
    return out;
}
