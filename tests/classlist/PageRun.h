#pragma once

#include "PageDriver.h"
#include "TestMessages.h"
#include "TestSession.h"
#include "Text1251.h"
#include "classlist/pages/ClassListGrid.h"
#include "classlist/pages/ClassmatePage.h"
#include "classlist/pages/SurnamePage.h"
#include "codec/Cp1251.h"
#include "flow/AnswerSheet.h"
#include "flow/TestClock.h"
#include "ui/PageBase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The completion page as the class list pages see it: a page that follows them.
class CompletionStandIn : public PageBase
{
public:
    explicit CompletionStandIn(Session &session)
        : PageBase(session, PageId::Completion, QStringLiteral("Завершение работы"), QSize(400, 300), Frame::None)
    {
    }
};

// One pupil's run of class 9 "Б" in a fresh working directory, with the
// pages a test asks for.
struct PageRun : TestSession {
    QTemporaryDir dir;
    QString previousDir = QDir::currentPath();
    std::unique_ptr<CompletionStandIn> completion;
    std::unique_ptr<ClassmatePage> classmates;
    std::unique_ptr<SurnamePage> surname;

    enum Pages { Surname = 1, Classmates = 2, Completion = 4, All = 7 };

    explicit PageRun(int which = All)
    {
        QDir::setCurrent(dir.path());
        sheet.ClassNumber = "9";
        sheet.StreamLetter = cp("Б");
        sheet.formClassListFile();
        classList.workbook = QStringLiteral("9Б.xls");
        if (which & Completion) {
            completion = std::make_unique<CompletionStandIn>(session);
            pages.add(completion.get());
        }
        if (which & Classmates) {
            classmates = std::make_unique<ClassmatePage>(session);
            pages.add(classmates.get());
        }
        if (which & Surname) {
            surname = std::make_unique<SurnamePage>(session);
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

using namespace PageDriver;
