/*
 * Builds one row page from its layout and a SubjectAnswers model, and keeps the widgets in step
 * with the model. The constructor must call build before refresh, because refresh walks the
 * widgets that build creates. Each answer button sends its row and column to the model, and any
 * press the model accepts redraws every row. The continue button writes the model's segment into
 * the answer sheet member that the layout names, then moves to the next page.
 */
#include "SubjectForm.h"

#include "flow/Cp1251.h"
#include "flow/PageSequence.h"
#include "ui/ClockBox.h"
#include "ui/Controls.h"
#include "ui/GlassButton.h"

#include <QLabel>
#include <QPushButton>

namespace
{

const QString Face = QStringLiteral("MS Sans Serif");
constexpr int ButtonHeight = 25;
constexpr int NameFontPixels = 24;
constexpr int HeaderFontPixels = 19;

QWidget *makePanel(QWidget *parent, const PanelLayout &p)
{
    return Controls::panel(parent, p.name, p.rect, QColor(p.color), p.border);
}

QByteArray buttonName(const RowLayout &row, int column)
{
    // With a zeroButton, the first column takes that name and the others count up from
    // firstButton: firstButton 10 with column 3 gives Button12, which would be Button13 without a
    // zeroButton.
    if (row.zeroButton)
        return column == 0 ? QByteArray(row.zeroButton) : "Button" + QByteArray::number(row.firstButton + column - 1);
    return "Button" + QByteArray::number(row.firstButton + column);
}

// A label of the given height, level with its row's buttons.
QRect levelWith(const SubjectFormLayout &l, const PanelLayout &panel, int buttonTop, int x, int height)
{
    const int centre = l.options.rect.top() + buttonTop + ButtonHeight / 2;
    // The label is centred on its button row in form coordinates and then shifted into the panel's
    // own: options top 100, button top 30 and height 30, in a panel whose top is 100, give a top
    // of 27.
    const int top = centre - height / 2 - panel.rect.top();
    return QRect(x, top, panel.rect.width() - x - 2, height);
}

} // namespace

SubjectForm::SubjectForm(Session &session, const SubjectFormLayout &layout)
    : PageBase(
        session, layout.id, QString::fromUtf8(layout.title), layout.client, Frame::Dialog, CloseRule::EndsProgram)
    , m_layout(layout)
    , m_model(layout.question)
{
    build();
    refresh();
}

void SubjectForm::build()
{
    const SubjectFormLayout &l = m_layout;
    // The model indexes rows by position and options by column, so the layout must supply exactly
    // one row per model row and one column per option.
    Q_ASSERT(int(l.rows.size()) == m_model.rowCount() && int(l.columns.size()) == m_model.optionCount());
    QWidget *header = makePanel(this, l.header);
    Controls::label(header, "Label1", QString::fromUtf8(l.questionText), l.questionAt,
        Controls::font(Face, HeaderFontPixels, true, false, l.questionUnderlined));

    QWidget *names = makePanel(this, l.names);
    QWidget *options = makePanel(this, l.options);
    QWidget *answers = makePanel(this, l.answers);

    const QFont nameFont = Controls::font(Face, NameFontPixels, true);
    const QFont answerFont = Controls::font(Face, l.answerFontPixels, true);
    // Names are first drawn for the class chosen at build time; pageShown redraws them for
    // whatever class has been chosen since.
    const QByteArray &classNumber = session().sheet.ClassNumber;
    for (int i = 0; i < int(l.rows.size()); ++i) {
        const RowLayout &row = l.rows[size_t(i)];
        const int position = i + 1;
        RowWidgets w;
        w.name = Controls::label(names, row.nameLabel, m_model.rowName(position, classNumber),
            levelWith(l, l.names, row.top, row.nameX ? row.nameX : l.nameX, NameFontPixels + 6), nameFont);
        for (int c = 0; c < int(l.columns.size()); ++c) {
            const OptionColumn &col = l.columns[size_t(c)];
            const int width = (position == 1 && col.firstRowWidth) ? col.firstRowWidth : col.width;
            QPushButton *b = Controls::button(options, buttonName(row, c).constData(), m_model.caption(position, c),
                QRect(col.x, row.top, width, ButtonHeight), Controls::font(Face, col.fontPixels, col.bold));
            // position and c are captured by value, so each button reports its own row and column.
            connect(b, &QPushButton::clicked, this, [this, position, c] { ButtonClick(position, c); });
            w.buttons.append(b);
        }
        // The answer label starts with "-", which is the model's text for an unanswered row.
        w.answer = Controls::label(answers, row.answerLabel, QStringLiteral("-"),
            levelWith(l, l.answers, row.top, l.answerX, l.answerFontPixels + 8), answerFont);
        m_rows.append(w);
    }

    Edit1 = new ClockBox(this, "Edit1", QRect(8, 704, 45, 24), 13, session().sheet, session().clock);
    Controls::label(this, "Label24", QStringLiteral("Время теста"), QRect(61, 705, 97, 20), Controls::font(Face, 16));

    m_continue = new GlassButton(this, l.continueName, QStringLiteral("ПРОДОЛЖИТЬ"), l.continueRect,
        Controls::font(QStringLiteral("Arial"), 19, true));
    connect(m_continue, &QPushButton::clicked, this, &SubjectForm::AdvGlassButton1Click);
}

// The widgets show the model: a row's name and buttons once it is offered,
// its answer once it is answered, the continue button once the page is complete.
void SubjectForm::refresh()
{
    for (int i = 0; i < m_rows.size(); ++i) {
        const SubjectRow &row = m_model.row(i + 1);
        const RowWidgets &w = m_rows[i];
        // Rows are only ever shown and never hidden again, because the model never withdraws an
        // offer.
        w.name->setVisible(row.offered);
        for (QPushButton *b : w.buttons)
            b->setVisible(row.offered);
        w.answer->setText(Cp1251::toUnicode(row.answer));
        w.answer->setVisible(row.answered);
    }
    m_continue->setVisible(m_model.continueVisible());
}

void SubjectForm::pageShown()
{
    const QByteArray &classNumber = session().sheet.ClassNumber;
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i].name->setText(m_model.rowName(i + 1, classNumber));
}

void SubjectForm::ButtonClick(int position, int column)
{
    // answer returns false for a press outside the table or on a row that is not offered, and then
    // nothing is redrawn.
    if (m_model.answer(position, column, session().sheet.ClassNumber))
        refresh();
}

void SubjectForm::AdvGlassButton1Click()
{
    if (!m_model.continueVisible())
        return;
    beforeSegment();
    // m_layout.segment points to the AnswerSheet member that this page fills.
    session().sheet.*m_layout.segment = m_model.segment();
    if (m_layout.nextModal)
        session().pages.ShowPageModal(m_layout.next);
    else
        session().pages.ShowPage(m_layout.next);
}
