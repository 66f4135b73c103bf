#pragma once

#include <QPushButton>

// A push button that Return and Enter press as well as Space. Outside a
// dialog Qt's push buttons take only Space, and the pages are no dialogs.
class PushButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
