#pragma once

#include "SubjectForm.h"

// The distraction time page: the minutes per lesson the pupil is distracted.
class TForm3_Eff : public SubjectForm
{
    Q_OBJECT
public:
    explicit TForm3_Eff(Session &session);
};
