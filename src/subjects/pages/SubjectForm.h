#pragma once

#include "flow/AnswerSheet.h"
#include "subjects/SubjectPage.h"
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

// The controls of one row, in screen order. The buttons are numbered straight
// through from firstButton, except that a separate zeroButton, when given, is
// the first column.
struct RowLayout {
    const char *nameLabel;
    const char *answerLabel;
    int firstButton;
    int top; // top of the buttons in the option panel
    const char *zeroButton = nullptr;
    int nameX = 0; // 0: the page's usual left edge
};

// Everything one question page is made of.
struct SubjectFormLayout {
    PageId id;
    const SubjectQuestion &question;
    const char *title;
    QSize client;
    PanelLayout header;
    PanelLayout names;
    PanelLayout options;
    PanelLayout answers;
    QPoint questionAt; // in the header panel
    const char *questionText;
    bool questionUnderlined;
    int nameX;
    std::span<const OptionColumn> columns;
    std::span<const RowLayout> rows;
    int answerX;
    int answerFontPixels;
    const char *continueName;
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

    const SubjectPage &model() const { return m_model; }

    // The option button `column` of the row at screen position `position`.
    void ButtonClick(int position, int column);
    void AdvGlassButton1Click();

protected:
    void pageShown() override;
    // Runs on continue before the segment is written.
    virtual void beforeSegment() { }

    ClockBox *Edit1 = nullptr;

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
    SubjectPage m_model;
    QList<RowWidgets> m_rows;
    GlassButton *m_continue = nullptr;
    QFont m_nameFont;
    QFont m_answerFont;
};
