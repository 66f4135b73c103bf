// What the command line asks for, entering the working folder, and the
// program's answers to --version, --help and a wrong option.
#include "app/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

// Checks CommandLine::parse against a table of arguments and environment values, enterFolder
// against real folders, and the built program's own answers when it runs as a separate process.
class TestCommandLine : public QObject
{
    Q_OBJECT

    static CommandLine parse(const QStringList &arguments) { return CommandLine::parse(arguments); }

private slots:
    // QtTest runs init and cleanup around every data row, so a scale that one row puts into the
    // environment never reaches the next row.
    void init() { qunsetenv("ANKETA_SCALE"); }
    void cleanup() { qunsetenv("ANKETA_SCALE"); }

    void arguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environmentScale");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<double>("scale"); // 0: none
        using A = CommandLine::Action;
        QTest::newRow("nothing") << QStringList() << QString() << int(A::Run) << QString() << 0.0;
        QTest::newRow("a folder") << QStringList { QStringLiteral("/srv/анкета") } << QString() << int(A::Run)
                                  << QStringLiteral("/srv/анкета") << 0.0;
        // The expected folder shows that the toolkit's options and their separate values
        // (offscreen, :1) are skipped, which leaves /srv/a as the only folder rather than failing
        // as two folders.
        QTest::newRow("toolkit options are left to the toolkit")
            << QStringList { "-platform", "offscreen", "-style=fusion", "--display", ":1", "/srv/a", "-reverse" }
            << QString() << int(A::Run) << QStringLiteral("/srv/a") << 0.0;
        QTest::newRow("forced scale") << QStringList { "--scale=0.8", "/srv/a" } << QString() << int(A::Run)
                                      << QStringLiteral("/srv/a") << 0.8;
        // The comma in "1,5" is still read as 1.5.
        QTest::newRow("forced scale, separate value")
            << QStringList { "--scale", "1,5" } << QString() << int(A::Run) << QString() << 1.5;
        QTest::newRow("scale from the environment") << QStringList() << "0.7" << int(A::Run) << QString() << 0.7;
        // With both given, 0.9 from the option beats 0.7 from the environment.
        QTest::newRow("option wins over environment")
            << QStringList { "--scale=0.9" } << "0.7" << int(A::Run) << QString() << 0.9;
        // Help still wins when a folder comes first; the folder is not checked, because Print rows
        // return at the Run check.
        QTest::newRow("help") << QStringList { "/srv/a", "--help" } << QString() << int(A::Print) << QString() << 0.0;
        QTest::newRow("-h") << QStringList { "-h" } << QString() << int(A::Print) << QString() << 0.0;
        QTest::newRow("version") << QStringList { "--version" } << QString() << int(A::Print) << QString() << 0.0;
        QTest::newRow("bad scale") << QStringList { "--scale=big" } << QString() << int(A::Fail) << QString() << 0.0;
        QTest::newRow("scale without value")
            << QStringList { "--scale" } << QString() << int(A::Fail) << QString() << 0.0;
        // The environment value is checked as strictly as the option: 10 is a number, yet the
        // result is Fail.
        QTest::newRow("bad scale in the environment") << QStringList() << "10" << int(A::Fail) << QString() << 0.0;
        QTest::newRow("unknown option") << QStringList { "--folder=/srv" } << QString() << int(A::Fail) << QString()
                                        << 0.0;
        QTest::newRow("two folders") << QStringList { "/srv/a", "/srv/b" } << QString() << int(A::Fail) << QString()
                                     << 0.0;
        // An empty string is refused as a folder; it does not mean that no folder was given.
        QTest::newRow("empty folder") << QStringList { "" } << QString() << int(A::Fail) << QString() << 0.0;
    }
    void arguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environmentScale);
        QFETCH(int, action);
        QFETCH(QString, folder);
        QFETCH(double, scale);
        // A null QString leaves ANKETA_SCALE unset, while rows that give a text set it before
        // parsing.
        if (!environmentScale.isNull())
            qputenv("ANKETA_SCALE", environmentScale.toUtf8());
        const CommandLine line = parse(arguments);
        QCOMPARE(int(line.action), action);
        // Every failure text must send the user to "anketa --help".
        if (line.action == CommandLine::Action::Fail)
            QVERIFY2(line.text.contains(QStringLiteral("anketa --help")), qPrintable(line.text));
        if (line.action != CommandLine::Action::Run)
            return;
        QCOMPARE(line.folder, folder);
        // value_or(0) turns an absent scale into 0, so the table's 0.0 means that parse set no
        // scale.
        QCOMPARE(line.scale.value_or(0), scale);
    }

    void enteringFolders()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString start = QDir::currentPath();
        const QString inner = dir.filePath(QStringLiteral("класс 9Б"));
        QVERIFY(QDir().mkpath(inner));
        QFile file(dir.filePath(QStringLiteral("Save.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        // A failed enterFolder returns a message naming the path and saying why, here "не найдена"
        // for a missing path and "не папка" for a file.
        QString missing = enterFolder(dir.filePath(QStringLiteral("нет такой")));
        QVERIFY2(missing.contains(QStringLiteral("не найдена")) && missing.contains(QStringLiteral("нет такой")),
            qPrintable(missing));
        QString notFolder = enterFolder(file.fileName());
        QVERIFY2(notFolder.contains(QStringLiteral("не папка")) && notFolder.contains(QStringLiteral("Save.txt")),
            qPrintable(notFolder));
        // Neither failure changes the current directory.
        QCOMPARE(QDir::currentPath(), start);

        // An empty folder is no error: the message is empty and the directory stays as it was.
        QCOMPARE(enterFolder(QString()), QString());
        QCOMPARE(QDir::currentPath(), start);
        QCOMPARE(enterFolder(inner), QString());
        // Both sides are canonical paths, so a link inside the temporary path cannot make the same
        // folder compare unequal.
        QCOMPARE(QDir::currentPath(), QDir(inner).canonicalPath());
        QDir::setCurrent(start);
    }

    // The program answers these without a screen and without writing anything.
    void programAnswers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // ANKETA_VERSION joins the literal at compile time, so the first output line must be
        // exactly "anketa", a space, the version and a newline.
        QTest::newRow("version") << QStringList { "--version" } << 0 << QStringLiteral("anketa " ANKETA_VERSION "\n")
                                 << QString();
        QTest::newRow("help") << QStringList { "--help" } << 0 << QStringLiteral("Использование: anketa") << QString();
        QTest::newRow("unknown option") << QStringList { "--fast" } << 2 << QString()
                                        << QStringLiteral("Неизвестный параметр «--fast»");
    }
    void programAnswers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir dir;
        QProcess program;
        // The program runs in a new empty folder so that the listing at the end catches any file
        // it writes.
        program.setWorkingDirectory(dir.path());
        program.start(QStringLiteral(ANKETA_PROGRAM), arguments);
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        const QString stdOut = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString stdErr = QString::fromLocal8Bit(program.readAllStandardError());
        // An empty expectation requires an empty stream; otherwise only the start is compared, so
        // the help text is checked by its first words alone.
        QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.startsWith(out), qPrintable(stdOut));
        QVERIFY2(err.isEmpty() ? stdErr.isEmpty() : stdErr.startsWith(err), qPrintable(stdErr));
        // After answering, the folder must still hold no entry at all.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }
};

// QTEST_GUILESS_MAIN gives these tests a core application with no windowing, which parsing,
// folders and child processes need no more of.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
