#include "CommandLine.h"
#include "Questionnaire.h"
#include "ScreenScale.h"
#include "flow/Clock.h"
#include "flow/pages/SplashPage.h"
#include "os/FileSystem.h"
#include "ui/Messages.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    Os::useUtf8Text();
    const CommandLine command = CommandLine::parse(Os::arguments(argc, argv));
    if (command.action != CommandLine::Action::Run) {
        const bool printed = command.action == CommandLine::Action::Print;
        std::fputs(command.text.toUtf8().constData(), printed ? stdout : stderr);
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
