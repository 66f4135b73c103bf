// The least a Qt Widgets program does before its first window is on screen:
// the measure the questionnaire's start-up is set beside (startup.sh).
#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Минимальное окно Qt"));
    window.setWindowTitle(QStringLiteral("Минимальное окно"));
    window.resize(400, 300);
    window.show();
    return app.exec();
}
