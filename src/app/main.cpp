#include "Questionnaire.h"
#include "flow/SplashPage.h"
#include "flow/TestClock.h"
#include "ui/Messages.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    {
        SplashPage splash;
        splash.showFor(Questionnaire::SplashMilliseconds);
    }
    SystemClock clock;
    BoxMessages messages;
    Questionnaire questionnaire(clock, messages);
    questionnaire.start();
    return app.exec();
}
