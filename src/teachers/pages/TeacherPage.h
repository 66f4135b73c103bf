#pragma once

#include "teachers/TeacherChoice.h"
#include "ui/PageBase.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>

class GlassButton;
class QLabel;
class QPushButton;

// What sets the two teacher pages apart; everything else they share.
struct TeacherPageLayout {
    PageId id;
    const char *title; // UTF-8
    QSize client;
    QRect header; // Panel1, holding the question and the hint
    QRect buttons; // Panel2, the toggle buttons
    QRect names; // Panel3, the subject names
    QRect marks; // Panel4, the mark labels
    const char *question; // Label1, UTF-8; a line break starts its second line
    QRect questionRect; // in Panel1; an empty size sizes the label to its text
    QPoint hintAt; // Label23, in Panel1
    std::array<int, SubjectCatalogue::SubjectCount> buttonTops; // in screen order
    QRect counterRect; // Label22
    QRect continueRect; // Button100
};

// A page on which the pupil marks exactly three teachers with toggle
// buttons, one per subject; Button N carries teacher code N.
class TeacherPage : public PageBase
{
    Q_OBJECT
public:
    TeacherPage(Session &session, const TeacherPageLayout &layout);

    const TeacherChoice &choice() const { return m_choice; }

protected:
    // FormShow: the class rules.
    void pageShown() override;
    void continuePressed() override;
    // The page's own continue, run only while three subjects are marked:
    // writes the choice into the answer sheet.
    virtual void writeChoice() = 0;

private:
    // The subject's button (Button N for subject N) was pressed.
    void toggle(int subject);
    void refresh();

    TeacherChoice m_choice;
    std::array<QLabel *, SubjectCatalogue::SubjectCount> m_names {};
    std::array<QPushButton *, SubjectCatalogue::SubjectCount> m_buttons {};
    std::array<QLabel *, SubjectCatalogue::SubjectCount> m_marks {};
    QLabel *m_counter = nullptr;
    GlassButton *m_continue = nullptr;
};
