#include "CoordinatesPage.h"

#include "codec/Cp1251.h"
#include "flow/AnswerSheet.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/FocusFrame.h"
#include "ui/widgets/GlassButton.h"
#include "ui/widgets/GradientPanel.h"
#include "ui/widgets/Look.h"

#include <QLabel>
#include <QPushButton>

namespace
{

const QColor RowFill = Look::color(Look::ButtonRow);
const QString &Sans = Look::SansSerif;

// The buttons' places in their rows. Class button i (from 0) is Button(i+1),
// stream button i Button(12+i), sex button i Button(20+i).
constexpr int FirstStreamButton = 12;
constexpr int FirstSexButton = 20;
// "1" to "11".
constexpr QRect ClassButtons[] = {
    { 83, 21, 60, 40 },
    { 163, 21, 60, 40 },
    { 235, 21, 60, 40 },
    { 315, 21, 60, 40 },
    { 387, 21, 60, 40 },
    { 459, 21, 60, 40 },
    { 531, 21, 60, 40 },
    { 611, 21, 60, 40 },
    { 691, 21, 60, 40 },
    { 779, 21, 60, 40 },
    { 859, 22, 60, 40 },
};
// "А" to "Е" and "Другое".
constexpr QRect StreamButtons[] = {
    { 123, 22, 60, 40 },
    { 243, 22, 60, 40 },
    { 355, 22, 60, 40 },
    { 467, 22, 60, 40 },
    { 571, 22, 60, 40 },
    { 667, 22, 60, 40 },
    { 779, 22, 63, 40 },
};
constexpr QRect SexButtons[] = {
    { 264, 16, 185, 41 },
    { 496, 16, 161, 41 },
};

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
    m_continue = placeContinue(
        this, { .name = "AdvGlassButton1", .caption = "Продолжить", .rect = { 344, 675, 280, 37 }, .fontPixels = 21 });
    for (const char *heading : { "Label1", "Label2", "Label3", "Label6" })
        Controls::fitToLabel(findChild<QLabel *>(QString::fromLatin1(heading)));

    // The keys walk the buttons row by row, then to continue, whatever the
    // order they were made in.
    QList<QWidget *> tabOrder;
    for (int i = 0; i < int(Coordinates::ClassCaptions.size()); ++i) {
        QPushButton *b = Controls::button(classRow, Controls::numberedName("Button", 1 + i).constData(),
            QString::fromLatin1(Coordinates::ClassCaptions[size_t(i)]), ClassButtons[i],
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
        QPushButton *b
            = Controls::button(m_streamRow, Controls::numberedName("Button", FirstStreamButton + i).constData(),
                QString::fromUtf8(Coordinates::Streams[size_t(i)].caption), StreamButtons[i],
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
        QPushButton *b = Controls::button(m_sexRow, Controls::numberedName("Button", FirstSexButton + i).constData(),
            QString::fromUtf8(Coordinates::Sexes[size_t(i)].caption), SexButtons[i], Controls::font(Sans, 19, true));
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

void CoordinatesPage::continuePressed()
{
    m_model.confirm();
    done();
}
