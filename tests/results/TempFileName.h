#pragma once

#include <QRandomGenerator>
#include <QString>

// A fresh name of the kind a store gives the temporary copy of a results
// file: "<file>.<12 random small letters and digits>.tmp", for planting a
// stale one or a link under such a name.
inline QString tempFileName(const QString &fileName)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString tag;
    for (int i = 0; i < 12; ++i)
        tag += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return fileName + QLatin1Char('.') + tag + QStringLiteral(".tmp");
}
