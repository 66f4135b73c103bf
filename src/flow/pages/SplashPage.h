#pragma once

#include <QWidget>

// The splash page shown for two seconds before the questionnaire starts.
class SplashPage : public QWidget
{
    Q_OBJECT
public:
    SplashPage();
    // Shows the page, paints it and keeps it on screen for the given time
    // while ignoring the pupil's clicks and keys.
    void showFor(int milliseconds);
};
