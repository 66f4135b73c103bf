#include "CommandLine.h"
#include "Questionnaire.h"
#include "ScreenScale.h"
#include "flow/Clock.h"
#include "flow/pages/SplashPage.h"
#include "ui/Messages.h"

#include <QApplication>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>

namespace
{

// Started with no locale (a container, env -i) the program would hand its
// Russian window titles to the window system as Latin-1. Every text it
// handles is Unicode inside and UTF-8 outside, so without a UTF-8 locale it
// takes C.UTF-8, which every Debian has.
void useUtf8Locale()
{
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
        return;
    ::setenv("LC_ALL", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "");
}

} // namespace

int main(int argc, char *argv[])
{
    useUtf8Locale();
    const CommandLine command = CommandLine::parse(argc, argv);
    if (command.action != CommandLine::Action::Run) {
        const bool printed = command.action == CommandLine::Action::Print;
        std::fputs(command.text.toLocal8Bit().constData(), printed ? stdout : stderr);
        return printed ? 0 : 2;
    }
    const QString noFolder = enterFolder(command.folder);
    ScreenScale::prepare(command.scale);
    QApplication app(argc, argv);
    if (!noFolder.isEmpty())
        return refuseToStart(noFolder);
    // The pages are built, not shown, before anything appears: the factor is chosen from their sizes.
    SystemClock clock;
    BoxMessages messages;
    Questionnaire questionnaire(clock, messages);
    const ScreenScale::Result scale = ScreenScale::choose(command.scale, questionnaire.flow());
    if (!scale.refusal.isEmpty())
        return refuseToStart(scale.refusal);
    {
        SplashPage splash;
        splash.showFor(Questionnaire::SplashMilliseconds);
    }
    ScreenScale::fitPages(questionnaire.flow(), scale.factor);
    questionnaire.start();
    return app.exec();
}
