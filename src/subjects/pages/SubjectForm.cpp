#include "SubjectForm.h"

#include "codec/Cp1251.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/FocusFrame.h"
#include "ui/widgets/GlassButton.h"
#include "ui/widgets/Look.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace
{

const QString &Face = Look::SansSerif;
constexpr int ButtonHeight = 25;
constexpr int NameFontPixels = 24;
constexpr int HeaderFontPixels = 19;
constexpr int ContinueFontPixels = 19;

void setFittedText(QLabel *label, const QString &text, const QFont &font)
{
    label->setText(text);
    label->setFont(Controls::fitted(font, text, label->size()));
}

QWidget *makePanel(QWidget *parent, const PanelLayout &p)
{
    return Controls::panel(parent, p.name, p.rect, QColor(p.color), p.border);
}

// The option button's name, by the row's record place (see SubjectFormLayout).
QByteArray buttonName(const SubjectFormLayout &l, int recordPlace, int column)
{
    constexpr size_t ScaleOptions = 10;
    if (l.columns.size() != ScaleOptions)
        return Controls::numberedName("Button", int(l.columns.size()) * (recordPlace - 1) + column + 1);
    if (column == 0)
        return Controls::numberedName("Button0", recordPlace - 1);
    return Controls::numberedName("Button", (int(l.columns.size()) - 1) * (recordPlace - 1) + column);
}

// A label of the given height, level with its row's buttons.
QRect levelWith(const SubjectFormLayout &l, const PanelLayout &panel, int buttonTop, int x, int height)
{
    const int centre = l.options.rect.top() + buttonTop + ButtonHeight / 2;
    const int top = centre - height / 2 - panel.rect.top();
    return QRect(x, top, panel.rect.width() - x - 2, height);
}

} // namespace

SubjectForm::SubjectForm(Session &session, const SubjectFormLayout &layout)
    : PageBase(session, layout.id, QString::fromUtf8(layout.title), layout.client, Frame::Dialog)
    , m_layout(layout)
    , m_model(layout.question)
{
    build();
    refresh();
}

void SubjectForm::build()
{
    const SubjectFormLayout &l = m_layout;
    Q_ASSERT(int(l.rowTops.size()) == m_model.rowCount() && int(l.columns.size()) == m_model.optionCount());
    QWidget *header = makePanel(this, l.header);
    const QString question = QString::fromUtf8(l.questionText);
    const QRect questionRect(l.questionAt, l.header.rect.size() - QSize(l.questionAt.x() + 6, l.questionAt.y() + 4));
    QLabel *questionLabel = Controls::label(header, "Label1", question, questionRect,
        Controls::font(Face, HeaderFontPixels, true, false, l.questionUnderlined));
    questionLabel->setWordWrap(true);
    questionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    questionLabel->setFont(Controls::fitted(questionLabel->font(), question, questionRect.size(), true));

    QWidget *names = makePanel(this, l.names);
    QWidget *options = makePanel(this, l.options);
    QWidget *answers = makePanel(this, l.answers);

    m_nameFont = Controls::font(Face, NameFontPixels, true);
    m_answerFont = Controls::font(Face, l.answerFontPixels, true);
    const QByteArray &classNumber = session().sheet.ClassNumber;
    for (int i = 0; i < int(l.rowTops.size()); ++i) {
        const int position = i + 1;
        const int place = m_model.recordPlace(position);
        const int top = l.rowTops[size_t(i)];
        const int nameX = (position == m_model.rowCount() && l.bottomNameX) ? l.bottomNameX : l.nameX;
        RowWidgets w;
        w.name = Controls::label(names, Controls::numberedName("Label", place + 1).constData(), QString(),
            levelWith(l, l.names, top, nameX, NameFontPixels + 6), m_nameFont);
        setFittedText(w.name, m_model.rowName(position, classNumber), m_nameFont);
        for (int c = 0; c < int(l.columns.size()); ++c) {
            const OptionColumn &col = l.columns[size_t(c)];
            const int width = (position == 1 && col.firstRowWidth) ? col.firstRowWidth : col.width;
            const QString caption = m_model.caption(position, c);
            // The button makes the font smaller where the caption would be cut.
            QPushButton *b = Controls::button(options, buttonName(l, place, c).constData(), caption,
                QRect(col.x, top, width, ButtonHeight), Controls::font(Face, col.fontPixels, col.bold));
            connect(b, &QPushButton::clicked, this, [this, position, c] { answer(position, c); });
            w.buttons.append(b);
        }
        w.answer = Controls::label(answers, Controls::numberedName("Label", place + 11).constData(), QString(),
            levelWith(l, l.answers, top, l.answerX, l.answerFontPixels + 8), m_answerFont);
        m_rows.append(w);
    }

    m_clock = placeClock(this, BottomLeftClock);
    m_continue = placeContinue(this,
        { .name = l.continueName, .caption = "ПРОДОЛЖИТЬ", .rect = l.continueRect, .fontPixels = ContinueFontPixels });
    nameButtons();
    m_rows.first().buttons.first()->setFocus();
}

// A screen reader announces an option button with its row: "АЛГЕБРА: 4".
void SubjectForm::nameButtons()
{
    for (const RowWidgets &w : std::as_const(m_rows)) {
        for (QPushButton *b : w.buttons)
            b->setAccessibleName(w.name->text() + QStringLiteral(": ") + b->text());
    }
}

// The widgets show the model: a row's name and buttons once it is offered,
// its answer once it is answered, the continue button once the page is complete.
void SubjectForm::refresh()
{
    for (int i = 0; i < m_rows.size(); ++i) {
        const SubjectRow &row = m_model.row(i + 1);
        const RowWidgets &w = m_rows[i];
        w.name->setVisible(row.offered);
        for (QPushButton *b : w.buttons)
            b->setVisible(row.offered);
        setFittedText(w.answer, Cp1251::toUnicode(row.answer), m_answerFont);
        w.answer->setVisible(row.answered);
    }
    m_continue->setVisible(m_model.continueVisible());
}

void SubjectForm::pageShown()
{
    const QByteArray &classNumber = session().sheet.ClassNumber;
    for (int i = 0; i < m_rows.size(); ++i)
        setFittedText(m_rows[i].name, m_model.rowName(i + 1, classNumber), m_nameFont);
    nameButtons();
}

void SubjectForm::answer(int position, int column)
{
    QList<bool> offeredBefore;
    for (int p = 1; p <= m_model.rowCount(); ++p)
        offeredBefore.append(m_model.row(p).offered);
    const bool continueBefore = m_model.continueVisible();
    if (!m_model.answer(position, column, session().sheet.ClassNumber))
        return;
    refresh();

    // The keyboard goes on to the row the answer offered, or to continue.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (!offeredBefore[i] && m_model.row(i + 1).offered) {
            FocusFrame::offer(m_rows[i].buttons.first());
            return;
        }
    }
    if (!continueBefore && m_model.continueVisible())
        FocusFrame::offer(m_continue);
}

void SubjectForm::continuePressed()
{
    if (!m_model.continueVisible())
        return;
    beforeSegment();
    session().sheet.*m_layout.segment = m_model.segment(session().sheet.ClassNumber);
    done();
}
