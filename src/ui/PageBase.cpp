#include "PageBase.h"

#include "flow/PageSequence.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace
{
// The page that last had the focus; a page clears it when it is destroyed.
PageBase *lastActivePage = nullptr;
// How long a late activation report of a page that handed over is ignored.
constexpr qint64 HandOverMs = 1000;
} // namespace

PageBase::PageBase(
    Session &session, PageId id, const QString &title, const QSize &clientSize, Frame frame, CloseRule rule)
    : QWidget(nullptr)
    , m_session(session)
    , m_id(id)
    , m_rule(rule)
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
}

PageBase::~PageBase()
{
    if (lastActivePage == this)
        lastActivePage = nullptr;
}

void PageBase::noteActivated()
{
    if (lastActivePage == this)
        return;
    lastActivePage = this;
    pageActivated();
    emit activated();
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

void PageBase::closeEvent(QCloseEvent *event)
{
    // A page made unusable by a modal page cannot be closed either.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    if (m_rule == CloseRule::EndsProgram)
        m_session.pages.requestEnd();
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
