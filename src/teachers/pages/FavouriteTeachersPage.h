#pragma once

#include "TeacherPage.h"

// The three favourite teachers.
class FavouriteTeachersPage : public TeacherPage
{
    Q_OBJECT
public:
    explicit FavouriteTeachersPage(Session &session);

protected:
    void writeChoice() override;
};
