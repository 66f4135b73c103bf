#pragma once

#include "SubjectForm.h"

// The distraction time page: the minutes per lesson the pupil is distracted.
class DistractionPage : public SubjectForm
{
    Q_OBJECT
public:
    explicit DistractionPage(Session &session);
};
