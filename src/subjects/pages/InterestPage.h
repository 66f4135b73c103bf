#pragma once

#include "SubjectForm.h"

// The interest page: the interest in each subject, 0 to 9.
class InterestPage : public SubjectForm
{
    Q_OBJECT
public:
    explicit InterestPage(Session &session);
};
