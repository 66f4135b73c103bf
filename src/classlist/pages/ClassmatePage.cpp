#include "ClassmatePage.h"
#include "classlist/ClassListLoad.h"

#include "classlist/ClassListState.h"
#include "classlist/pages/ClassListGrid.h"
#include "codec/Cp1251.h"
#include "flow/AnswerSheet.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/FocusFrame.h"
#include "ui/widgets/GlassButton.h"
#include "ui/widgets/Look.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace
{

const QColor WindowColor = Look::color(Look::ClassmateWindow);
const QColor StripColor = Look::color(Look::Ink);
const QColor PanelColor = Look::color(Look::ClassmatePanel);

// One question's controls, places inside its panel the panel's. Question q
// (from 1) has the panel Panel(q+1) and in it the heading Label(q), the
// "nobody" button AdvGlowButton(q), the grid AdvStringGrid(q) and the
// continue button AdvGlassButton(q).
struct QuestionLayout {
    QRect panelRect;
    QRect labelRect;
    const char *text;
    QPoint nobodyAt;
    const char *nobodyText;
    QPoint gridAt;
    QRect nextRect;
};

const QuestionLayout Layout[ClassmateChoice::Questions] = {
    {
        .panelRect = { 59, 37, 220, 767 },
        .labelRect = { 19, 6, 187, 36 },
        .text = "  С кем бы Вы хотели\n сидеть за одной партой?",
        .nobodyAt = { 29, 44 },
        .nobodyText = "Ни с кем",
        .gridAt = { 25, 70 },
        .nextRect = { 26, 736, 162, 25 },
    },
    {
        .panelRect = { 328, 37, 225, 767 },
        .labelRect = { 30, 8, 158, 36 },
        .text = "Кого бы Вы выбрали\n  старостой класса?",
        .nobodyAt = { 30, 45 },
        .nobodyText = "Ни кого",
        .gridAt = { 29, 71 },
        .nextRect = { 31, 736, 160, 25 },
    },
    {
        .panelRect = { 600, 37, 226, 768 },
        .labelRect = { 8, 8, 199, 36 },
        .text = "  Выберите учащихся для\nспортивных соревнований",
        .nobodyAt = { 32, 46 },
        .nobodyText = "Ни кого",
        .gridAt = { 31, 72 },
        .nextRect = { 32, 736, 160, 25 },
    },
    {
        .panelRect = { 872, 37, 225, 767 },
        .labelRect = { 22, 4, 170, 36 },
        .text = "Выбирете учащихся на\n  научную олимпиаду",
        .nobodyAt = { 30, 42 },
        .nobodyText = "Ни кого",
        .gridAt = { 29, 70 },
        .nextRect = { 32, 736, 160, 25 },
    },
};

const QSize NobodySize(150, 23);
const QSize GridSize(167, 665);
const int MarkColumnWidth = 13;

} // namespace

ClassmatePage::ClassmatePage(Session &session)
    : ClassListPage(session, PageId::Classmates, QStringLiteral("Form_Psychology1"), QSize(1134, 815), Frame::Dialog)
{
    Controls::fill(this, WindowColor);

    auto *title = new QLabel(QStringLiteral("ВЫБЕРИТЕ 3-ех  ОДНОКЛАССНИКОВ НАЖАВ НА ИХ ФАМИЛИИ В ТАБЛИЦЕ"), this);
    title->setObjectName(QStringLiteral("Panel1"));
    title->setGeometry(1, 0, 1131, 34);
    title->setFont(Controls::font(Look::SansSerif, 16, true));
    title->setAlignment(Qt::AlignCenter);
    title->setFrameStyle(QFrame::Box | QFrame::Plain);
    title->setLineWidth(1);
    title->setMargin(5);
    Controls::fill(title, StripColor);
    QPalette tp = title->palette();
    tp.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(tp);

    const QFont labelFont = Controls::font(Look::Arial, 15, true);
    const QFont nobodyFont = Controls::font(Look::Tahoma, 16, true);
    const QFont nextFont = Controls::font(Look::Tahoma, 13, true);

    for (int q = 0; q < ClassmateChoice::Questions; ++q) {
        const QuestionLayout &l = Layout[q];
        const int number = q + 1;
        Question &question = m_questions[size_t(q)];

        auto *panel = new QFrame(this);
        panel->setObjectName(QString::fromLatin1(Controls::numberedName("Panel", number + 1)));
        panel->setGeometry(l.panelRect);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setLineWidth(2);
        Controls::fill(panel, PanelColor);
        question.panel = panel;

        Controls::label(panel, Controls::numberedName("Label", number).constData(), QString::fromUtf8(l.text),
            l.labelRect, labelFont);

        question.nobody = Controls::button(panel, Controls::numberedName("AdvGlowButton", number).constData(),
            QString::fromUtf8(l.nobodyText), QRect(l.nobodyAt, NobodySize), nobodyFont);
        QPalette np = question.nobody->palette();
        np.setColor(QPalette::ButtonText, Qt::red);
        question.nobody->setPalette(np);
        connect(question.nobody, &QPushButton::clicked, this, [this, q] { pickNobody(q); });

        question.grid = new ClassListGrid(panel, Controls::numberedName("AdvStringGrid", number).constData(),
            QRect(l.gridAt, GridSize), MarkColumnWidth, Qt::AlignHCenter, Qt::AlignLeft);
        question.grid->setAccessibleName(QString::fromUtf8(l.text).simplified());
        connect(question.grid, &ClassListGrid::namePressed, this, [this, q](int row) { pick(q, row); });

        question.next = new GlassButton(panel, Controls::numberedName("AdvGlassButton", number).constData(),
            QStringLiteral("Продолжить"), l.nextRect, nextFont, StripColor);
        connect(question.next, &QPushButton::clicked, this, [this, q] { continueFrom(q); });
    }

    placeClock(this, { .name = "Edit1", .box = { 8, 768, 45, 21 }, .fontPixels = 11, .caption = {} });

    m_questions.front().grid->setFocus();
    showChoice();
}

void ClassmatePage::showChoice()
{
    for (int q = 0; q < ClassmateChoice::Questions; ++q) {
        const Question &question = m_questions[size_t(q)];
        const ClassListCells &cells = choice().cells(q);
        question.grid->setRowCount(cells.rowCount());
        for (int row = 0; row < cells.rowCount(); ++row) {
            question.grid->setName(row, Cp1251::toUnicode(cells.names.at(row)));
            question.grid->setMark(row, Cp1251::toUnicode(cells.marks.at(row)));
        }
        const bool panelWasShown = question.panel->isVisibleTo(this);
        const bool nextWasShown = question.next->isVisibleTo(question.panel);
        question.panel->setVisible(choice().revealed(q));
        question.next->setVisible(choice().continueOffered(q));
        // The keyboard goes on to what a press offered: the question's
        // continue, or the list of the question revealed.
        if (!nextWasShown && question.next->isVisibleTo(question.panel))
            FocusFrame::offer(question.next);
        else if (!panelWasShown && question.panel->isVisibleTo(this))
            FocusFrame::offer(question.grid);
    }
}

void ClassmatePage::pageActivated()
{
    choice().clearPicks();
    showChoice();
    LoadClassmateLists();
}

void ClassmatePage::LoadClassmateLists()
{
    const std::optional<ClassListReader::ClassList> list = loadList();
    if (!list)
        return;
    // The names come from this reading of the workbook, so that a list that
    // appeared after the surname page was passed by still shows its names.
    for (int q = 0; q < ClassmateChoice::Questions; ++q)
        ClassListLoad::fillClassmates(*list, choice().cells(q));
    showChoice();
}

void ClassmatePage::pick(int question, int row)
{
    choice().press(question, row);
    showChoice();
}

void ClassmatePage::pickNobody(int question)
{
    choice().nobody(question);
    showChoice();
}

void ClassmatePage::continueFrom(int question)
{
    if (question + 1 < ClassmateChoice::Questions) {
        choice().continueFrom(question);
        showChoice();
        return;
    }
    session().sheet.ClassmatesText = choice().ClassmatesText();
    done();
}

ClassmateChoice &ClassmatePage::choice()
{
    return session().classList.classmates;
}
