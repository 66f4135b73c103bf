// Not Qt's QFocusFrame: that one leaves its look to the platform style,
// stacks itself under the control and knows nothing of keys or mouse; the
// ring here has the kit's own colours, is drawn above its neighbours and
// shows only while the keys are in use.
#include "FocusFrame.h"
#include "Look.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace
{

// Watches the whole program's input for whether the keys or the mouse were
// used last, and tells every ring when that changes.
class InputWatch : public QObject
{
public:
    bool keys = false;
    QList<FocusFrame *> frames;

    static InputWatch &instance()
    {
        static InputWatch watch;
        static const bool installed = [] {
            qApp->installEventFilter(&watch);
            return true;
        }();
        Q_UNUSED(installed);
        return watch;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            setKeys(true);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
            setKeys(false);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void setKeys(bool on)
    {
        if (keys == on)
            return;
        keys = on;
        for (FocusFrame *f : std::as_const(frames))
            f->follow();
        // What draws its own focus mark inside (the class list grids) shows the change too.
        if (QWidget *focus = QApplication::focusWidget()) {
            focus->update();
            if (auto *area = qobject_cast<QAbstractScrollArea *>(focus))
                area->viewport()->update();
        }
    }
};

} // namespace

FocusFrame::FocusFrame(QWidget *window)
    : QWidget(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("FocusFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoChildEventsForParent);
    setFocusPolicy(Qt::NoFocus);
    hide();
    InputWatch::instance().frames.append(this);
    connect(qApp, &QApplication::focusChanged, this, &FocusFrame::follow);
}

FocusFrame::~FocusFrame()
{
    InputWatch::instance().frames.removeOne(this);
    if (m_target)
        m_target->removeEventFilter(this);
}

bool FocusFrame::keysInUse()
{
    return InputWatch::instance().keys;
}

void FocusFrame::offer(QWidget *control)
{
    if (keysInUse())
        control->setFocus(Qt::OtherFocusReason);
}

void FocusFrame::follow()
{
    QWidget *focus = m_window->focusWidget();
    const bool shown = keysInUse() && m_window->isActiveWindow() && focus && focus != m_window
        && focus->window() == m_window && focus->isVisible() && focus->parentWidget();
    setTarget(shown ? focus : nullptr);
}

void FocusFrame::setTarget(QWidget *target)
{
    if (target != m_target) {
        if (m_target)
            m_target->removeEventFilter(this);
        m_target = target;
        if (m_target)
            m_target->installEventFilter(this);
    }
    if (m_target)
        place();
    else
        hide();
}

void FocusFrame::place()
{
    if (parentWidget() != m_target->parentWidget())
        setParent(m_target->parentWidget());
    const QRect ring = m_target->geometry().adjusted(-Width, -Width, Width, Width);
    setGeometry(ring);
    const QRect inside(QPoint(0, 0), ring.size());
    setMask(QRegion(inside) - QRegion(inside.adjusted(Width, Width, -Width, -Width)));
    raise();
    show();
}

bool FocusFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            place();
            break;
        case QEvent::Hide:
            hide();
            break;
        case QEvent::Show:
            follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Look::color(Look::FocusRing));
    p.setPen(Look::color(Look::FocusEdge));
    p.drawRect(rect().adjusted(Width - 1, Width - 1, -Width, -Width));
}
