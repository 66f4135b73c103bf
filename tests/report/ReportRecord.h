#pragma once

#include "Text1251.h"

#include <QStringList>

// Result records for the report tests, put together field by field as the
// questionnaire lays them out.

inline QByteArray pad(const QByteArray &text, int width = 12)
{
    return text.leftJustified(width, ' ');
}

// A record with the given grades ("нет" in UTF-8) and seconds part; the other
// fields hold fixed values, listed in the comments.
inline QByteArray recordWith(const QStringList &grades, const QByteArray &secondsPart,
    const QByteArray &surname = cp("Иванов"), const QByteArray &sex = "1")
{
    QByteArray r = pad(surname) + pad(sex);
    for (const QString &g : grades)
        r += cp(g) + QByteArray(11, ' ');
    // homework 0, 10, 20, 30, 40, 60, 90, 0, 10, 20
    for (const char *h : { "0 ", "10", "20", "30", "40", "60", "90", "0 ", "10", "20" })
        r += pad(h);
    // distraction 0, 5, 10, 20, 30, 40, 0, 5, 10, 20
    for (const char *d : { "0 ", "5 ", "10", "20", "30", "40", "0 ", "5 ", "10", "20" })
        r += pad(d);
    // interest 9, 8, ..., 0
    for (int i = 9; i >= 0; --i)
        r += pad(QByteArray::number(i));
    // favourite 1, 10, 7; demanding 2, 8, 6
    for (const char *t : { "1", "10", "7", "2", "8", "6" })
        r += pad(t);
    // extra disciplines 3, 0, 9, 1, 5
    for (const char *e : { "3", "0", "9", "1", "5" })
        r += pad(e);
    // classmates: "Петрова" and "Ким Ир Сен" for the desk mate, the rest blank
    r += pad(cp("Петрова")) + pad(cp("Ким Ир Сен")) + QByteArray(120, ' ');
    return r + secondsPart;
}

inline QStringList tenOf(const char *grade)
{
    QStringList g;
    for (int i = 0; i < 10; ++i)
        g << QString::fromUtf8(grade);
    return g;
}

inline QByteArray usualRecord()
{
    return recordWith(tenOf("4"), pad("95") + pad("610"));
}

// A record of the given pupil with the given picks (12 names, four questions of three).
inline QByteArray pupilRecord(const char *surname, bool male, const QStringList &picks)
{
    QByteArray r = usualRecord();
    r.replace(0, 24, pad(cp(QString::fromUtf8(surname)).left(12)) + pad(male ? "1" : "0"));
    const int first = 24 + 10 * 12 + 3 * 10 * 12 + 6 * 12 + 5 * 12;
    for (int k = 0; k < 12; ++k)
        r.replace(first + 12 * k, 12, pad(cp(picks.value(k)).left(12)));
    return r;
}
