#pragma once

#include "SubjectForm.h"

// The interest page: the interest in each subject, 0 to 9.
class TForm4_Intrest : public SubjectForm
{
    Q_OBJECT
public:
    explicit TForm4_Intrest(Session &session);
};
