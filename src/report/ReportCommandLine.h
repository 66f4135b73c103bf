#pragma once

#include <QString>
#include <QStringList>

// What the report program is asked to do on its command line:
//   anketa-report ПАПКА... [-o ПАПКА_ОТЧЁТА] [--lists ПАПКА]... [--no-names]
//                 [--with-hasty] [--earlier ПАПКА]... [--class КЛАСС]...   anketa-report --help
namespace Report
{

struct ReportCommandLine {
    enum class Action {
        Run, // write the report
        Help, // print usage() on standard output and end with code 0
        Fail, // print error (and usage() after it when withUsage) on standard error and end with code 2
    };

    Action action = Action::Run;
    QString error; // Russian, for Fail
    bool withUsage = false;

    QStringList folders; // the results files' folders, or the files themselves
    QString out = QStringLiteral("отчёт"); // the report's folder
    QStringList lists; // further folders of class lists, each one there
    QStringList earlier; // an earlier survey's folders
    QStringList classes; // the classes the report is for, as given ("9Б"); empty for the whole school
    bool noNames = false;
    bool withHasty = false;

    // The arguments without the program's name. A folder of lists that is not
    // there fails where it is named, as an option that lacks its value does.
    static ReportCommandLine parse(const QStringList &arguments);
    static QString usage();
};

} // namespace Report
