#pragma once

#include "ClassListPage.h"
#include "classlist/ClassListCells.h"

class ClassListGrid;
class GlassButton;
class QLineEdit;

// The surname choice page: the pupil picks the own surname from the class list.
class SurnamePage : public ClassListPage
{
    Q_OBJECT
public:
    explicit SurnamePage(Session &session);

    // Reads the class list workbook into the surname grid and into the rows
    // the classmate page's grids have.
    void LoadClassList();
    // The surname grid's text.
    const ClassListCells &cells() const { return m_cells; }

protected:
    void pageActivated() override;

private:
    // The pupil pressed the name in the row.
    void pickSurname(int row);
    void showCells();

    ClassListCells m_cells;
    ClassListGrid *m_grid = nullptr;
    QLineEdit *m_nameBox = nullptr;
    GlassButton *m_continue = nullptr;
};
