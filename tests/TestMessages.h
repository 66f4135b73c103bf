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

    void error(QWidget *, const QString &text) override
    {
        errors << text;
        if (onError)
            onError();
    }
    void message(QWidget *, const QString &text) override { messages << text; }
    void flash(QWidget *, const QString &text) override { flashes << text; }
};
