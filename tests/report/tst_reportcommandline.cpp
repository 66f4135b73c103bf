// The report program's command line, argument by argument: what it asks for,
// and the Russian message of what is wrong with it.
#include "report/ReportCommandLine.h"

#include <QTest>

namespace
{

// A command line as one line of text, to compare with a row of the table.
QString described(const Report::ReportCommandLine &line)
{
    using Action = Report::ReportCommandLine::Action;
    // Help is checked before Fail, and Fail shows only the message and whether usage follows, so
    // rows expecting help or an error never list folders or options.
    if (line.action == Action::Help)
        return QStringLiteral("help");
    if (line.action == Action::Fail)
        return line.error + (line.withUsage ? QStringLiteral(" +usage") : QString());
    // Folders and the output folder always appear; repeated folders are joined with '|' in the
    // order given, so two "--lists ." show as ".|.".
    QStringList parts { QStringLiteral("folders ") + line.folders.join(QLatin1Char('|')),
        QStringLiteral("out ") + line.out };
    // Optional parts follow a fixed order (lists, earlier, classes, then the three flags),
    // whatever their order on the command line, and the expected strings in parse_data must use
    // that order.
    if (!line.lists.isEmpty())
        parts << QStringLiteral("lists ") + line.lists.join(QLatin1Char('|'));
    if (!line.earlier.isEmpty())
        parts << QStringLiteral("earlier ") + line.earlier.join(QLatin1Char('|'));
    if (!line.classes.isEmpty())
        parts << QStringLiteral("classes ") + line.classes.join(QLatin1Char('|'));
    if (line.noNames)
        parts << QStringLiteral("no-names");
    if (line.withHasty)
        parts << QStringLiteral("with-hasty");
    if (line.noTeacherNames)
        parts << QStringLiteral("no-teacher-names");
    return parts.join(QStringLiteral("; "));
}

} // namespace

class TestReportCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void usageNamesEveryOption();
};

void TestReportCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");

    // Without -o the output folder is "отчёт".
    QTest::newRow("a folder") << QStringList { "школа" } << "folders школа; out отчёт";
    // Folders and options mix freely: "a" and "b" both become folders, and each repeated --lists
    // or --earlier adds to its list instead of replacing it.
    QTest::newRow("every option") << QStringList { "a", "--no-names", "-o", "вывод", "--lists", ".", "b", "--earlier",
        "e1", "--with-hasty", "--earlier", "e2", "--lists", "." }
                                  << "folders a|b; out вывод; lists .|.; earlier e1|e2; no-names; with-hasty";
    QTest::newRow("teachers' names withheld")
        << QStringList { "a", "--no-teacher-names" } << "folders a; out отчёт; no-teacher-names";
    QTest::newRow("classes") << QStringList { "a", "--class", "9Б", "--class", "10а" }
                             << "folders a; out отчёт; classes 9Б|10а";
    // A repeated -o does not accumulate: the last one is kept.
    QTest::newRow("the last -o") << QStringList { "a", "-o", "x", "-o", "y" } << "folders a; out y";
    QTest::newRow("a lone dash is a folder") << QStringList { "-" } << "folders -; out отчёт";
    // The first of --help and an unknown key decides the result: here help, while the "unknown
    // option before help" row fails on "--nonames".
    QTest::newRow("--help") << QStringList { "--help", "--nonames" } << "help";
    QTest::newRow("-h after a folder") << QStringList { "a", "-h" } << "help";
    // Options alone, with no folder, fail with the usage text appended.
    QTest::newRow("no folder") << QStringList { "--no-names" } << "Не указана папка с файлами результатов. +usage";
    QTest::newRow("unknown option before help")
        << QStringList { "--nonames", "--help" } << "Неизвестный ключ «--nonames». +usage";
    // An option that needs a value fails with its own message when it ends the command line.
    QTest::newRow("-o without a folder") << QStringList { "a", "-o" }
                                         << "После -o укажите папку, куда записать отчёт. +usage";
    QTest::newRow("--lists without a folder")
        << QStringList { "a", "--lists" } << "После --lists укажите папку со списками классов. +usage";
    QTest::newRow("--earlier without a folder") << QStringList { "a",
        "--earlier" } << "После --earlier укажите папку с файлами результатов прошлого опроса. +usage";
    QTest::newRow("--class without a class") << QStringList { "a", "--class" }
                                             << "После --class укажите класс, по которому построить отчёт, например "
                                                "9Б. +usage";
    // The missing lists folder is reported even though --help follows it, and this message carries
    // no usage text.
    QTest::newRow("a folder of lists not there")
        << QStringList { "a", "--lists", "нет такой", "--help" }
        << "Папка списков классов «нет такой» не найдена. Укажите папку, в которой лежат списки (9Б.xls и другие).";
}

void TestReportCommandLine::parse()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    QCOMPARE(described(Report::ReportCommandLine::parse(args)), expected);
}

void TestReportCommandLine::usageNamesEveryOption()
{
    const QString usage = Report::ReportCommandLine::usage();
    // Each option must begin a line after two spaces of indent, so an option mentioned only inside
    // another line's text does not count.
    QVERIFY(usage.startsWith(QStringLiteral("Использование: anketa-report ПАПКА...")));
    for (const char *option : { "-o ПАПКА", "--lists ПАПКА", "--no-names", "--no-teacher-names", "--with-hasty",
             "--earlier ПАПКА", "--class КЛАСС" })
        QVERIFY2(usage.contains(QStringLiteral("\n  ") + QString::fromUtf8(option)), option);
}

QTEST_GUILESS_MAIN(TestReportCommandLine)
#include "tst_reportcommandline.moc"
