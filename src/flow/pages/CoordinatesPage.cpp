#include "CoordinatesPage.h"

#include "codec/Cp1251.h"
#include "flow/AnswerSheet.h"
#include "ui/Controls.h"
#include "ui/FocusFrame.h"
#include "ui/GlassButton.h"
#include "ui/GradientPanel.h"
#include "ui/Look.h"

#include <QLabel>
#include <QPushButton>

namespace
{

const QColor RowFill = Look::color(Look::ButtonRow);
const QString &Sans = Look::SansSerif;

struct Place {
    const char *name;
    int left;
    int top;
    int width;
    int height;
};

// Class buttons in their row, "1" to "11".
constexpr Place ClassButtons[] = {
    { "Button1", 83, 21, 60, 40 },
    { "Button2", 163, 21, 60, 40 },
    { "Button3", 235, 21, 60, 40 },
    { "Button4", 315, 21, 60, 40 },
    { "Button5", 387, 21, 60, 40 },
    { "Button6", 459, 21, 60, 40 },
    { "Button7", 531, 21, 60, 40 },
    { "Button8", 611, 21, 60, 40 },
    { "Button9", 691, 21, 60, 40 },
    { "Button10", 779, 21, 60, 40 },
    { "Button11", 859, 22, 60, 40 },
};
// Stream buttons, "А" to "Е" and "Другое".
constexpr Place StreamButtons[] = {
    { "Button12", 123, 22, 60, 40 },
    { "Button13", 243, 22, 60, 40 },
    { "Button14", 355, 22, 60, 40 },
    { "Button15", 467, 22, 60, 40 },
    { "Button16", 571, 22, 60, 40 },
    { "Button17", 667, 22, 60, 40 },
    { "Button18", 779, 22, 63, 40 },
};
constexpr Place SexButtons[] = {
    { "Button20", 264, 16, 185, 41 },
    { "Button21", 496, 16, 161, 41 },
};

QRect placeOf(const Place &p)
{
    return QRect(p.left, p.top, p.width, p.height);
}

// A small boxed label of the top band that echoes a choice.
QLabel *echoBox(
    QWidget *parent, const char *boxName, const char *labelName, const QRect &box, const QPoint &at, QWidget **boxOut)
{
    auto *panel = Controls::panel(parent, boxName, box, Look::color(Look::EchoFace));
    panel->hide();
    *boxOut = panel;
    return Controls::label(panel, labelName, QString(), at, Controls::font(Sans, 13, true), Qt::black);
}

} // namespace

CoordinatesPage::CoordinatesPage(Session &session)
    : PageBase(session, PageId::Coordinates, QStringLiteral("Координаты"), QSize(1016, 727), Frame::Resizable)
    , m_model(session.sheet)
{
    auto *shader = new GradientPanel(this, "Shader1", QRect(0, 0, 1019, 89), Look::color(Look::Slate), Qt::black);
    m_classEcho = echoBox(shader, "Panel5", "Label4", QRect(411, 8, 35, 26), QPoint(6, 4), &m_classEchoBox);
    m_streamEcho = echoBox(shader, "Panel6", "Label5", QRect(456, 8, 27, 26), QPoint(5, 4), &m_streamEchoBox);
    m_sexEcho = echoBox(shader, "Panel2", "Label7", QRect(496, 8, 81, 26), QPoint(9, 5), &m_sexEchoBox);

    Controls::label(this, "Label1", QStringLiteral("Введите номер класса"), QRect(321, 90, 346, 37),
        Controls::font(Sans, 32, true));
    Controls::label(this, "Label3", QStringLiteral("(Нажмите соответствующую кнопку)"), QRect(328, 122, 328, 24),
        Controls::font(Sans, 19));
    QWidget *classRow = Controls::panel(this, "Panel3", QRect(18, 154, 988, 82), RowFill);
    m_streamHeading = Controls::label(this, "Label2", QStringLiteral("Введите поток класса"), QRect(329, 266, 337, 37),
        Controls::font(Sans, 32, true));
    m_streamRow = Controls::panel(this, "Panel4", QRect(18, 330, 988, 84), RowFill);
    m_sexHeading = Controls::label(
        this, "Label6", QStringLiteral("Выберите пол"), QRect(405, 428, 196, 37), Controls::font(Sans, 32));
    m_sexRow = Controls::panel(this, "Panel1", QRect(18, 476, 988, 75), RowFill);
    m_continue = new GlassButton(this, "AdvGlassButton1", QStringLiteral("Продолжить"), QRect(344, 675, 280, 37),
        Controls::font(Look::Arial, 21, true));
    connect(m_continue, &QPushButton::clicked, this, &CoordinatesPage::AdvGlassButton1Click);
    for (const char *heading : { "Label1", "Label2", "Label3", "Label6" })
        Controls::fitToLabel(findChild<QLabel *>(QString::fromLatin1(heading)));

    // The keys walk the buttons row by row, then to continue, whatever the
    // order they were made in.
    QList<QWidget *> tabOrder;
    for (int i = 0; i < int(Coordinates::ClassCaptions.size()); ++i) {
        QPushButton *b = Controls::button(classRow, ClassButtons[i].name,
            QString::fromLatin1(Coordinates::ClassCaptions[size_t(i)]), placeOf(ClassButtons[i]),
            Controls::font(Sans, 24, true));
        b->setEnabled(i >= Coordinates::FirstUsableClass);
        if (i == Coordinates::FirstUsableClass)
            b->setFocus();
        connect(b, &QPushButton::clicked, this, [this, i] {
            m_model.chooseClass(i);
            refresh();
        });
        tabOrder.append(b);
    }
    for (int i = 0; i < int(Coordinates::Streams.size()); ++i) {
        QPushButton *b = Controls::button(m_streamRow, StreamButtons[i].name,
            QString::fromUtf8(Coordinates::Streams[size_t(i)].caption), placeOf(StreamButtons[i]),
            Controls::font(Sans, 16, true));
        connect(b, &QPushButton::clicked, this, [this, i] {
            m_model.chooseStream(i);
            refresh();
        });
        if (i == 0)
            m_firstStream = b;
        tabOrder.append(b);
    }
    for (int i = 0; i < int(Coordinates::Sexes.size()); ++i) {
        QPushButton *b
            = Controls::button(m_sexRow, SexButtons[i].name, QString::fromUtf8(Coordinates::Sexes[size_t(i)].caption),
                placeOf(SexButtons[i]), Controls::font(Sans, 19, true));
        connect(b, &QPushButton::clicked, this, [this, i] {
            m_model.chooseSex(i);
            refresh();
        });
        if (i == 0)
            m_firstSex = b;
        tabOrder.append(b);
    }
    tabOrder.append(m_continue);
    for (int i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    refresh();
}

void CoordinatesPage::refresh()
{
    m_classEcho->setText(QString::fromLatin1(m_model.classEcho()));
    m_classEcho->adjustSize();
    m_streamEcho->setText(Cp1251::toUnicode(m_model.streamEcho()));
    m_streamEcho->adjustSize();
    m_sexEcho->setText(Cp1251::toUnicode(m_model.sexEcho()));
    m_sexEcho->adjustSize();

    const bool streamRowWasShown = m_streamRow->isVisibleTo(this);
    const bool sexRowWasShown = m_sexRow->isVisibleTo(this);
    const bool continueWasShown = m_continue->isVisibleTo(this);
    m_classEchoBox->setVisible(m_model.streamRowOffered());
    m_streamHeading->setVisible(m_model.streamRowOffered());
    m_streamRow->setVisible(m_model.streamRowOffered());
    m_streamEchoBox->setVisible(m_model.sexRowOffered());
    m_sexHeading->setVisible(m_model.sexRowOffered());
    m_sexRow->setVisible(m_model.sexRowOffered());
    m_sexEchoBox->setVisible(m_model.continueOffered());
    m_continue->setVisible(m_model.continueOffered());

    // The keyboard goes on to what the press offered.
    if (!streamRowWasShown && m_streamRow->isVisibleTo(this))
        FocusFrame::offer(m_firstStream);
    else if (!sexRowWasShown && m_sexRow->isVisibleTo(this))
        FocusFrame::offer(m_firstSex);
    else if (!continueWasShown && m_continue->isVisibleTo(this))
        FocusFrame::offer(m_continue);
}

void CoordinatesPage::AdvGlassButton1Click()
{
    m_model.confirm();
    done();
}
