// What a screen reader announces: every button and class list on every page
// carries a name; an answer button names its row and its answer.
#include "ScriptedRun.h"
#include "TestSession.h"
#include "subjects/pages/GradesPage.h"
#include "teachers/pages/FavouriteTeachersPage.h"

#include <QAbstractButton>
#include <QDir>
#include <QSet>
#include <QTemporaryDir>

using namespace ScriptedRun;

namespace
{

struct Named {
    PageId page;
    const char *control;
    const char *name; // UTF-8
};

// Class 9: algebra keeps its name.
const Named Names[] = {
    { PageId::Intro, "AdvGlassButton1", "Продолжить" },
    { PageId::Coordinates, "Button9", "9" },
    { PageId::Coordinates, "Button18", "Другое" },
    { PageId::Coordinates, "Button21", "Женский" },
    { PageId::Surname, "AdvStringGrid1", "Выделите свою фамилию в таблице, отметив свое участие в исследованиях." },
    { PageId::Grades, "Button4", "АЛГЕБРА: 5" },
    { PageId::Grades, "Button20", "ИСТОРИЯ: НЕТ ОЦЕНКИ" },
    { PageId::Grades, "Button9", "ФИЗИКА: 5" },
    { PageId::Grades, "Button51", "ПРОДОЛЖИТЬ" },
    { PageId::Homework, "Button7", "АЛГЕБРА: 90 и больше" },
    { PageId::Homework, "Button56", "РУССКИЙ ЯЗЫК: 90 и более" },
    { PageId::Distraction, "Button1", "АЛГЕБРА: Не отвлекаюсь" },
    { PageId::Distraction, "Button18", "ХИМИЯ: Весь урок" },
    { PageId::Interest, "Button00", "АЛГЕБРА: 0" },
    { PageId::Interest, "Button81", "ГЕОГРАФИЯ: 9" },
    { PageId::Extra, "Button27", "СПОРТИВНЫЕ СЕКЦИИ: 9" },
    { PageId::Favourite, "Button1", "АЛГЕБРА" },
    { PageId::Favourite, "Button3", "ХИМИЯ" },
    { PageId::Demanding, "Button10", "ИНФОРМАТИКА" },
    { PageId::Demanding, "Button100", "ПРОДОЛЖИТЬ" },
    { PageId::Classmates, "AdvStringGrid1", "С кем бы Вы хотели сидеть за одной партой?" },
    { PageId::Classmates, "AdvStringGrid4", "Выбирете учащихся на научную олимпиаду" },
    { PageId::Classmates, "AdvGlowButton1", "Ни с кем" },
    { PageId::Classmates, "AdvGlassButton4", "Продолжить" },
    { PageId::Completion, "AdvGlassButton1", "Выход" },
};

QString nameOf(QWidget *page, const char *control)
{
    QWidget *w = page->findChild<QWidget *>(QString::fromLatin1(control));
    return w ? w->accessibleName() : QStringLiteral("<no such control>");
}

} // namespace

class TestAccessibleNames : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void init()
    {
        enterEmptyFolder(m_dir);
        QVERIFY(prepareFolder());
    }

    // Before every press of a whole run, every button and class list the
    // pupil can see on the page in front is named; the names of the table
    // are checked on their page.
    void everyVisibleControlOfARunIsNamed()
    {
        Run run;
        run.start();
        QSet<PageId> walked;
        QList<QString> unnamed;
        int checked = 0;
        play(run, mouseStep, [&](const Step &step) {
            PageBase *page = run.page(step.page);
            for (QAbstractButton *b : page->findChildren<QAbstractButton *>()) {
                if (b->isVisible() && b->accessibleName().isEmpty())
                    unnamed << b->objectName();
            }
            for (ClassListGrid *g : page->findChildren<ClassListGrid *>()) {
                if (g->isVisible() && g->accessibleName().isEmpty())
                    unnamed << g->objectName();
            }
            if (walked.contains(step.page))
                return;
            walked.insert(step.page);
            for (const Named &n : Names) {
                if (n.page == step.page) {
                    QCOMPARE(nameOf(page, n.control), QString::fromUtf8(n.name));
                    ++checked;
                }
            }
        });
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(run.ended);
        QCOMPARE(walked.size(), run.questionnaire->flow().pages().size()); // the run with a list shows every page
        QCOMPARE(checked, int(std::size(Names)));
        QCOMPARE(unnamed, QList<QString>());
    }

    // Below class 7 subject 1 is mathematics, on the answer buttons and the teacher's too.
    void mathematicsBelowClass7()
    {
        TestSession s;
        s.sheet.ClassNumber = "5";
        GradesPage grades(s.session);
        FavouriteTeachersPage favourite(s.session);
        grades.show();
        favourite.show();
        QCOMPARE(nameOf(&grades, "Button4"), QStringLiteral("МАТЕМАТИКА: 5"));
        QCOMPARE(nameOf(&grades, "Button5"), QStringLiteral("МАТЕМАТИКА: НЕТ ОЦЕНКИ"));
        QCOMPARE(nameOf(&favourite, "Button1"), QStringLiteral("МАТЕМАТИКА"));
    }
};

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
