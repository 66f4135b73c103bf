#include "os/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace Os;

class TestFileSystem : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readRegularFile_data();
    void readRegularFile();
    void linksAreRefusedOrFollowedAsAsked();
    void exclusiveCreationNeverFollowsALink();
    void twoOpensOfOneFileExcludeEachOther();
    void linkChains_data();
    void linkChains();
    void folderWalkSeesLinksAsLinks();
    void appendWritesEveryPieceInOrder();
    void everyFaultHasWords();

private:
    NativePath at(const QString &name) const { return nativePath(m_dir->filePath(name)); }
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(m_dir->filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    void link(const QString &target, const QString &name) const
    {
        QCOMPARE(::symlink(QFile::encodeName(target).constData(), at(name).constData()), 0);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFileSystem::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    write(QStringLiteral("ten"), "0123456789");
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    QCOMPARE(::mkfifo(at(QStringLiteral("pipe")).constData(), 0600), 0);
    link(QStringLiteral("ten"), QStringLiteral("to-ten"));
    link(QStringLiteral("nowhere"), QStringLiteral("dangling"));
}

void TestFileSystem::readRegularFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("whole") << "ten" << qint64(10) << Fault::None << QByteArray("0123456789");
    QTest::newRow("over the bound keeps the head") << "ten" << qint64(4) << Fault::TooLarge << QByteArray("0123");
    QTest::newRow("through a link") << "to-ten" << qint64(100) << Fault::None << QByteArray("0123456789");
    QTest::newRow("dangling link") << "dangling" << qint64(100) << Fault::Missing << QByteArray();
    QTest::newRow("missing") << "none" << qint64(100) << Fault::Missing << QByteArray();
    QTest::newRow("folder") << "folder" << qint64(100) << Fault::IsFolder << QByteArray();
    // A pipe with no writer would hold a blocking read for ever.
    QTest::newRow("pipe") << "pipe" << qint64(100) << Fault::NotRegular << QByteArray();
}

void TestFileSystem::readRegularFile()
{
    QFETCH(QString, name);
    QFETCH(qint64, limit);
    QFETCH(Fault, fault);
    QFETCH(QByteArray, bytes);
    QByteArray got = "stale";
    QCOMPARE(Os::readRegularFile(at(name), limit, got).fault(), fault);
    QCOMPARE(got, bytes);
}

void TestFileSystem::linksAreRefusedOrFollowedAsAsked()
{
    QCOMPARE(openFile(at(QStringLiteral("to-ten")), {}).status.fault(), Fault::Link);
    Result<File> followed = openFile(at(QStringLiteral("to-ten")), { Access::Read, Create::Never, Links::Follow });
    QVERIFY(followed.ok());
    QByteArray bytes;
    QCOMPARE(followed.value.readAll(9, bytes).fault(), Fault::TooLarge);
    QVERIFY(bytes.isEmpty());
    QCOMPARE(linkInfo(at(QStringLiteral("to-ten"))).value.kind, Kind::Link);
    QCOMPARE(info(at(QStringLiteral("to-ten"))).value.size, qint64(10));
    QCOMPARE(info(at(QStringLiteral("none"))).value.kind, Kind::Missing);
}

void TestFileSystem::exclusiveCreationNeverFollowsALink()
{
    const Result<File> made = openFile(at(QStringLiteral("dangling")), { Access::Write, Create::Exclusive });
    QCOMPARE(made.status.fault(), Fault::Exists);
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("nowhere"))));
}

void TestFileSystem::twoOpensOfOneFileExcludeEachOther()
{
    Result<File> first = openFile(at(QStringLiteral("ten")), { Access::ReadWrite });
    Result<File> second = openFile(at(QStringLiteral("ten")), { Access::ReadWrite });
    QVERIFY(first.ok() && second.ok());
    QVERIFY(first.value.lock(0).ok());
    QCOMPARE(second.value.lock(0).fault(), Fault::Busy);
    QVERIFY(first.value.close().ok());
    QVERIFY(second.value.lock(0).ok());
}

void TestFileSystem::linkChains_data()
{
    QTest::addColumn<QStringList>("links"); // pairs: target, name
    QTest::addColumn<QString>("start");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("end");
    QTest::newRow("no link") << QStringList() << "ten" << Fault::None << "ten";
    QTest::newRow("relative chain") << QStringList { "to-ten", "a", "a", "b" } << "b" << Fault::None << "ten";
    QTest::newRow("into a folder") << QStringList { "folder/x", "c" } << "c" << Fault::None << "folder/x";
    QTest::newRow("circle") << QStringList { "d", "e", "e", "d" } << "d" << Fault::Link << "";
}

void TestFileSystem::linkChains()
{
    QFETCH(QStringList, links);
    QFETCH(QString, start);
    QFETCH(Fault, fault);
    QFETCH(QString, end);
    for (qsizetype i = 0; i + 1 < links.size(); i += 2)
        link(links[i], links[i + 1]);
    const Result<LinkEnd> got = endOfLinks(at(start));
    QCOMPARE(got.status.fault(), fault);
    if (got.ok())
        QCOMPARE(got.value.path, at(end));
}

void TestFileSystem::folderWalkSeesLinksAsLinks()
{
    link(QStringLiteral("folder"), QStringLiteral("to-folder"));
    const Result<Folder> top = Folder::open(nativePath(m_dir->path()));
    QVERIFY(top.ok());
    const Result<QList<Folder::Entry>> entries = top.value.entries();
    QVERIFY(entries.ok());
    QMap<QByteArray, Kind> kinds;
    for (const Folder::Entry &e : entries.value)
        kinds.insert(e.name, e.kind);
    const QMap<QByteArray, Kind> expected { { "ten", Kind::Regular }, { "folder", Kind::Folder },
        { "pipe", Kind::Special }, { "to-ten", Kind::Link }, { "dangling", Kind::Link }, { "to-folder", Kind::Link } };
    QCOMPARE(kinds, expected);
    QVERIFY(top.value.openFolder("folder").ok());
    QVERIFY(!top.value.openFolder("to-folder").ok());
}

void TestFileSystem::appendWritesEveryPieceInOrder()
{
    Result<File> out = openFile(at(QStringLiteral("new")), { Access::Write, Create::Exclusive });
    QVERIFY(out.ok());
    const QByteArray big(300000, 'x');
    QVERIFY(out.value.append({ "1\r\n", QByteArrayView(), big, "\r\n" }).ok());
    QVERIFY(out.value.flush().ok());
    QVERIFY(out.value.close().ok());
    QByteArray bytes;
    QVERIFY(Os::readRegularFile(at(QStringLiteral("new")), 1 << 20, bytes).ok());
    QCOMPARE(bytes, "1\r\n" + big + "\r\n");
}

void TestFileSystem::everyFaultHasWords()
{
    QStringList seen;
    for (int f = int(Fault::Missing); f < int(Fault::Other); ++f) {
        const QString text = Status(Fault(f)).text();
        QVERIFY2(!text.isEmpty() && !text.startsWith(QStringLiteral("системная")), qPrintable(QString::number(f)));
        QVERIFY2(!seen.contains(text), qPrintable(text));
        seen << text;
    }
    QVERIFY(Status(Fault::Other, ENOSPC).text().contains(QString::number(ENOSPC)));
}

QTEST_GUILESS_MAIN(TestFileSystem)
#include "tst_filesystem.moc"
