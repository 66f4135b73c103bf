#pragma once

#include "pages/PageBase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// A page with nothing on it, standing in for a page a test does not need; it
// counts its activations.
class StandIn : public PageBase
{
public:
    StandIn(Session &s, PageId id)
        : PageBase(s, id, QStringLiteral("stand-in"), QSize(200, 100), Frame::Dialog)
    {
    }
    int activations = 0;

protected:
    void pageActivated() override { ++activations; }
};

inline void writeFile(const QString &name, const QByteArray &content)
{
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Makes the folder the working directory and empties it, so that each case
// starts without the files an earlier one left.
inline void enterEmptyFolder(const QTemporaryDir &dir)
{
    QDir::setCurrent(dir.path());
    for (const QString &name : QDir().entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        QFileInfo(name).isDir() ? QDir(name).removeRecursively() : QFile::remove(name);
}
