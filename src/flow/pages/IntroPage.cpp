#include "IntroPage.h"

#include "flow/AnswerSheet.h"
#include "flow/Settings.h"
#include "ui/Messages.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/GlassButton.h"
#include "ui/widgets/GlowLabel.h"
#include "ui/widgets/GradientPanel.h"
#include "ui/widgets/Look.h"

namespace
{
const QColor Slate = Look::color(Look::Slate);
}

IntroPage::IntroPage(Session &session)
    : PageBase(session, PageId::Intro, QStringLiteral("Введение"), QSize(1024, 738), Frame::Dialog)
{
    auto *shader = new GradientPanel(this, "Shader1", QRect(0, 0, 1032, 735), Slate, Qt::black);
    new GlowLabel(shader, "sLabelFX1", QStringLiteral("Вас приветствует программа мониторинга качества образования."),
        QRect(123, 39, 826, 57), Controls::font(Look::Arial, 24, true, false, true));
    new GlowLabel(shader, "sLabelFX2",
        QStringLiteral("   Мы предлагаем Вам ответить на несколько простых вопросов.\n"
                       "Приблизительное время ответа на один вопрос -  1 минута.\n"
                       " \n"
                       "                                     Желаем удачи!"),
        QRect(140, 151, 817, 144), Controls::font(Look::Arial, 24, true));
    placeContinue(
        shader, { .name = "AdvGlassButton1", .caption = "Продолжить", .rect = { 352, 624, 280, 37 }, .fontPixels = 21 })
        ->setFocus();
}

void IntroPage::pageActivated()
{
    const Settings::PrefixResult r = Settings::ReadSavePrefix();
    if (r.ok)
        session().sheet.SavePrefix = r.prefix;
    else
        session().messages.error(this, r.error);
}
