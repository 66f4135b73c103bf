#pragma once

#include "ui/Messages.h"

#include <QStringList>
#include <functional>

// Records the boxes a page would show instead of showing them.
class TestMessages : public Messages
{
public:
    QStringList errors;
    QStringList messages;
    QStringList flashes;
    // Runs while an error box would be open, e.g. to act as the pupil.
    std::function<void()> onError;
    // Runs while a message box waits for the pupil.
    std::function<void()> onMessage;

    void error(QWidget *, const QString &text) override
    {
        errors << text;
        if (onError)
            onError();
    }
    void message(QWidget *, const QString &text) override
    {
        messages << text;
        if (onMessage)
            onMessage();
    }
    void flash(QWidget *, const QString &text) override { flashes << text; }
};
