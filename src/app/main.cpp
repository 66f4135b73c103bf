#include "flow/Startup.h"
#include "flow/TestClock.h"
#include "flow/Unit0_Zastavka.h"
#include "ui/Messages.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    {
        TForm0_Zastavka splash;
        splash.showFor(Startup::SplashMilliseconds);
    }
    SystemClock clock;
    BoxMessages messages;
    Questionnaire questionnaire(clock, messages);
    questionnaire.start();
    return app.exec();
}
