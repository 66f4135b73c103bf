#pragma once

#include "TestMessages.h"
#include "TestSession.h"
#include "Text1251.h"
#include "classlist/Unit10_FamFile.h"
#include "classlist/Unit_Psychology1.h"
#include "flow/AnswerSheet.h"
#include "flow/Cp1251.h"
#include "flow/PageSequence.h"
#include "flow/Session.h"
#include "flow/TestClock.h"
#include "ui/ClassListGrid.h"
#include "ui/PageBase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The completion page as the class list pages see it: a page with a surname box.
class CompletionStandIn : public PageBase
{
public:
    explicit CompletionStandIn(Session &session)
        : PageBase(session, PageId::Completion, QStringLiteral("Завершение работы"), QSize(400, 300), Frame::None,
            CloseRule::EndsProgram)
        , box(new QLineEdit(this))
    {
        box->setObjectName(QStringLiteral("Edit1"));
    }
    QLineEdit *box;
};

// One pupil's run of class 9 "Б" in a fresh working directory, with the
// pages a test asks for.
struct PageRun : TestSession {
    QTemporaryDir dir;
    QString previousDir = QDir::currentPath();
    std::unique_ptr<CompletionStandIn> completion;
    std::unique_ptr<TForm_Psychology1> classmates;
    std::unique_ptr<TForm_FamFile> surname;

    enum Pages { Surname = 1, Classmates = 2, Completion = 4, All = 7 };

    explicit PageRun(int which = All)
    {
        QDir::setCurrent(dir.path());
        sheet.ClassNumber = "9";
        sheet.StreamLetter = cp("Б");
        sheet.formClassListFile();
        if (which & Completion) {
            completion = std::make_unique<CompletionStandIn>(session);
            pages.add(completion.get());
        }
        if (which & Classmates) {
            classmates = std::make_unique<TForm_Psychology1>(session);
            pages.add(classmates.get());
        }
        if (which & Surname) {
            surname = std::make_unique<TForm_FamFile>(session);
            pages.add(surname.get());
        }
    }
    ~PageRun() { QDir::setCurrent(previousDir); }

    // Puts a fixture in place as the class's workbook, "9Б.xls".
    bool workbook(const char *fixture)
    {
        QFile::remove(QStringLiteral("9Б.xls"));
        return QFile::copy(
            QStringLiteral(ANKETA_TEST_DATA "/classlist/") + QLatin1String(fixture), QStringLiteral("9Б.xls"));
    }

    void show(PageId id)
    {
        pages.ShowPage(id);
        QApplication::processEvents();
    }
};

inline ClassListGrid *grid(QWidget *page, const char *name)
{
    return page->findChild<ClassListGrid *>(QString::fromLatin1(name));
}

// Presses a row's name with the mouse, scrolling it into view first; false
// when the grid cannot be seen.
[[nodiscard]] inline bool clickName(QWidget *page, const char *gridName, int row)
{
    ClassListGrid *g = grid(page, gridName);
    if (!g || !g->isVisible() || row >= g->rowCount())
        return false;
    const QModelIndex index = g->model()->index(row, 0);
    g->scrollTo(index);
    const QPoint at = g->visualRect(index).center();
    if (!g->viewport()->rect().contains(at))
        return false;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    return true;
}

// Clicks a button found by its control name; false when it cannot be seen.
[[nodiscard]] inline bool clickButton(QWidget *page, const char *name)
{
    auto *button = page->findChild<QPushButton *>(QString::fromLatin1(name));
    if (!button || !button->isVisible())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

inline QStringList names(ClassListGrid *g)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->name(r);
    return out;
}

inline QStringList marks(ClassListGrid *g)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->mark(r).trimmed();
    return out;
}
