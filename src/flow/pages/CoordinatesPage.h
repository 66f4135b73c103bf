#pragma once

#include "flow/Coordinates.h"
#include "ui/PageBase.h"

class QLabel;
class QPushButton;
class QWidget;
class GlassButton;

// The class coordinates page: class number, stream and sex.
class CoordinatesPage : public PageBase
{
    Q_OBJECT
public:
    explicit CoordinatesPage(Session &session);

protected:
    // ClassNumber and ClassListFile are taken from the choice.
    void continuePressed() override;

private:
    void refresh();

    Coordinates m_model;
    QWidget *m_classEchoBox;
    QWidget *m_streamEchoBox;
    QWidget *m_sexEchoBox;
    QLabel *m_classEcho;
    QLabel *m_streamEcho;
    QLabel *m_sexEcho;
    QLabel *m_streamHeading;
    QWidget *m_streamRow;
    QLabel *m_sexHeading;
    QWidget *m_sexRow;
    GlassButton *m_continue;
    QPushButton *m_firstStream = nullptr;
    QPushButton *m_firstSex = nullptr;
};
