#pragma once

#include "report/ReportRun.h"

#include <QString>
#include <QStringList>

// What the report program is asked to do on its command line:
//   anketa-report ПАПКА... [-o ПАПКА_ОТЧЁТА] [--lists ПАПКА]... [--no-names]
//                 [--no-teacher-names] [--with-hasty] [--earlier ПАПКА]... [--class КЛАСС]...   anketa-report --help
namespace Report
{

struct ReportCommandLine : ReportRequest {
    ReportCommandLine() { out = QStringLiteral("отчёт"); }

    enum class Action {
        Run, // write the report
        Help, // print usage() on standard output and end with code 0
        Fail, // print error (and usage() after it when withUsage) on standard error and end with code 2
    };

    Action action = Action::Run;
    QString error; // Russian, for Fail
    bool withUsage = false;

    // What to read and where to write: by default into ./отчёт; each folder of lists is there.

    // The arguments without the program's name. A folder of lists that is not
    // there fails where it is named, as an option that lacks its value does.
    static ReportCommandLine parse(const QStringList &arguments);
    static QString usage();
};

} // namespace Report
