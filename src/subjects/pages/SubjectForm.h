#pragma once

#include "flow/AnswerSheet.h"
#include "subjects/SubjectAnswers.h"
#include "ui/PageBase.h"

#include <QFont>
#include <QList>
#include <QRect>
#include <QRgb>
#include <span>

class ClockBox;
class GlassButton;
class QLabel;
class QPushButton;

struct PanelLayout {
    const char *name;
    QRect rect;
    QRgb color;
    bool border = true;
};

// One column of option buttons: its left edge in the option panel, its width
// (a different one in the top row when firstRowWidth is set) and its caption font.
struct OptionColumn {
    int x;
    int width;
    int fontPixels;
    bool bold;
    int firstRowWidth = 0;
};

// Everything one question page is made of. Its controls are numbered by the
// record place of their row k (the subject number, or the place of the extra
// discipline): the name label is Label(k+1), the answer label Label(k+11), and
// the option buttons are numbered on from row to row, n options a row: Button
// (n(k-1)+1) to Button(nk). On a page of ten options, the 0-to-9 scale, the
// "0" button stands apart as Button0(k-1), and the others are Button(9(k-1)+1)
// to Button(9k).
struct SubjectFormLayout {
    PageId id;
    const SubjectQuestion &question;
    const char *title; // UTF-8
    QSize client;
    PanelLayout header; // Panel1, holding the question
    PanelLayout names;
    PanelLayout options;
    PanelLayout answers;
    QPoint questionAt; // Label1, in the header panel
    const char *questionText; // UTF-8
    bool questionUnderlined;
    int nameX; // the names' left edge in their panel
    int bottomNameX = 0; // the bottom row's, when it differs
    std::span<const OptionColumn> columns;
    std::span<const int> rowTops; // the buttons' top in the option panel, row by row in screen order
    int answerX;
    int answerFontPixels;
    const char *continueName; // "ПРОДОЛЖИТЬ"
    QRect continueRect;
    QByteArray AnswerSheet::*segment;
};

// A question page: the rows of names, option buttons and answers, the clock,
// and the continue button that writes the page's segment and shows the next page.
class SubjectForm : public PageBase
{
    Q_OBJECT
public:
    SubjectForm(Session &session, const SubjectFormLayout &layout);

    const SubjectAnswers &model() const { return m_model; }

    // The pupil pressed option `column` of the row at screen position `position`.
    void answer(int position, int column);

protected:
    void pageShown() override;
    // Writes the page's segment, once the page is complete.
    void continuePressed() override;
    // Runs on continue before the segment is written.
    virtual void beforeSegment() { }

    ClockBox *m_clock = nullptr;

private:
    struct RowWidgets {
        QLabel *name = nullptr;
        QList<QPushButton *> buttons;
        QLabel *answer = nullptr;
    };

    void build();
    void refresh();
    void nameButtons();

    const SubjectFormLayout &m_layout;
    SubjectAnswers m_model;
    QList<RowWidgets> m_rows;
    GlassButton *m_continue = nullptr;
    QFont m_nameFont;
    QFont m_answerFont;
};
