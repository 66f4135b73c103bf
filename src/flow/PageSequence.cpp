#include "PageSequence.h"

#include "AnswerSheet.h"
#include "Cp1251.h"
#include "ui/PageBase.h"

#include <QCoreApplication>
#include <QFileInfo>

PageSequence::PageSequence(const AnswerSheet &sheet, std::function<void()> onEnd)
    : m_sheet(sheet)
    , m_onEnd(std::move(onEnd))
{
    if (!m_onEnd) {
        m_onEnd = [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); };
    }
}

void PageSequence::add(PageBase *page)
{
    m_pages[size_t(page->id())] = page;
}

void PageSequence::ShowPage(PageId id)
{
    m_shown.append(id);
    PageBase::noteHandOver();
    PageBase *p = page(id);
    if (!p)
        return;
    p->show();
    p->raise();
    p->activateWindow();
    p->noteActivated();
}

void PageSequence::ShowPageModal(PageId id)
{
    for (PageBase *p : m_pages) {
        if (p && p->isVisible() && p->id() != id)
            p->setEnabled(false);
    }
    ShowPage(id);
}

void PageSequence::hidePage(PageId id)
{
    if (PageBase *p = page(id))
        p->hide();
}

void PageSequence::closeAll()
{
    for (PageBase *p : m_pages) {
        if (p)
            p->hide();
    }
}

void PageSequence::RequestEnd()
{
    if (m_endRequested)
        return;
    m_endRequested = true;
    m_onEnd();
}

bool PageSequence::ClassListExists() const
{
    return QFileInfo(Cp1251::fileName(m_sheet.ClassListFile)).isFile();
}
