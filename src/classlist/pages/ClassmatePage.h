#pragma once

#include "ClassListPage.h"
#include "classlist/ClassmateChoice.h"

#include <array>
#include <optional>

class ClassListGrid;
class GlassButton;
class QPushButton;

// The classmate choice page: four sociometric questions side by side, each
// answered by up to three classmates picked from its copy of the class list.
class ClassmatePage : public ClassListPage
{
    Q_OBJECT
public:
    explicit ClassmatePage(Session &session);

    // Reads the class list workbook again into the four grids.
    void LoadClassmateLists();
    ClassmateChoice &choice();
    // Brings every control in line with the choice.
    void showChoice();

protected:
    void pageActivated() override;

private:
    struct Question {
        QWidget *panel = nullptr;
        ClassListGrid *grid = nullptr;
        QPushButton *nobody = nullptr;
        GlassButton *next = nullptr;
    };

    // The question's grid name in the row, its "nobody" button, its continue.
    void pick(int question, int row);
    void pickNobody(int question);
    void continueFrom(int question);

    std::array<Question, ClassmateChoice::Questions> m_questions;
};
