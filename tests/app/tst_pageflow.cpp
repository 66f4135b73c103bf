// The page flow: close rules, modal showings and the end.
#include "TestSession.h"
#include "Text1251.h"
#include "flow/AnswerSheet.h"
#include "flow/Cp1251.h"
#include "flow/TestClock.h"
#include "pages/PageBase.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// A page with nothing on it, standing in for a page these tests do not need.
class StandIn : public PageBase
{
public:
    StandIn(Session &s, PageId id)
        : PageBase(s, id, QStringLiteral("stand-in"), QSize(200, 100), Frame::Dialog)
    {
    }
    int activations = 0;

protected:
    void pageActivated() override { ++activations; }
};

using Fixture = TestSession;

} // namespace

class PageFlowTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void init()
    {
        QDir::setCurrent(m_dir.path());
        for (const QString &name : QDir().entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            QFileInfo(name).isDir() ? QDir(name).removeRecursively() : QFile::remove(name);
    }

    void closeRules()
    {
        Fixture f;
        StandIn ends(f.session, PageId::Grades);
        StandIn hides(f.session, PageId::Surname);
        f.pages.add(&ends);
        f.pages.add(&hides);
        f.pages.ShowPage(PageId::Surname);
        hides.close();
        QVERIFY(!hides.isVisible());
        QCOMPARE(f.ends, 0);

        f.pages.ShowPage(PageId::Grades);
        f.pages.ShowPageModal(PageId::Surname);
        QVERIFY(!ends.isEnabled());
        ends.close(); // unusable under the modal page: it cannot be closed either
        QVERIFY(ends.isVisible());
        QCOMPARE(f.ends, 0);

        ends.setEnabled(true);
        ends.close();
        QCOMPARE(f.ends, 1);
        f.pages.RequestEnd();
        QCOMPARE(f.ends, 1); // asking twice is harmless
    }
};

QTEST_MAIN(PageFlowTest)
#include "tst_pageflow.moc"
