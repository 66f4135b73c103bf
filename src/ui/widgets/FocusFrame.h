#pragma once

#include <QPointer>
#include <QWidget>

// A bright ring just outside the control that has the keyboard focus, so that
// a pupil working with the keys sees on the dark pages which control Space and
// Return act on. Each page window has one; it follows the focus inside its
// window. The ring shows once a key is pressed: a mouse press anywhere in
// the program hides it until the next key press, so a pupil with the mouse
// sees the pages as before. It takes no mouse presses and moves nothing.
class FocusFrame : public QWidget
{
    Q_OBJECT
public:
    // The ring's width in pixels: its outer part bright, the pixel next to
    // the control dark.
    static constexpr int Width = 3;

    explicit FocusFrame(QWidget *window);
    ~FocusFrame() override;

    // The control the ring is drawn around, or null while it is hidden.
    QWidget *target() const { return m_target; }
    // Whether a key was pressed after the last mouse press in the program
    // (false before either).
    static bool keysInUse();
    // Gives the focus to a control a key press has just offered (the next
    // row, a continue button). After a mouse press the focus stays where the
    // pupil clicked, as it always has.
    static void offer(QWidget *control);

    // Puts the ring around the window's focus widget, or hides it.
    void follow();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setTarget(QWidget *target);
    void place();

    QWidget *m_window;
    QPointer<QWidget> m_target;
};
