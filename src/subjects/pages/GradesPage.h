#pragma once

#include "SubjectForm.h"

// The grades page: the last term's grade in each subject. Showing it starts
// the test clock; continue takes the seconds spent here.
class GradesPage : public SubjectForm
{
    Q_OBJECT
public:
    explicit GradesPage(Session &session);

protected:
    void pageShown() override;
    void beforeSegment() override;
};
