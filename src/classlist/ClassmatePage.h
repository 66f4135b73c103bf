#pragma once

#include "ClassmateChoice.h"
#include "pages/PageBase.h"

#include <array>
#include <optional>

class ClassListGrid;
class GlassButton;
class QPushButton;

// Reads the workbook found for the class. A failure is shown in one error box; a call made while that box is
// open (the page activated again under it) reads nothing.
std::optional<ClassListReader::ClassList> readClassList(PageBase &page, bool &loading);

// The classmate choice page: four sociometric questions side by side, each
// answered by up to three classmates picked from its copy of the class list.
class ClassmatePage : public PageBase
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

    void AdvStringGridButtonClick(int question, int row);
    void AdvGlowButtonClick(int question);
    void AdvGlassButtonClick(int question);

    std::array<Question, ClassmateChoice::Questions> m_questions;
    bool m_loading = false;
};
