#include "CommandLine.h"
#include "Questionnaire.h"
#include "ScreenScale.h"
#include "flow/SplashPage.h"
#include "flow/TestClock.h"
#include "ui/Messages.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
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
    const ScreenScale::Result scale = ScreenScale::choose(command.scale);
    if (!scale.refusal.isEmpty())
        return refuseToStart(scale.refusal);
    {
        SplashPage splash;
        splash.showFor(Questionnaire::SplashMilliseconds);
    }
    SystemClock clock;
    BoxMessages messages;
    Questionnaire questionnaire(clock, messages);
    ScreenScale::fitPages(questionnaire.flow(), scale.factor);
    questionnaire.start();
    return app.exec();
}
