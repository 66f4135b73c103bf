#pragma once

#include "SubjectForm.h"

// The extra disciplines page: the interest in five activities beyond the subjects, 0 to 9.
class ExtraDisciplinesPage : public SubjectForm
{
    Q_OBJECT
public:
    explicit ExtraDisciplinesPage(Session &session);
};
