#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the program is asked to do on its command line:
//   anketa [--scale=F] [ПАПКА]   anketa --help   anketa --version
// It is read before the application object exists, so that a folder is
// entered and a scale is chosen before anything else happens.
struct CommandLine {
    enum class Action {
        Run, // start the questionnaire
        Print, // print `text` on standard output and end with code 0
        Fail, // print `text` on standard error and end with code 2
    };

    Action action = Action::Run;
    QString text;
    // The folder to work in; empty for the current one.
    QString folder;
    // A scale factor the school forces with --scale or ANKETA_SCALE.
    std::optional<double> scale;

    // The toolkit's own options (-platform, -display, ...) are left to it.
    // The arguments without the program's name.
    static CommandLine parse(const QStringList &arguments);
};

namespace CommandLineText
{
QString version();
QString usage();
} // namespace CommandLineText

// Makes the folder the working directory. Returns the Russian text of what
// went wrong, or an empty text.
QString enterFolder(const QString &folder);

// Reports a failure before the questionnaire starts: the text on standard
// error and in an error box. Needs the application object. Returns the exit code.
int refuseToStart(const QString &text);
