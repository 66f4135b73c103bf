#pragma once

// One whole run with the class list, written once as the pupil's presses and
// played either with the mouse or with the keys alone; both must store the
// same record. The presses are played by the page in front, not in the order
// written: each time a page comes in front, the script's steps for that page
// are played, so a run goes through whatever pages the route shows, in its
// order, and a page added to the route needs only its own steps here.
#include "ManualClock.h"
#include "PageDriver.h"
#include "TestMessages.h"
#include "Text1251.h"
#include "WorkingFolder.h"
#include "app/Pages.h"
#include "app/Questionnaire.h"
#include "classlist/pages/ClassListGrid.h"
#include "flow/TestClock.h"
#include "ui/PageBase.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace ScriptedRun
{

// One press of the pupil on a page: a button, or a row of a class list grid. With the
// keys, the focus is first moved by `tabs` presses of Tab (Shift+Tab when
// negative) from where the page left it, a grid's row is then reached with
// the arrow keys, and `key` presses. `atMs`, when set, is the clock's reading
// (from the run's start) just before the press.
struct Step {
    PageId page;
    const char *control;
    int tabs = 0;
    Qt::Key key = Qt::Key_Space;
    int row = -1;
    qint64 atMs = -1;
};

constexpr Qt::Key Return = Qt::Key_Return;

// Class 9 Б, a girl, the class list plain.xls (Иванов, Петрова, Сидоров,
// Кузнецова, Смирнов). Each page's steps in the order they are pressed.
inline const Step Script[] = {
    { PageId::Intro, "AdvGlassButton1", 0, Return },
    // "5", the first class that can be chosen, has the focus.
    { PageId::Coordinates, "Button9", 4, Return },
    { PageId::Coordinates, "Button13", 1 }, // "Б"
    { PageId::Coordinates, "Button21", 1 }, // "Женский"
    { PageId::Coordinates, "AdvGlassButton1", 0 },
    // The surname: Кузнецова, then Петрова, which counts.
    { PageId::Surname, "AdvStringGrid1", 0, Qt::Key_Space, 3 },
    { PageId::Surname, "AdvStringGrid1", -1, Qt::Key_Space, 1 },
    { PageId::Surname, "AdvGlassButton1", 1, Return },
    // Grades: each answer moves the focus to the first button ("2") of the
    // row it offers; algebra "3", history "НЕТ ОЦЕНКИ", then "5" everywhere,
    // physics and chemistry last; algebra changed to "4".
    { PageId::Grades, "Button2", 1 },
    { PageId::Grades, "Button20", 4, Return },
    { PageId::Grades, "Button24", 3 },
    { PageId::Grades, "Button29", 3 },
    { PageId::Grades, "Button34", 3 },
    { PageId::Grades, "Button39", 3 },
    { PageId::Grades, "Button44", 3 },
    { PageId::Grades, "Button49", 3 },
    { PageId::Grades, "Button9", 3 },
    { PageId::Grades, "Button14", 3, Return },
    { PageId::Grades, "Button3", 3 }, // from continue, Tab starts over at the top
    { PageId::Grades, "Button51", -3, Return, -1, 65'500 },
    // Homework: algebra "20 мин", every other row "0 мин", each where the focus lands.
    { PageId::Homework, "Button3", 2 },
    { PageId::Homework, "Button22", 0 },
    { PageId::Homework, "Button29", 0 },
    { PageId::Homework, "Button36", 0 },
    { PageId::Homework, "Button43", 0 },
    { PageId::Homework, "Button50", 0 },
    { PageId::Homework, "Button57", 0 },
    { PageId::Homework, "Button64", 0 },
    { PageId::Homework, "Button8", 0 },
    { PageId::Homework, "Button15", 0 },
    { PageId::Homework, "Button100", 0 },
    // Distraction: algebra "Весь урок", every other row "5 мин".
    { PageId::Distraction, "Button6", 5 },
    { PageId::Distraction, "Button20", 1 },
    { PageId::Distraction, "Button26", 1 },
    { PageId::Distraction, "Button32", 1 },
    { PageId::Distraction, "Button38", 1 },
    { PageId::Distraction, "Button44", 1 },
    { PageId::Distraction, "Button50", 1 },
    { PageId::Distraction, "Button56", 1 },
    { PageId::Distraction, "Button8", 1 },
    { PageId::Distraction, "Button14", 1 },
    { PageId::Distraction, "Button100", 0, Return },
    // Interest: algebra "7", every other row "0".
    { PageId::Interest, "Button7", 7 },
    { PageId::Interest, "Button03", 0 },
    { PageId::Interest, "Button04", 0 },
    { PageId::Interest, "Button05", 0 },
    { PageId::Interest, "Button06", 0 },
    { PageId::Interest, "Button07", 0 },
    { PageId::Interest, "Button08", 0 },
    { PageId::Interest, "Button09", 0 },
    { PageId::Interest, "Button01", 0 },
    { PageId::Interest, "Button02", 0 },
    { PageId::Interest, "Button100", 0 },
    // Extra disciplines: 1, 0, 9, 4, 2.
    { PageId::Extra, "Button1", 1 },
    { PageId::Extra, "Button01", 0 },
    { PageId::Extra, "Button27", 9 },
    { PageId::Extra, "Button31", 4 },
    { PageId::Extra, "Button38", 2 },
    { PageId::Extra, "Button100", 0 },
    // Favourite teachers: history, biology, geography; the third mark moves
    // the focus to continue; history unmarked and marked again.
    { PageId::Favourite, "Button4", 1 },
    { PageId::Favourite, "Button5", 1, Return },
    { PageId::Favourite, "Button9", 4 },
    { PageId::Favourite, "Button4", 2 },
    { PageId::Favourite, "Button4", 0 },
    { PageId::Favourite, "Button100", 0 },
    // Demanding teachers: informatics, algebra, Russian.
    { PageId::Demanding, "Button10", 7 },
    { PageId::Demanding, "Button1", -7 },
    { PageId::Demanding, "Button8", 5 },
    { PageId::Demanding, "Button100", 0, Qt::Key_Space, -1, 600'400 },
    // Classmates: the first list has the focus; three picks move it to the
    // question's continue, which moves it to the next list.
    { PageId::Classmates, "AdvStringGrid1", 0, Qt::Key_Space, 2 },
    { PageId::Classmates, "AdvStringGrid1", 0, Qt::Key_Space, 0 },
    { PageId::Classmates, "AdvStringGrid1", 0, Qt::Key_Space, 4 },
    { PageId::Classmates, "AdvGlassButton1", 0 },
    { PageId::Classmates, "AdvStringGrid2", 0, Qt::Key_Space, 1 },
    { PageId::Classmates, "AdvStringGrid2", 0, Qt::Key_Space, 1 }, // a marked row resets the question
    { PageId::Classmates, "AdvGlowButton2", -1, Return }, // "Ни кого"
    { PageId::Classmates, "AdvGlassButton2", 0 },
    { PageId::Classmates, "AdvStringGrid3", 0, Qt::Key_Space, 3 },
    { PageId::Classmates, "AdvStringGrid3", 0, Qt::Key_Space, 4 },
    { PageId::Classmates, "AdvGlowButton3", -1 },
    { PageId::Classmates, "AdvGlassButton3", 0 },
    { PageId::Classmates, "AdvStringGrid4", 0, Qt::Key_Space, 4 },
    { PageId::Classmates, "AdvStringGrid4", 0, Qt::Key_Space, 3 },
    { PageId::Classmates, "AdvStringGrid4", 0, Qt::Key_Space, 2 },
    { PageId::Classmates, "AdvStringGrid4", -1, Qt::Key_Space, 1 }, // a fourth pick is ignored
    { PageId::Classmates, "AdvGlassButton4", 1, Return },
    { PageId::Completion, "AdvGlassButton1", 0, Return },
};

inline QByteArray field(const char *utf8, int width = 12)
{
    return cp(utf8).leftJustified(width, ' ');
}

// The record the run stores, field by field.
inline QByteArray expectedRecord()
{
    QByteArray r = field("Петрова") + field("0");
    // Grades, homework, distraction and interest by subject number: algebra,
    // physics, chemistry, history, biology, foreign language, literature,
    // Russian, geography, informatics; the teachers; the extra disciplines.
    r += field("4") + field("5") + field("5") + field("нет", 14) + field("5") + field("5") + field("5") + field("5")
        + field("5") + field("5");
    r += field("20");
    for (int i = 0; i < 9; ++i)
        r += field("0 ");
    r += field("40");
    for (int i = 0; i < 9; ++i)
        r += field("5 ");
    r += field("7");
    for (int i = 0; i < 9; ++i)
        r += field("0");
    r += field("5") + field("9") + field("4");
    r += field("10") + field("1") + field("8");
    r += field("1") + field("0") + field("9") + field("4") + field("2");
    r += field("Сидоров") + field("Иванов") + field("Смирнов");
    r += field("") + field("") + field("");
    r += field("Кузнецова") + field("Смирнов") + field("");
    r += field("Смирнов") + field("Кузнецова") + field("Сидоров");
    r += field("66") + field("600");
    return r;
}

// A run of the questionnaire in the current folder, ended by a flag instead
// of leaving the event loop; the program's pages and route unless `setup`
// says otherwise.
struct Run {
    ManualClock clock { 1'750'000'000'000 };
    TestMessages messages;
    Pages::Setup setup;
    bool ended = false;
    std::unique_ptr<Questionnaire> questionnaire;
    qint64 startMs = 0;

    void start()
    {
        startMs = clock.localNowMs();
        questionnaire = std::make_unique<Questionnaire>(
            clock, messages, [this] { ended = true; }, setup);
        questionnaire->start();
    }
    PageBase *page(PageId id) const { return questionnaire->flow().page(id); }
};

// Waits until the page is shown and is the active window.
inline bool waitForPage(PageBase *page)
{
    return QTest::qWaitFor([page] { return page->isVisible() && page->isActiveWindow(); });
}

// The page in front of the pupil: the flow's page that is shown and is the
// active window; null while there is none.
inline PageBase *inFront(const PageFlow &flow)
{
    for (PageBase *p : flow.pages()) {
        if (p->isVisible() && p->isActiveWindow())
            return p;
    }
    return nullptr;
}

// Plays the script by the page in front: waits for a page to come in front,
// plays that page's steps of the script, and so on, until `stop` holds for the
// page in front (or for null, when none is). A page in front that the script
// has no steps for, or one that stays in front after its steps, fails.
inline void playPages(const PageFlow &flow, std::span<const Step> script,
    const std::function<void(PageBase *, const Step &)> &press, const std::function<bool(PageBase *)> &stop)
{
    PageBase *last = nullptr;
    for (;;) {
        PageBase *front = nullptr;
        bool stopped = false;
        (void)QTest::qWaitFor([&] {
            front = inFront(flow);
            stopped = stop(front);
            return stopped || (front && front != last);
        });
        if (stopped)
            return;
        if (!front) {
            QFAIL(qPrintable(QStringLiteral("No page came in front after «%1».")
                                 .arg(last ? last->windowTitle() : QStringLiteral("the start"))));
        }
        if (front == last)
            QFAIL(qPrintable(QStringLiteral("«%1» stayed in front after its steps.").arg(front->windowTitle())));
        int played = 0;
        for (const Step &step : script) {
            if (step.page != front->id())
                continue;
            press(front, step);
            ++played;
            if (QTest::currentTestFailed()) {
                qWarning("The run stopped at step %d, %s of page %d.", int(&step - script.data()), step.control,
                    int(step.page));
                return;
            }
        }
        if (played == 0) {
            QFAIL(qPrintable(QStringLiteral("«%1» (page %2) is in front, and the script has no steps for it.")
                                 .arg(front->windowTitle())
                                 .arg(int(front->id()))));
        }
        last = front;
    }
}

// With ANKETA_CLICK_PLAN set, each click is also written to that file as the
// page's title and the point in the page, so that the same run can be played
// on the real program with xdotool.
inline void noteClick(PageBase *page, const Step &step)
{
    const QString plan = qEnvironmentVariable("ANKETA_CLICK_PLAN");
    if (plan.isEmpty())
        return;
    QPoint at;
    if (step.row >= 0) {
        auto *grid = page->findChild<ClassListGrid *>(QString::fromLatin1(step.control));
        if (!grid)
            return;
        const QModelIndex index = grid->model()->index(step.row, 0);
        grid->scrollTo(index);
        at = grid->viewport()->mapTo(page, grid->visualRect(index).center());
    } else if (auto *w = page->findChild<QWidget *>(QString::fromLatin1(step.control))) {
        at = w->mapTo(page, w->rect().center());
    }
    QFile out(plan);
    if (out.open(QIODevice::WriteOnly | QIODevice::Append))
        out.write((page->windowTitle() + QStringLiteral("\tclick\t%1\t%2\n").arg(at.x()).arg(at.y())).toUtf8());
}

// Presses with the mouse, by control name.
inline void mouseStep(PageBase *page, const Step &step)
{
    QVERIFY2(waitForPage(page), step.control);
    noteClick(page, step);
    bool pressed
        = step.row < 0 ? PageDriver::press(page, step.control) : PageDriver::pick(page, step.control, step.row);
    QVERIFY2(pressed, step.control);
}

// Presses a key on a widget of the page. With ANKETA_KEY_PLAN set, each press
// is also written to that file as the page's title and the key's name for
// xdotool, so that the same run can be played on the real program.
inline void press(PageBase *page, QWidget *to, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (const QString plan = qEnvironmentVariable("ANKETA_KEY_PLAN"); !plan.isEmpty()) {
        static const QHash<int, QString> names { { Qt::Key_Tab, QStringLiteral("Tab") },
            { Qt::Key_Backtab, QStringLiteral("shift+Tab") }, { Qt::Key_Down, QStringLiteral("Down") },
            { Qt::Key_Up, QStringLiteral("Up") }, { Qt::Key_Space, QStringLiteral("space") },
            { Qt::Key_Return, QStringLiteral("Return") } };
        QFile out(plan);
        if (out.open(QIODevice::WriteOnly | QIODevice::Append))
            out.write((page->windowTitle() + QLatin1Char('\t') + names.value(key) + QLatin1Char('\n')).toUtf8());
    }
    QTest::keyClick(to, key, modifiers);
}

// Presses with the keys only, sent to whatever has the focus.
inline void keyStep(PageBase *page, const Step &step)
{
    QVERIFY2(waitForPage(page), step.control);
    const auto focus = [] { return QApplication::focusWidget(); };
    QVERIFY2(focus() && focus()->window() == page, step.control);
    for (int i = 0; i < qAbs(step.tabs); ++i) {
        if (step.tabs > 0)
            press(page, focus(), Qt::Key_Tab);
        else
            press(page, focus(), Qt::Key_Backtab, Qt::ShiftModifier);
    }
    QCOMPARE(focus()->objectName(), QString::fromLatin1(step.control));
    if (auto *grid = qobject_cast<ClassListGrid *>(focus())) {
        while (grid->currentRow() < step.row)
            press(page, grid, Qt::Key_Down);
        while (grid->currentRow() > step.row)
            press(page, grid, Qt::Key_Up);
        QCOMPARE(grid->currentRow(), step.row);
        press(page, grid, step.key);
        return;
    }
    auto *button = qobject_cast<QAbstractButton *>(focus());
    QVERIFY2(button, step.control);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    press(page, button, step.key);
    // Return shows the press for a moment before it clicks.
    QTRY_COMPARE(clicked.size(), 1);
}

// Plays the script as the pupil of `run`, by the page in front, until the run
// ends or, when given, the page `until` is in front; `each` runs before every step.
inline void play(Run &run, void (*press)(PageBase *, const Step &), const std::function<void(const Step &)> &each = {},
    std::optional<PageId> until = {}, std::span<const Step> script = Script)
{
    playPages(
        run.questionnaire->flow(), script,
        [&](PageBase *page, const Step &step) {
            if (each)
                each(step);
            if (step.atMs >= 0)
                run.clock.set(run.startMs + step.atMs);
            press(page, step);
        },
        [&](PageBase *front) { return run.ended || (until && front && front->id() == *until); });
}

// Puts the class list and an empty Save.txt into the current folder.
inline bool prepareFolder()
{
    QFile save(QStringLiteral("Save.txt"));
    return QFile::copy(QStringLiteral(ANKETA_TEST_DATA "/classlist/plain.xls"), QStringLiteral("9Б.xls"))
        && save.open(QIODevice::WriteOnly);
}

} // namespace ScriptedRun
