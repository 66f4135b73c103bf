#pragma once

#include "SubjectForm.h"

// The homework time page: the minutes spent on each subject's homework.
class TForm2_House : public SubjectForm
{
    Q_OBJECT
public:
    explicit TForm2_House(Session &session);
};
