#pragma once

#include "SubjectForm.h"

// The homework time page: the minutes spent on each subject's homework.
class HomeworkPage : public SubjectForm
{
    Q_OBJECT
public:
    explicit HomeworkPage(Session &session);
};
