#pragma once

#include <QPushButton>

// A push button that Return and Enter press as well as Space. Outside a
// dialog Qt's push buttons take only Space, and the pages are no dialogs;
// Qt's auto-default buttons would take Return, but styles draw them with a
// default frame and larger size hint, which would change the pages' look.
class PushButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
