#include "TeacherPage.h"

#include "flow/AnswerSheet.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/FocusFrame.h"
#include "ui/widgets/GlassButton.h"
#include "ui/widgets/Look.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace
{

const QColor Dark = Look::color(Look::Ink);
const QColor Mid = Look::color(Look::Slate);
const QColor Aqua = Look::color(Look::Aqua);
const QString &Face = Look::SansSerif;
const QString Marked = QStringLiteral("Выделен");

constexpr int NameLeft = 56;
constexpr int ButtonLeft = 192;
constexpr QSize ButtonSize(105, 25);
constexpr int MarkLeft = 32;

// A smaller size keeps every character of the text inside its box.
void fitWidth(QLabel *label, const QString &widestText, int width)
{
    label->setFont(Controls::fitted(label->font(), widestText, QSize(width, 0)));
}

void fitWidth(QLabel *label, int width)
{
    fitWidth(label, label->text(), width);
}

// The room to the right of a label inside its parent's border.
int roomRight(const QLabel *label)
{
    return label->parentWidget()->width() - label->x() - 6;
}

} // namespace

TeacherPage::TeacherPage(Session &session, const TeacherPageLayout &layout)
    : PageBase(session, layout.id, QString::fromUtf8(layout.title), layout.client, Frame::Dialog)
{
    QWidget *header = Controls::panel(this, "Panel1", layout.header, Dark);
    QWidget *buttons = Controls::panel(this, "Panel2", layout.buttons, Dark);
    QWidget *names = Controls::panel(this, "Panel3", layout.names, Mid);
    QWidget *marks = Controls::panel(this, "Panel4", layout.marks, Mid);

    const QFont headerFont = Controls::font(Face, 19, true);
    const QString question = QString::fromUtf8(layout.question);
    if (layout.questionRect.size().isEmpty()) {
        QLabel *l = Controls::label(header, "Label1", question, layout.questionRect.topLeft(), headerFont);
        fitWidth(l, roomRight(l));
        l->adjustSize();
    } else {
        QLabel *l = Controls::label(header, "Label1", question, layout.questionRect, headerFont);
        fitWidth(l, qMin(l->width(), roomRight(l)));
    }
    QLabel *hint = Controls::label(
        header, "Label23", QStringLiteral("(Повторное нажатие отменяет выбор)"), layout.hintAt, headerFont, Aqua);
    fitWidth(hint, roomRight(hint));
    hint->adjustSize();

    const QFont nameFont = Controls::font(Face, 24, true);
    const QFont buttonFont = Controls::font(Face, 13, true);
    const QFont markFont = Controls::font(Face, 16, true);
    const auto order = SubjectCatalogue::screenOrder();
    for (size_t row = 0; row < order.size(); ++row) {
        const int subject = order[row];
        const size_t i = size_t(subject - 1);
        const int top = layout.buttonTops[row];
        // The subject label is Label(N+1), the mark label Label(N+11), as on the subject pages.
        m_names[i] = Controls::label(names, Controls::numberedName("Label", subject + 1).constData(),
            QString::fromUtf8(SubjectCatalogue::bySubjectNumber(subject).name), QPoint(NameLeft, top - 2), nameFont);
        fitWidth(m_names[i], roomRight(m_names[i]));
        m_names[i]->adjustSize();
        m_buttons[i] = Controls::button(buttons, Controls::numberedName("Button", subject).constData(), QString(),
            QRect(QPoint(ButtonLeft, top), ButtonSize), buttonFont);
        // A teacher is named by the subject taught.
        m_buttons[i]->setAccessibleName(m_names[i]->text());
        m_marks[i] = Controls::label(marks, Controls::numberedName("Label", subject + 11).constData(), Marked,
            QPoint(MarkLeft, top + 3), markFont);
        connect(m_buttons[i], &QPushButton::clicked, this, [this, subject] { toggle(subject); });
    }

    m_counter = Controls::label(this, "Label22", QString(), layout.counterRect, headerFont, Qt::black);
    Controls::fill(m_counter, Qt::white);
    fitWidth(m_counter, TeacherChoice().counterText(), m_counter->width());

    m_continue = placeContinue(
        this, { .name = "Button100", .caption = "ПРОДОЛЖИТЬ", .rect = layout.continueRect, .fontPixels = 19 });
    placeClock(this, BottomLeftClock);

    m_buttons[size_t(order.front() - 1)]->setFocus();
    refresh();
}

void TeacherPage::pageShown()
{
    const QByteArray &classNumber = session().sheet.ClassNumber;
    m_choice.applyClass(classNumber);
    m_names[0]->setText(SubjectCatalogue::displayName(1, classNumber));
    fitWidth(m_names[0], roomRight(m_names[0]));
    m_names[0]->adjustSize();
    m_buttons[0]->setAccessibleName(m_names[0]->text());
    refresh();
}

void TeacherPage::toggle(int subject)
{
    const bool continueBefore = m_choice.continueVisible();
    if (!m_choice.toggle(subject))
        return;
    refresh();
    // The third teacher marked, the keyboard goes on to continue.
    if (!continueBefore && m_choice.continueVisible())
        FocusFrame::offer(m_continue);
}

void TeacherPage::continuePressed()
{
    if (m_choice.continueVisible())
        writeChoice();
}

void TeacherPage::refresh()
{
    for (int subject = 1; subject <= SubjectCatalogue::SubjectCount; ++subject) {
        const size_t i = size_t(subject - 1);
        const bool offered = m_choice.isOffered(subject);
        const bool marked = m_choice.isMarked(subject);
        m_names[i]->setVisible(offered);
        m_buttons[i]->setVisible(offered);
        m_buttons[i]->setText(marked ? Marked : QString());
        m_buttons[i]->setAccessibleDescription(marked ? Marked : QString());
        m_marks[i]->setVisible(marked);
    }
    m_counter->setText(m_choice.counterText());
    QPalette p = m_counter->palette();
    p.setColor(QPalette::WindowText, m_choice.counterRed() ? Look::color(Look::Warning) : QColor(Qt::black));
    m_counter->setPalette(p);
    m_continue->setVisible(m_choice.continueVisible());
}
