#pragma once

#include "Session.h"
#include "flow/PageId.h"
#include "flow/Route.h"

#include <QElapsedTimer>
#include <QRect>
#include <QWidget>

class ClockBox;
class GlassButton;

// One page of the questionnaire: a top-level window created once at start-up.
// A page never shows another page: it reports what happened to it (its
// continue did its work, it was activated, its window was closed) and the
// page flow moves on by the route. Activation happens when the page is shown
// and whenever the focus comes to it from another page of the program;
// closing a message box over the page is not an activation. A ring marks the
// control with the keyboard focus while the pupil works with the keys.
class PageBase : public QWidget
{
    Q_OBJECT
public:
    enum class Frame { Dialog, Resizable, None };

    PageBase(Session &session, PageId id, const QString &title, const QSize &clientSize, Frame frame);
    ~PageBase() override;

    PageId id() const { return m_id; }
    Session &session() { return m_session; }

    // The focus came to the page: reports Activated unless the page already
    // had the focus. A showing by the program always counts (force).
    void noteActivated(bool force = false);
    // Runs the page's own activation (FormActivate); the page flow calls it
    // unless the route passes the pupil straight on.
    void runActivation() { pageActivated(); }
    // Called when the program shows another page. The page that had the focus
    // ignores the window system's late report of its own activation, which
    // would otherwise run its activation a second time.
    static void noteHandOver();

signals:
    void reported(PageId page, Route::Trigger trigger);

protected:
    // Where a timed page shows the running test time: the clock box and,
    // unless caption is empty, the caption «Время теста» beside it.
    struct ClockPlace {
        const char *name;
        QRect box;
        int fontPixels;
        QRect caption;
    };
    // The clock of the subject and teacher pages, at the bottom left.
    static constexpr ClockPlace BottomLeftClock {
        .name = "Edit1",
        .box = { 8, 704, 45, 24 },
        .fontPixels = 13,
        .caption = { 61, 705, 97, 20 },
    };
    // The page's glass continue button, its caption in bold Arial.
    struct ContinuePlace {
        const char *name;
        const char *caption; // UTF-8
        QRect rect;
        int fontPixels;
    };

    ClockBox *placeClock(QWidget *parent, const ClockPlace &place);
    // Pressing the button runs continuePressed().
    GlassButton *placeContinue(QWidget *parent, const ContinuePlace &place);

    // What the continue button does; by default it reports that the page is done.
    virtual void continuePressed() { done(); }

    void report(Route::Trigger trigger) { emit reported(m_id, trigger); }
    // The continue button did its work.
    void done() { report(Route::Trigger::Continue); }

    // Runs each time the hidden page is shown (FormShow).
    virtual void pageShown() { }
    // Runs on each activation (FormActivate).
    virtual void pageActivated() { }

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    Session &m_session;
    PageId m_id;
    QElapsedTimer m_handedOver;
};
