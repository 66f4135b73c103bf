#pragma once

#include "TestMessages.h"
#include "TestSession.h"
#include "flow/AnswerSheet.h"
#include "flow/PageSequence.h"
#include "flow/Session.h"
#include "flow/TestClock.h"
#include "subjects/Unit1_Ball.h"
#include "subjects/Unit2_House.h"
#include "subjects/Unit3_Eff.h"
#include "subjects/Unit4_Intrest.h"
#include "subjects/Unit9_Dop.h"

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
            page = std::make_unique<TForm1_Ball>(session);
            break;
        case PageId::Homework:
            page = std::make_unique<TForm2_House>(session);
            break;
        case PageId::Distraction:
            page = std::make_unique<TForm3_Eff>(session);
            break;
        case PageId::Interest:
            page = std::make_unique<TForm4_Intrest>(session);
            break;
        default:
            page = std::make_unique<TForm_Dop>(session);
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
