#pragma once

#include <QString>

class QWidget;

// The message and error boxes of the pages. Tests replace them with a recorder.
class Messages
{
public:
    virtual ~Messages() = default;
    // An error box; returns once the pupil has closed it.
    virtual void error(QWidget *parent, const QString &text) = 0;
    // A message with an OK button; returns once it is acknowledged.
    virtual void message(QWidget *parent, const QString &text) = 0;
    // A message that is shown and closed at once, without waiting for the pupil.
    virtual void flash(QWidget *parent, const QString &text) = 0;
};

class BoxMessages : public Messages
{
public:
    void error(QWidget *parent, const QString &text) override;
    void message(QWidget *parent, const QString &text) override;
    void flash(QWidget *parent, const QString &text) override;
};
