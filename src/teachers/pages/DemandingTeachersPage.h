#pragma once

#include "TeacherPage.h"

// The three most demanding teachers; its continue ends the fixed questionnaire.
class DemandingTeachersPage : public TeacherPage
{
    Q_OBJECT
public:
    explicit DemandingTeachersPage(Session &session);

protected:
    void writeChoice() override;
};
