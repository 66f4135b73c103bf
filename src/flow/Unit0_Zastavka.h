#pragma once

#include <QWidget>

// The splash page shown for two seconds before the questionnaire starts.
class TForm0_Zastavka : public QWidget
{
    Q_OBJECT
public:
    TForm0_Zastavka();
    // Shows the page, paints it and keeps it on screen for the given time
    // while ignoring the pupil's clicks and keys.
    void showFor(int milliseconds);
};
