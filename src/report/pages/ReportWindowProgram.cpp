#include "ReportWindowProgram.h"

#include "os/FileSystem.h"
#include "report/pages/ReportWindow.h"

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>

namespace Report
{

int runWindowProgram(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("anketa"));
    QApplication::setApplicationName(QStringLiteral("anketa-report-window"));
    // Per login: the registry on Windows, the config folder elsewhere.
    QSettings settings;
    ReportWindow::Setup setup;
    setup.surveyFolder = Os::arguments(argc, argv).value(0);
    setup.documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    setup.settings = &settings;
    ReportWindow window(std::move(setup));
    window.show();
    return app.exec();
}

} // namespace Report
