#pragma once

#include "TeacherPage.h"

// The three favourite teachers.
class TForm5_Love : public TeacherPage
{
    Q_OBJECT
public:
    explicit TForm5_Love(Session &session);

protected:
    void AdvGlassButton1Click() override;
};
