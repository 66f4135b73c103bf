#pragma once

#include "TeacherPage.h"

// The three most demanding teachers; its continue ends the fixed questionnaire.
class TForm6_Treb : public TeacherPage
{
    Q_OBJECT
public:
    explicit TForm6_Treb(Session &session);

protected:
    void AdvGlassButton1Click() override;
};
