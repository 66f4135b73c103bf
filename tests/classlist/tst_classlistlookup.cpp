/*
 * Checks ClassListLookup::find, which takes a folder and the list's file name as Windows-1251
 * bytes and returns the full path of the chosen file or an empty string. Each data row creates
 * empty files in a temporary folder, or a folder when the name ends in '/'. The rows show that
 * letter case in the name and the extension is ignored, including ё against Ё. They also show that
 * xls comes before xlsx, xlsx before ods and ods before csv, and that another class, an extra
 * suffix, another extension or a folder never matches. On other systems than Windows, a second
 * test checks filesOf with links and with a name stored as raw Windows-1251 bytes.
 */
#include "classlist/ClassListLookup.h"
#include "codec/Cp1251.h"
#include "os/FileSystem.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestClassListLookup : public QObject
{
    Q_OBJECT
private slots:
    void findsFile_data();
    void findsFile();
#ifndef Q_OS_WIN
    void linksAndNamesThatAreNoText();
#endif
};

void TestClassListLookup::findsFile_data()
{
    QTest::addColumn<QStringList>("files"); // in the folder
    QTest::addColumn<QString>("wanted"); // the list's name as the program forms it
    QTest::addColumn<QString>("found"); // empty: none

    QTest::newRow("exact name") << QStringList { "9Б.xls" } << "9Б.xls"
                                << "9Б.xls";
    QTest::newRow("lower-case letter") << QStringList { "9б.xls" } << "9Б.xls"
                                       << "9б.xls";
    QTest::newRow("upper-case extension") << QStringList { "9Б.XLS" } << "9Б.xls"
                                          << "9Б.XLS";
    QTest::newRow("letter ё against Ё") << QStringList { "5ё.xls" } << "5Ё.xls"
                                        << "5ё.xls";
    QTest::newRow("xlsx when no xls") << QStringList { "9Б.xlsx", "9Б.ods" } << "9Б.xls"
                                      << "9Б.xlsx";
    QTest::newRow("ods when no xls or xlsx") << QStringList { "9б.ODS", "9Б.csv" } << "9Б.xls"
                                             << "9б.ODS";
    QTest::newRow("csv last") << QStringList { "9б.csv", "9В.xls" } << "9Б.xls"
                              << "9б.csv";
    QTest::newRow("xls before xlsx, any case") << QStringList { "9Б.xlsx", "9б.XLS" } << "9Б.xls"
                                               << "9б.XLS";
#ifndef Q_OS_WIN // Windows' file systems keep one of the three spellings
    // Whether by code point or by byte, 9Б.Xls comes first of the three names, since Б sorts
    // before б and X before x.
    QTest::newRow("two spellings: first by name") << QStringList { "9б.xls", "9Б.xls", "9Б.Xls" } << "9Б.xls"
                                                  << "9Б.Xls";
#endif
    // The whole name must match, so 19Б.xls, 9Б.xls.bak and 9Б.txt are passed over just as 9В.xls
    // is.
    QTest::newRow("another class is not it") << QStringList { "9В.xls", "19Б.xls", "9Б.xls.bak", "9Б.txt" } << "9Б.xls"
                                             << "";
    // 1а.ods, the first-grade class, must not be taken for 11А.
    QTest::newRow("two-digit class") << QStringList { "11а.ods", "1а.ods" } << "11А.xls"
                                     << "11а.ods";
    QTest::newRow("a folder of that name is not a file") << QStringList { "9Б.xls/" } << "9Б.xls"
                                                         << "";
    QTest::newRow("empty folder") << QStringList {} << "9Б.xls"
                                  << "";
}

void TestClassListLookup::findsFile()
{
    QFETCH(QStringList, files);
    QFETCH(QString, wanted);
    QFETCH(QString, found);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString &f : files) {
        // A trailing slash marks an entry to be made as a folder, with the slash removed from its
        // name.
        if (f.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir(dir.path()).mkdir(f.chopped(1)));
            continue;
        }
        QFile file(dir.filePath(f));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The name comes in Windows-1251, as the program keeps it.
    QString path = ClassListLookup::find(dir.path(), Cp1251::fromUnicode(wanted));
    // An empty expected name stands for no match, which find reports as a null string.
    QCOMPARE(path, found.isEmpty() ? QString() : dir.filePath(found));
}

#ifndef Q_OS_WIN
// A link counts as what it leads to; a name that is no UTF-8 (a folder copied
// from Windows) is kept among the names as the system spells it.
void TestClassListLookup::linksAndNamesThatAreNoText()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("папка")));
    QFile list(dir.filePath(QStringLiteral("список")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.close();
    // The link 9Б.ods leads to a folder, so it is not a file and is left out of filesOf.
    QVERIFY(QFile::link(QStringLiteral("папка"), dir.filePath(QStringLiteral("9Б.ods"))));
    QVERIFY(QFile::link(QStringLiteral("список"), dir.filePath(QStringLiteral("9Б.csv"))));
    const QByteArray windowsName = Cp1251::fromUnicode(QStringLiteral("9Б.xls"));
    // The name is written as raw Windows-1251 bytes rather than through QString, so it is not
    // valid UTF-8 on disk. The file is created exclusively, refusing links, with mode 0644.
    Os::Result<Os::File> made = Os::openFile(Os::joined(Os::nativePath(dir.path()), windowsName),
        { Os::Access::Write, Os::Create::Exclusive, Os::Links::Refuse, 0644 });
    QVERIFY(made.ok());
    const QList<Os::NativePath> expected { QStringLiteral("9Б.csv").toUtf8(), windowsName,
        QStringLiteral("список").toUtf8() };
    // The list holds the link to список under its own name and the raw-bytes name, and leaves out
    // the folder папка and the link to it.
    QCOMPARE(ClassListLookup::filesOf(dir.path()), expected);
    // find passes over the file named with the raw bytes, even though xls ranks first elsewhere.
    // It takes the link 9Б.csv and returns the link's path, not the path of список.
    QCOMPARE(ClassListLookup::find(dir.path(), windowsName), dir.filePath(QStringLiteral("9Б.csv")));
}
#endif

QTEST_GUILESS_MAIN(TestClassListLookup)
#include "tst_classlistlookup.moc"
