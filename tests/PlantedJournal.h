#pragma once

// Journals found beside a results file: forged by a pupil who may not write
// the file, or left by a store of a pupil who may, killed mid-rewrite. Both the
// store's tests and the report's plant them from this one table; planting
// gives files to other logins, so it needs root.
#include "results/ResultsFile.h"
#include "results/ResultsJournal.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <array>
#include <initializer_list>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;
constexpr gid_t SomeGroup = 4242; // no login is in it

// A POSIX access list as the kernel keeps it: version 2, then {tag, permissions, id}.
inline QByteArray accessList(std::initializer_list<std::array<quint32, 3>> entries)
{
    QByteArray blob;
    auto put = [&blob](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            blob += char((value >> (8 * i)) & 0xff);
    };
    put(2, 4);
    for (const auto &e : entries) {
        put(e[0], 2);
        put(e[1], 2);
        put(e[2], 4);
    }
    return blob;
}

enum class Planted {
    LockName, // the lock file, which everyone may write, given the journal's name as a second one
    SetgidFolder, // a stranger's, given the file's group by a folder with the setgid bit
    GroupReader, // of a member of the file's group, which may only read it
    GroupWriter, // of a member of the file's group, which may write it
    AccessListReader, // of a login the file's access list lets read only
    AccessListWriter, // of a login the file's access list lets write
};

struct PlantedJournal {
    const char *name;
    Planted how;
    bool real; // left by a store of a login that may write the file
};

inline constexpr PlantedJournal PlantedJournals[] = {
    { "second name of the lock", Planted::LockName, false },
    { "stranger's in a setgid folder", Planted::SetgidFolder, false },
    { "of a group that may only read", Planted::GroupReader, false },
    { "of a group that may write", Planted::GroupWriter, true },
    { "of a reader under an access list", Planted::AccessListReader, false },
    { "of a writer under an access list, killed mid-store", Planted::AccessListWriter, true },
};

// Gives the results file (which already holds its content) the owner, group,
// mode and access list the case needs, and puts the journal's bytes beside it.
inline void plantJournal(Planted how, const QString &file, const QByteArray &journal)
{
    constexpr quint32 none = 0xffffffff;
    const QByteArray path = QFile::encodeName(file);
    const QByteArray journalPath = QFile::encodeName(ResultsJournal::journalName(file));
    auto write = [](const QByteArray &name, const QByteArray &bytes) {
        QFile f(QFile::decodeName(name));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    };
    if (how == Planted::LockName) {
        const QByteArray lock = QFile::encodeName(ResultsFile::lockFileName(file));
        write(lock, journal);
        QCOMPARE(::chmod(lock.constData(), 0666), 0);
        QCOMPARE(::chmod(path.constData(), 0666), 0);
        QCOMPARE(::link(lock.constData(), journalPath.constData()), 0);
        return;
    }
    const bool byGroup = how == Planted::GroupReader || how == Planted::GroupWriter;
    const gid_t fileGroup = how == Planted::SetgidFolder ? SomeGroup : byGroup ? NoGroup : 0;
    const mode_t mode = how == Planted::GroupReader ? 0644
        : how == Planted::AccessListReader          ? 0640
        : how == Planted::AccessListWriter          ? 0660
                                                    : 0664;
    QCOMPARE(::chown(path.constData(), 0, fileGroup), 0);
    QCOMPARE(::chmod(path.constData(), mode), 0);
    if (how == Planted::AccessListReader || how == Planted::AccessListWriter) {
        // owner rw-, Nobody r-- or rw-, group r--, mask rw-, others ---
        const QByteArray list
            = accessList({ { 0x01, 6, none }, { 0x02, how == Planted::AccessListWriter ? 6u : 4u, Nobody },
                { 0x04, 4, none }, { 0x10, 6, none }, { 0x20, 0, none } });
        QCOMPARE(::setxattr(path.constData(), "system.posix_acl_access", list.constData(), size_t(list.size()), 0), 0);
    }
    if (how == Planted::SetgidFolder)
        QCOMPARE(::chmod(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), 02777), 0);
    write(journalPath, journal);
    QCOMPARE(::chown(journalPath.constData(), Nobody, how == Planted::SetgidFolder ? SomeGroup : NoGroup), 0);
}
