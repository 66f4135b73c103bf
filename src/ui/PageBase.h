#pragma once

#include "flow/PageId.h"
#include "flow/Session.h"

#include <QElapsedTimer>
#include <QWidget>

// One page of the questionnaire: a top-level window created once at start-up.
// It carries the close rule and reports activation, which happens when the
// page is first shown and whenever the focus comes to it from another page of
// the program; closing a message box over the page is not an activation.
class PageBase : public QWidget
{
    Q_OBJECT
public:
    enum class Frame { Dialog, Resizable, None };
    enum class CloseRule { EndsProgram, HidesPage };

    PageBase(Session &session, PageId id, const QString &title, const QSize &clientSize, Frame frame, CloseRule rule);
    ~PageBase() override;

    PageId id() const { return m_id; }
    Session &session() { return m_session; }
    CloseRule closeRule() const { return m_rule; }

    // Runs the activation if the focus came from another page.
    void noteActivated();
    // Called when the program shows another page. The page that had the focus
    // ignores the window system's late report of its own activation, which
    // would otherwise run its activation a second time.
    static void noteHandOver();

signals:
    void activated();

protected:
    // Runs each time the hidden page is shown (FormShow).
    virtual void pageShown() { }
    // Runs on each activation (FormActivate).
    virtual void pageActivated() { }

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    Session &m_session;
    PageId m_id;
    CloseRule m_rule;
    QElapsedTimer m_handedOver;
};
