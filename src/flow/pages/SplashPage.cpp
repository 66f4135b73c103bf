#include "SplashPage.h"

#include "SplashPicture.h"

#include "ui/widgets/Controls.h"
#include "ui/widgets/GlowLabel.h"
#include "ui/widgets/GradientPanel.h"
#include "ui/widgets/Look.h"
#include "ui/widgets/ReflectionLabel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QThread>

SplashPage::SplashPage()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Заставка"));
    setFixedSize(754, 361);
    Controls::fill(this, Look::color(Look::SplashBackground));
    auto *shader = new GradientPanel(this, "Shader1", QRect(5, 5, 745, 353), Look::color(Look::Slate), Qt::black);

    auto *picture = new QLabel(shader);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(44 - 5, 62 - 5, 208, 185);
    picture->setPixmap(splashPicture(QSize(200, 183)));

    const QString &arial = Look::Arial;
    new GlowLabel(shader, "sLabelFX1", QStringLiteral("ОБРАЗОВАТЕЛЬНАЯ  БАЗА ДАННЫХ "), QRect(277, 74, 423, 52),
        Controls::font(arial, 21, true, false, true));
    new GlowLabel(shader, "sLabelFX2", QStringLiteral("ПРОГРАММА ВВОДА ДАННЫХ") + QString(49, QLatin1Char(' ')),
        QRect(325, 138, 465, 47), Controls::font(arial, 16, true));
    new ReflectionLabel(
        shader, "AdvReflectionLabel1", QStringLiteral("anketa"), QRect(87, 276, 94, 25), Controls::font(arial, 13));
    new GlowLabel(
        shader, "sLabelFX3", QStringLiteral("Версия 181016"), QRect(71, 294, 122, 44), Controls::font(arial, 13, true));

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void SplashPage::showFor(int milliseconds)
{
    show();
    raise();
    repaint();
    // Paint requests are served, input waits and dies with the page.
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(20);
    }
}
