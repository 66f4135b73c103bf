#pragma once

#include "TestMessages.h"
#include "TestSession.h"
#include "flow/AnswerSheet.h"
#include "flow/TestClock.h"
#include "subjects/pages/DistractionPage.h"
#include "subjects/pages/ExtraDisciplinesPage.h"
#include "subjects/pages/GradesPage.h"
#include "subjects/pages/HomeworkPage.h"
#include "subjects/pages/InterestPage.h"

#include <QLabel>
#include <QPushButton>
#include <memory>

// One question page alone in a run: the sequence holds only this page, so the
// pages it shows next are just logged in shown().
struct SubjectPageFixture : TestSession {
    static constexpr qint64 StartMs = 1'700'000'000'000;

    std::unique_ptr<SubjectForm> page;

    SubjectPageFixture(PageId id, const QByteArray &classNumber)
        : TestSession(StartMs)
    {
        sheet.ClassNumber = classNumber;
        switch (id) {
        case PageId::Grades:
            page = std::make_unique<GradesPage>(session);
            break;
        case PageId::Homework:
            page = std::make_unique<HomeworkPage>(session);
            break;
        case PageId::Distraction:
            page = std::make_unique<DistractionPage>(session);
            break;
        case PageId::Interest:
            page = std::make_unique<InterestPage>(session);
            break;
        default:
            page = std::make_unique<ExtraDisciplinesPage>(session);
            break;
        }
        pages.add(page.get());
    }

    void show() { pages.ShowPage(page->id()); }
    QPushButton *button(const QByteArray &name) const
    {
        return page->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    QLabel *label(const QByteArray &name) const { return page->findChild<QLabel *>(QString::fromLatin1(name)); }
};
