#pragma once

// Results files of random answers for the benchmarks: a pupil's record as the
// questionnaire writes it, a results file of them, a school of 30 classes of
// 30 pupils with their class lists.
#include "codec/Cp1251.h"
#include "report/Sociometry.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>

namespace
{

QByteArray cp(const QString &text)
{
    QStringEncoder e("windows-1251");
    return e.encode(text);
}

QByteArray pad(const QByteArray &text, int width = 12)
{
    return text.leftJustified(width, ' ');
}

QByteArray seconds(int s)
{
    if (s >= 1000)
        return {};
    return s < 0 ? QByteArray::number(s) + QByteArray(11, ' ') : pad(QByteArray::number(s));
}

// A record with random answers; picks from the class list when there is one.
QByteArray randomRecord(
    QRandomGenerator &rng, const QByteArray &surname, int classNumber, const QList<QByteArray> &list)
{
    static const char *const homework[] = { "0 ", "10", "20", "30", "40", "60", "90" };
    static const char *const distraction[] = { "0 ", "5 ", "10", "20", "30", "40" };
    QByteArray r = pad(surname) + pad(rng.bounded(2) ? "1" : "0");
    const bool physics = classNumber >= 7, chemistry = classNumber >= 8;
    auto studied = [&](int i) { return !((i == 1 && !physics) || (i == 2 && !chemistry)); };
    for (int i = 0; i < 10; ++i) {
        if (!studied(i))
            r += pad("0");
        else if (rng.bounded(20) == 0)
            r += cp(QStringLiteral("нет")) + QByteArray(11, ' ');
        else
            r += pad(QByteArray::number(2 + rng.bounded(4)));
    }
    for (int i = 0; i < 10; ++i)
        r += pad(studied(i) ? homework[rng.bounded(7)] : "0 ");
    for (int i = 0; i < 10; ++i)
        r += pad(studied(i) ? distraction[rng.bounded(6)] : "0 ");
    for (int i = 0; i < 10; ++i)
        r += pad(QByteArray::number(studied(i) ? rng.bounded(10) : 0));
    for (int t = 0; t < 6; ++t)
        r += pad(QByteArray::number(1 + (t * 3 + rng.bounded(3)) % 10));
    for (int e = 0; e < 5; ++e)
        r += pad(QByteArray::number(rng.bounded(10)));
    for (int p = 0; p < 12; ++p)
        r += list.isEmpty() || rng.bounded(6) == 0 ? QByteArray(12, ' ') : list[rng.bounded(list.size())];
    const int gradeSeconds = 30 + rng.bounded(300);
    const int totalSeconds = gradeSeconds + 60 + rng.bounded(1200);
    return r + seconds(gradeSeconds) + seconds(totalSeconds);
}

bool writeFile(const QString &path, const QList<QByteArray> &records)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes = QByteArray::number(records.size()) + "\r\n";
    for (const QByteArray &r : records)
        bytes += r + "\r\n";
    return f.write(bytes) == bytes.size();
}

// Many results files of perFile records each, no lists; returns the file that could not be written, or empty.
QString writeManyFiles(const QString &folder, int files, int perFile, QRandomGenerator &rng)
{
    for (int f = 0; f < files; ++f) {
        const int classNumber = 5 + f % 7, stream = 1 + (f / 7) % 7;
        QList<QByteArray> records;
        for (int r = 0; r < perFile; ++r)
            records << randomRecord(rng, cp(QStringLiteral("Ученик%1").arg(r)), classNumber, {});
        const QString name
            = QStringLiteral("%1/k%2_%3%4").arg(folder).arg(f, 4, 10, QLatin1Char('0')).arg(classNumber).arg(stream)
            + QStringLiteral("0.14c");
        if (!writeFile(name, records))
            return name;
    }
    return {};
}

// 30 classes of 30 pupils, each with its list beside its results file; false when one cannot be written.
bool writeSchool30(const QString &school30, QRandomGenerator &rng)
{
    for (int c = 0; c < 30; ++c) {
        const int classNumber = 5 + c % 7, stream = 1 + c / 7;
        QList<QByteArray> list;
        for (int p = 0; p < 30; ++p)
            list << pad(cp(QStringLiteral("Фамилия%1-%2").arg(c).arg(p)));
        QList<QByteArray> records;
        for (int p = 0; p < 30; ++p)
            records << randomRecord(rng, list[p], classNumber, list);
        if (!writeFile(QStringLiteral("%1/%2%3").arg(school30).arg(classNumber).arg(stream) + QStringLiteral("0.14c"),
                records))
            return false;
        // The list beside the results, as a school exports it: UTF-8 text, one name a line.
        QString listName = Cp1251::toUnicode(Report::classListFile({ classNumber, stream }));
        listName.replace(QStringLiteral(".xls"), QStringLiteral(".csv"));
        QFile listFile(QDir(school30).filePath(listName));
        QByteArray listText;
        for (int p = 0; p < 30; ++p)
            listText += QStringLiteral("Фамилия%1-%2\r\n").arg(c).arg(p).toUtf8();
        if (!listFile.open(QIODevice::WriteOnly) || listFile.write(listText) != listText.size())
            return false;
    }
    return true;
}

} // namespace
