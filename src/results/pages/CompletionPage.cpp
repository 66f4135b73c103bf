#include "CompletionPage.h"

#include "classlist/ClassListState.h"
#include "codec/Cp1251.h"
#include "flow/AnswerSheet.h"
#include "results/Completion.h"
#include "results/ResultsFile.h"
#include "ui/Messages.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/GlassButton.h"
#include "ui/widgets/GlowLabel.h"
#include "ui/widgets/GradientPanel.h"
#include "ui/widgets/Look.h"

#include <QLineEdit>
#include <QScopedValueRollback>
#include <QValidator>

namespace
{

// Lets into the surname box only what the results file can hold: characters
// of Windows-1251, and no control characters.
class SurnameValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        for (const QChar c : input) {
            if (c.unicode() < 32 || c.unicode() == 127 || !Cp1251::canHold(c))
                return Invalid;
        }
        return Acceptable;
    }
    void fixup(QString &input) const override
    {
        QString kept;
        for (const QChar c : input) {
            if (c.unicode() >= 32 && c.unicode() != 127 && Cp1251::canHold(c))
                kept += c;
        }
        input = kept;
    }
};

} // namespace

CompletionPage::CompletionPage(Session &session)
    : PageBase(session, PageId::Completion, QStringLiteral("Завершение работы"), QSize(1134, 767), Frame::None)
{
    auto *shader = new GradientPanel(this, "Shader1", QRect(-60, 2, 1192, 759), Look::color(Look::Slate), Qt::black);
    const QString &arial = Look::Arial;
    // The controls stand on the gradient panel, places in the panel's coordinates.
    m_congratulation = new GlowLabel(shader, "sLabelFX3", QStringLiteral("Вы успешно прошли тестирование"),
        QRect(389, 48, 524, 60), Controls::font(arial, 27, true, true, true));
    m_congratulation->hide();
    m_prompt = new GlowLabel(shader, "sLabelFX1", QStringLiteral("Просьба ввести свою фамилию:"),
        QRect(406, 95, 479, 60), Controls::font(arial, 27, true, true, true));
    m_hint = new GlowLabel(shader, "sLabelFX2", QStringLiteral("(Указывать имя и отчество не надо.)"),
        QRect(438, 151, 404, 51), Controls::font(arial, 19, true, true));

    m_surname = new QLineEdit(shader);
    m_surname->setObjectName(QStringLiteral("Edit1"));
    m_surname->setGeometry(412, 296, 465, 45);
    m_surname->setFont(Controls::font(Look::SansSerif, 32));
    m_surname->setValidator(new SurnameValidator(m_surname));
    m_surname->setAccessibleName(m_prompt->text());
    QPalette p = m_surname->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    m_surname->setPalette(p);

    m_exit = placeContinue(
        shader, { .name = "AdvGlassButton1", .caption = "Выход", .rect = { 492, 576, 280, 40 }, .fontPixels = 24 });
    connect(m_surname, &QLineEdit::returnPressed, m_exit, &QPushButton::click);

    placeClock(
        shader, { .name = "Edit2", .box = { 65, 690, 45, 24 }, .fontPixels = 13, .caption = { 117, 691, 97, 20 } });
}

void CompletionPage::pageActivated()
{
    const bool fromList = session().sheet.SurnameFromList;
    // The surname box holds the name picked from the class list.
    if (fromList && !session().classList.pickedSurname.isEmpty())
        m_surname->setText(Cp1251::toUnicode(session().classList.pickedSurname));
    m_congratulation->setVisible(fromList);
    m_prompt->setVisible(!fromList);
    m_hint->setVisible(!fromList);
    m_surname->setVisible(!fromList);
    if (fromList)
        m_exit->setFocus();
    else
        m_surname->setFocus();
}

void CompletionPage::continuePressed()
{
    // One pupil, one record: a press that comes while a store runs (a message
    // box or a wait for the lock lets events through) or after the record is
    // stored does nothing.
    if (m_storing || m_stored)
        return;
    QScopedValueRollback busy(m_storing, true);
    AnswerSheet &sheet = session().sheet;
    const Completion::Exit exit = Completion::prepareExit(sheet, Cp1251::fromUnicode(m_surname->text()));

    // Once the first message was acknowledged, a second one does not wait.
    const QString unreal = QString::fromUtf8(Completion::UnrealValueMessage);
    for (int i = 0; i < exit.unrealValues; ++i) {
        if (i == 0)
            session().messages.message(this, unreal);
        else
            session().messages.flash(this, unreal);
    }

    // The program ends only once the record is stored: a failed store keeps
    // the page, and "Выход" can be pressed again when the cause is mended.
    const ResultsFile::StoreResult stored = ResultsFile::StoreRecord(exit.fileName, exit.record);
    if (!stored.ok) {
        session().messages.error(this,
            stored.error
                + QStringLiteral("\n\nОтветы не потеряны: устраните причину "
                                 "и нажмите «Выход» ещё раз."));
        return;
    }
    m_stored = true;
    m_exit->setEnabled(false);
    m_surname->setEnabled(false);
    report(Route::Trigger::Stored);
}
