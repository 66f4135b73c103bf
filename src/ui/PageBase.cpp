#include "PageBase.h"

#include "ClockBox.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/FocusFrame.h"
#include "ui/widgets/GlassButton.h"
#include "ui/widgets/Look.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace
{
// The page that last had the focus; a page clears it when it is hidden or destroyed.
PageBase *lastActivePage = nullptr;
// How long a late activation report of a page that handed over is ignored.
constexpr qint64 HandOverMs = 1000;
} // namespace

PageBase::PageBase(Session &session, PageId id, const QString &title, const QSize &clientSize, Frame frame)
    : QWidget(nullptr)
    , m_session(session)
    , m_id(id)
{
    setWindowTitle(title);
    Qt::WindowFlags flags = Qt::Window;
    switch (frame) {
    case Frame::Dialog:
        flags |= Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        setFixedSize(clientSize);
        break;
    case Frame::Resizable:
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        resize(clientSize);
        break;
    case Frame::None:
        flags |= Qt::FramelessWindowHint;
        setFixedSize(clientSize);
        break;
    }
    setWindowFlags(flags);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(clientSize.width() / 2, clientSize.height() / 2));
    new FocusFrame(this);
}

ClockBox *PageBase::placeClock(QWidget *parent, const ClockPlace &place)
{
    auto *box = new ClockBox(parent, place.name, place.box, place.fontPixels, m_session.sheet, m_session.clock);
    if (!place.caption.isEmpty()) {
        Controls::label(
            parent, "Label24", QStringLiteral("Время теста"), place.caption, Controls::font(Look::SansSerif, 16));
    }
    return box;
}

GlassButton *PageBase::placeContinue(QWidget *parent, const ContinuePlace &place)
{
    auto *button = new GlassButton(parent, place.name, QString::fromUtf8(place.caption), place.rect,
        Controls::font(Look::Arial, place.fontPixels, true));
    connect(button, &QPushButton::clicked, this, &PageBase::continuePressed);
    return button;
}

PageBase::~PageBase()
{
    if (lastActivePage == this)
        lastActivePage = nullptr;
}

void PageBase::noteActivated(bool force)
{
    if (lastActivePage == this && !force)
        return;
    lastActivePage = this;
    report(Route::Trigger::Activated);
}

void PageBase::noteHandOver()
{
    if (lastActivePage)
        lastActivePage->m_handedOver.start();
}

void PageBase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        pageShown();
}

// A hidden page that is shown again is activated again, even when no other
// page had the focus in between.
void PageBase::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous() && lastActivePage == this)
        lastActivePage = nullptr;
}

void PageBase::closeEvent(QCloseEvent *event)
{
    // A page made unusable by a modal page cannot be closed either.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    report(Route::Trigger::Closed);
}

bool PageBase::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        if (m_handedOver.isValid() && !m_handedOver.hasExpired(HandOverMs))
            m_handedOver.invalidate();
        else
            noteActivated();
    }
    return QWidget::event(event);
}
