#pragma once

#include "ui/PageBase.h"

class GlassButton;
class GlowLabel;
class QLineEdit;

// The completion page: asks for the surname, or only congratulates when the
// surname was picked from the class list; "Выход" stores the record.
class CompletionPage : public PageBase
{
    Q_OBJECT
public:
    explicit CompletionPage(Session &session);

protected:
    void pageActivated() override;
    // "Выход": stores the record.
    void continuePressed() override;

private:
    GlowLabel *m_congratulation;
    GlowLabel *m_prompt;
    GlowLabel *m_hint;
    QLineEdit *m_surname;
    GlassButton *m_exit;
    bool m_storing = false;
    bool m_stored = false;
};
