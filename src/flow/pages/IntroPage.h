#pragma once

#include "ui/PageBase.h"

class GlassButton;

// The intro page: the greeting, and "Save.txt" read on activation.
class IntroPage : public PageBase
{
    Q_OBJECT
public:
    explicit IntroPage(Session &session);

protected:
    void pageActivated() override;
};
