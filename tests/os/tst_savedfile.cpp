// A file written whole or not at all: the target is the new file after a
// commit and the old one otherwise, a link at its name is replaced, never
// followed, and no temporary copy is left either way.
#include "os/SavedFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace
{

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

} // namespace

class TestSavedFile : public QObject
{
    Q_OBJECT

private slots:
    void endings_data();
    void endings();
    void temporaryFileInTheFolderGiven();
    void folderMissing();
};

void TestSavedFile::endings_data()
{
    QTest::addColumn<QString>("ending"); // commit, abandon, close or destroyed
    QTest::addColumn<bool>("link"); // a link to another file planted at the target's name

    QTest::newRow("committed") << "commit" << false;
    QTest::newRow("abandoned") << "abandon" << false;
    QTest::newRow("closed") << "close" << false;
    QTest::newRow("destroyed") << "destroyed" << false;
#ifndef Q_OS_WIN
    QTest::newRow("committed over a link") << "commit" << true;
    QTest::newRow("abandoned beside a link") << "abandon" << true;
#endif
}

void TestSavedFile::endings()
{
    QFETCH(QString, ending);
    QFETCH(bool, link);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("отчёт.csv"));
    const QString victim = dir.filePath(QStringLiteral("чужой"));
    QFile old(link ? victim : target);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    if (link)
        QVERIFY(QFile::link(victim, target));
    {
        Os::SavedFile file(Os::nativePath(target));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("new "), 4);
        QCOMPARE(file.write("bytes"), 5);
        QCOMPARE(readAll(target), QByteArray("old"));
        if (ending == QLatin1String("commit"))
            QVERIFY(file.commit().ok());
        else if (ending == QLatin1String("abandon"))
            file.abandon();
        else if (ending == QLatin1String("close"))
            file.close();
        QVERIFY(ending == QLatin1String("destroyed") || !file.isOpen());
    }
    const bool committed = ending == QLatin1String("commit");
    QCOMPARE(readAll(target), committed ? QByteArray("new bytes") : QByteArray("old"));
    QCOMPARE(QFileInfo(target).isSymLink(), link && !committed);
    if (link)
        QCOMPARE(readAll(victim), QByteArray("old"));
    QStringList expected { QStringLiteral("отчёт.csv") };
    if (link)
        expected << QStringLiteral("чужой");
    QCOMPARE(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
        expected);
}

void TestSavedFile::temporaryFileInTheFolderGiven()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("private")));
    const QString target = dir.filePath(QStringLiteral("index.html"));
    Os::SavedFile file(Os::nativePath(target), Os::nativePath(dir.filePath(QStringLiteral("private"))));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QString temporary = Os::displayPath(file.temporaryPath());
    QVERIFY2(QRegularExpression(QStringLiteral("[/\\\\]private[/\\\\]index\\.html\\.[a-z0-9]{12}\\.tmp$"))
                 .match(temporary)
                 .hasMatch(),
        qPrintable(temporary));
    QVERIFY(QFileInfo(temporary).isFile());
    QCOMPARE(file.write("<html>"), 6);
    QVERIFY(file.commit().ok());
    QCOMPARE(readAll(target), QByteArray("<html>"));
    QVERIFY(!QFileInfo::exists(temporary));
    QVERIFY(file.temporaryPath().isEmpty());
}

void TestSavedFile::folderMissing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Os::SavedFile file(Os::nativePath(dir.filePath(QStringLiteral("нет/results.csv"))));
    QVERIFY(!file.open(QIODevice::WriteOnly));
    QCOMPARE(file.status().fault(), Os::Fault::Missing);
    QCOMPARE(file.errorString(), file.status().text());
    QCOMPARE(file.write("x"), qint64(-1));
    QVERIFY(!file.commit().ok());
}

QTEST_GUILESS_MAIN(TestSavedFile)
#include "tst_savedfile.moc"
