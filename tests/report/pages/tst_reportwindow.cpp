// «Отчёт по анкетам» driven as its user drives it: a survey's folder dropped on
// the window, the classes found, one ticked, the report built and opened; a run
// stopped midway; failures shown in boxes with nothing written.
#include "os/SystemCalls.h"
#include "report/SchoolFixture.h"
#include "report/pages/ReportWindow.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <condition_variable>
#include <mutex>

#include <sys/stat.h>

using Report::ReportWindow;

namespace
{

const QDate Day(2026, 9, 1);

// Catches the URLs the window asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};

// Answers the window's message boxes as they come, noting their texts.
class Boxes : public QObject
{
public:
    Boxes()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->done(answer);
            }
        });
        m_timer.start(10);
    }
    QStringList texts;
    int answer = QMessageBox::Ok;

private:
    QTimer m_timer;
};

// Holds the first call of the file layer's open of a name holding that text, until let go: a run held
// midway, on its own thread, while the window goes on.
struct Hold {
    std::mutex mutex;
    std::condition_variable changed;
    QByteArray ending;
    bool holding = false;
    bool held = false;

    bool isHeld()
    {
        std::lock_guard lock(mutex);
        return held;
    }
    void letGo()
    {
        std::lock_guard lock(mutex);
        holding = false;
        changed.notify_all();
    }
} hold;

Os::Result<Os::System::RawHandle> heldOpen(const Os::NativePath &path, const Os::OpenMode &mode)
{
    {
        std::unique_lock lock(hold.mutex);
        if (hold.holding && !hold.held && QByteArray(path.data(), path.size()).contains(hold.ending)) {
            hold.held = true;
            hold.changed.wait(lock, [] { return !hold.holding; });
        }
    }
    return Os::System::systemCalls().open(path, mode);
}

// The files of the folder «школа» are this login's to see, not to read.
Os::Result<Os::System::RawHandle> refusedResults(const Os::NativePath &path, const Os::OpenMode &mode)
{
    if (Os::displayPath(path).contains(QStringLiteral("школа/")))
        return Os::Status(Os::Fault::Denied, EACCES, Os::Operation::Read);
    return Os::System::systemCalls().open(path, mode);
}

template <class T> T *find(QWidget &window, const char *name)
{
    T *w = window.findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

QStringList foundClasses(QWidget &window)
{
    QStringList names;
    auto *tree = find<QTreeWidget>(window, "foundClasses");
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        names << tree->topLevelItem(i)->text(0);
    return names;
}

void tickOnly(QWidget &window, const QStringList &classes)
{
    auto *tree = find<QTreeWidget>(window, "foundClasses");
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = tree->topLevelItem(i);
        item->setCheckState(0, classes.contains(item->text(0)) ? Qt::Checked : Qt::Unchecked);
    }
}

void dropFolder(QWidget &window, const QString &folder, QPoint at = QPoint(5, 5))
{
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(folder) });
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

quint32 modeOf(const QString &path)
{
    struct stat s {
    };
    return ::stat(QFile::encodeName(path).constData(), &s) == 0 ? s.st_mode & 07777 : 0xFFFF;
}

} // namespace

class TestReportWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<QSettings> m_settings;

    ReportWindow::Setup setup(const QString &survey = QString())
    {
        ReportWindow::Setup s;
        s.surveyFolder = survey;
        s.documents = m_home.filePath(QStringLiteral("Документы"));
        s.settings = m_settings.get();
        s.today = [] { return Day; };
        return s;
    }

    // The window at rest after reading what it was given.
    static void waitIdle(QWidget &window)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!find<QLabel>(window, "foundSummary")->text().isEmpty()
                && !find<QPushButton>(window, "cancel")->isVisible(),
            20000);
    }

private slots:
    void init()
    {
        QVERIFY(m_home.isValid());
        m_settings = std::make_unique<QSettings>(m_home.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        m_settings->clear();
    }

    // A class teacher's way: the folder dropped, one class ticked, the report built into the
    // login's documents and opened; the next start remembers the folder.
    void oneClassFromADroppedFolder()
    {
        UrlCatcher urls;
        const QString shown = ReportWindow::defaultReportFolder(setup().documents, schoolFolder(), Day);
        QCOMPARE(shown, m_home.filePath(QStringLiteral("Документы/Отчёты по анкетам/school 2026-09-01")));
        // One class's report goes beside the whole school's.
        const QString expected = shown + QStringLiteral(" 9Б");
        {
            ReportWindow window(setup());
            window.show();
            waitIdle(window);
            QVERIFY(foundClasses(window).isEmpty());
            QVERIFY(!find<QPushButton>(window, "buildReport")->isEnabled());
            dropFolder(window, schoolFolder());
            QTRY_COMPARE(foundClasses(window).size(), 4);
            waitIdle(window);
            QCOMPARE(foundClasses(window), (QStringList { "5А", "7В", "9Б", "11 (другой)" }));
            QVERIFY2(find<QLabel>(window, "foundSummary")->text().contains(QStringLiteral("записей: 8")),
                qPrintable(find<QLabel>(window, "foundSummary")->text()));
            QCOMPARE(QDir::fromNativeSeparators(find<QLineEdit>(window, "reportFolder")->text()), shown);

            tickOnly(window, { QStringLiteral("9Б") });
            // Enter pressed twice builds once: the second finds the window at work.
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            find<QPushButton>(window, "buildReport")->setFocus();
            for (int press = 0; press < 2; ++press) {
                QVERIFY(QApplication::focusWidget());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            QTRY_VERIFY(find<QPushButton>(window, "openReport")->isVisible());
            QVERIFY(find<QLabel>(window, "doneText")->text().contains(QStringLiteral("9Б")));

            const QByteArray page = readAll(expected + QStringLiteral("/index.html"));
            QVERIFY(page.contains(QStringLiteral("<title>Результаты анкетирования — 9Б</title>").toUtf8()));
            for (const char *other : { "7В", "5А" })
                QVERIFY2(!page.contains(other), other);
            QVERIFY(!readAll(expected + QStringLiteral("/results.csv")).contains("7В"));
            // The report is the login's alone, folders and files, whatever the mask.
            for (const QString &folder : { expected, QFileInfo(expected).path() })
                QCOMPARE(modeOf(folder), 0700u);
            for (const char *file : { "index.html", "results.xlsx", "results.csv" })
                QCOMPARE(modeOf(expected + QLatin1Char('/') + QLatin1String(file)), 0600u);

            for (const char *open : { "openReport", "openTable", "openFolder" })
                find<QPushButton>(window, open)->click();
            QCOMPARE(urls.opened,
                (QList<QUrl> { QUrl::fromLocalFile(expected + QStringLiteral("/index.html")),
                    QUrl::fromLocalFile(expected + QStringLiteral("/results.xlsx")), QUrl::fromLocalFile(expected) }));
            // A folder dropped on the earlier surveys' list is one of them.
            waitIdle(window);
            auto *earlier = find<QWidget>(window, "earlierFolders");
            dropFolder(window, schoolFolder(), earlier->mapTo(&window, earlier->rect().center()));
            waitIdle(window);
            QVERIFY2(find<QLabel>(window, "foundSummary")->text().contains(QStringLiteral("Прошлый опрос")),
                qPrintable(find<QLabel>(window, "foundSummary")->text()));
            QCOMPARE(QDir::fromNativeSeparators(find<QLineEdit>(window, "surveyFolder")->text()), schoolFolder());
            find<QCheckBox>(window, "noNames")->setChecked(true);
            find<QCheckBox>(window, "noTeacherNames")->setChecked(true);
            window.close();
        }
        ReportWindow again(setup(QStringLiteral("/nowhere")));
        QCOMPARE(QDir::fromNativeSeparators(find<QLineEdit>(again, "surveyFolder")->text()), schoolFolder());
        QVERIFY(find<QCheckBox>(again, "noNames")->isChecked());
        QVERIFY(find<QCheckBox>(again, "noTeacherNames")->isChecked());
        again.show();
        QTRY_COMPARE(foundClasses(again).size(), 4);
    }

    // Stopped while reading or while writing, the window comes back to rest and the
    // report written before stays as it was.
    void stopMidway_data()
    {
        QTest::addColumn<QByteArray>("ending");
        QTest::addColumn<bool>("writing");
        QTest::addColumn<QStringList>("classes"); // ticked; none: all
        QTest::newRow("reading") << QByteArray(".14c") << false << QStringList();
        QTest::newRow("writing one class") << QByteArray("results.csv") << true << QStringList { "9Б" };
        QTest::newRow("writing the school") << QByteArray("results.csv") << true << QStringList();
    }
    void stopMidway()
    {
        QFETCH(QByteArray, ending);
        QFETCH(bool, writing);
        QFETCH(QStringList, classes);
        const QString out = m_home.filePath(QStringLiteral("отчёт"));
        ReportWindow window(setup(schoolFolder()));
        window.show();
        waitIdle(window);
        find<QLineEdit>(window, "reportFolder")->setText(out);
        find<QPushButton>(window, "buildReport")->click();
        QTRY_VERIFY(find<QPushButton>(window, "openReport")->isVisible());
        const QByteArray before = readAll(out + QStringLiteral("/index.html"));
        QVERIFY(!before.isEmpty());

        Os::System::calls().open = heldOpen;
        hold.ending = ending;
        hold.held = false;
        hold.holding = true;
        if (writing) {
            if (!classes.isEmpty())
                tickOnly(window, classes);
            find<QPushButton>(window, "buildReport")->click();
        } else {
            // The same folder written anew is read anew.
            find<QLineEdit>(window, "surveyFolder")->setText(schoolFolder() + QLatin1Char('/'));
            QTest::keyClick(find<QLineEdit>(window, "surveyFolder"), Qt::Key_Return);
        }
        QTRY_VERIFY(hold.isHeld());
        QVERIFY(find<QPushButton>(window, "cancel")->isEnabled());
        find<QPushButton>(window, "cancel")->click();
        hold.letGo();
        waitIdle(window);
        Os::System::calls().open = Os::System::systemCalls().open;

        QCOMPARE(readAll(out + QStringLiteral("/index.html")), before);
        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 4); // and the lock
        QLabel *said = find<QLabel>(window, writing ? "doneText" : "foundSummary");
        QVERIFY2(said->text().contains(QStringLiteral("остановлен")), qPrintable(said->text()));
        QCOMPARE(find<QPushButton>(window, "buildReport")->isEnabled(), writing);
        // Stopped once, the next build is not; Enter in a field builds as the button does.
        if (writing) {
            QTest::keyClick(find<QLineEdit>(window, "reportFolder"), Qt::Key_Return);
            waitIdle(window);
            QTRY_VERIFY2(find<QLabel>(window, "doneText")->text().contains(QStringLiteral("записан")),
                qPrintable(find<QLabel>(window, "doneText")->text()));
            QCOMPARE(readAll(out + QStringLiteral("/index.html")) == before, classes.isEmpty());
        }
    }

    // What fails is said in a box, in Russian, with what to do; nothing is written.
    void failuresInBoxes_data()
    {
        QTest::addColumn<QString>("survey");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("said");
        QTest::newRow("no such folder") << "нет такой"
                                        << "отчёт"
                                        << "не найдена";
        QTest::newRow("a file for the folder") << "файл.txt"
                                               << "отчёт"
                                               << "файл, а не папка";
        QTest::newRow("no results files") << "пустая"
                                          << "отчёт"
                                          << "нет ни одного файла результатов";
        QTest::newRow("report folder is a file") << schoolFolder() << "файл.txt"
                                                 << "файл.txt";
        // The login may not read the files found (as root may read anything, the open is refused).
        QTest::newRow("files not readable") << "школа"
                                            << "отчёт"
                                            << "нет прав на чтение";
    }
    void failuresInBoxes()
    {
        QFETCH(QString, survey);
        QFETCH(QString, report);
        QFETCH(QString, said);
        QTemporaryDir work;
        QVERIFY(QDir(work.path()).mkdir(QStringLiteral("пустая")));
        QFile file(work.filePath(QStringLiteral("файл.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("не папка") > 0);
        file.close();
        QVERIFY(QDir(work.path()).mkdir(QStringLiteral("школа")));
        QVERIFY(
            QFile::copy(schoolFolder() + QStringLiteral("/920.14c"), work.filePath(QStringLiteral("школа/920.14c"))));
        Os::System::calls().open = refusedResults;
        Boxes boxes;
        ReportWindow window(setup(schoolFolder()));
        window.show();
        waitIdle(window);
        find<QLineEdit>(window, "reportFolder")->setText(QDir(work.path()).absoluteFilePath(report));
        auto *surveyField = find<QLineEdit>(window, "surveyFolder");
        if (survey != schoolFolder()) {
            surveyField->setText(QDir(work.path()).absoluteFilePath(survey));
            QTest::keyClick(surveyField, Qt::Key_Return);
            waitIdle(window);
            QVERIFY(!find<QPushButton>(window, "buildReport")->isEnabled());
        } else {
            find<QPushButton>(window, "buildReport")->click();
            waitIdle(window);
        }
        Os::System::calls().open = Os::System::systemCalls().open;
        QTRY_COMPARE(boxes.texts.size(), 1);
        QVERIFY2(
            boxes.texts[0].contains(said) && boxes.texts[0].contains(QStringLiteral("укажите"), Qt::CaseInsensitive),
            qPrintable(boxes.texts[0]));
        // The window has no command line to point to.
        QVERIFY2(!boxes.texts[0].contains(QStringLiteral("ключ")), qPrintable(boxes.texts[0]));
        QVERIFY(!QFileInfo::exists(work.filePath(QStringLiteral("отчёт"))));
        QCOMPARE(readAll(file.fileName()), QByteArray("не папка"));
    }

    // A folder others may read is written into only when the user says so.
    void asksBeforeAFolderOthersMayRead_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("written");
        QTest::newRow("everyone's, no") << 0755 << int(QMessageBox::No) << true << false;
        QTest::newRow("everyone's, yes") << 0755 << int(QMessageBox::Yes) << true << true;
        QTest::newRow("the group's, no") << 0750 << int(QMessageBox::No) << true << false;
        QTest::newRow("mine alone") << 0700 << int(QMessageBox::No) << false << true;
    }
    void asksBeforeAFolderOthersMayRead()
    {
        QFETCH(int, mode);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, written);
        QTemporaryDir work;
        const QString out = work.filePath(QStringLiteral("общая"));
        QVERIFY(QDir().mkdir(out) && ::chmod(QFile::encodeName(out).constData(), mode_t(mode)) == 0);
        Boxes boxes;
        boxes.answer = answer;
        ReportWindow window(setup(schoolFolder()));
        window.show();
        waitIdle(window);
        find<QLineEdit>(window, "reportFolder")->setText(out);
        find<QPushButton>(window, "buildReport")->click();
        waitIdle(window);
        QCOMPARE(boxes.texts.size(), asked ? 1 : 0);
        if (asked)
            QVERIFY2(boxes.texts[0].contains(QStringLiteral("другие пользователи")), qPrintable(boxes.texts[0]));
        QTRY_COMPARE(QFileInfo::exists(out + QStringLiteral("/index.html")), written);
    }

    // A report folder chosen stays chosen, for another survey and the next start; one made
    // from the survey's name follows the survey.
    void remembersAChosenReportFolder()
    {
        const QString chosen = m_home.filePath(QStringLiteral("мои отчёты"));
        {
            ReportWindow window(setup(schoolFolder()));
            find<QLineEdit>(window, "reportFolder")->setText(chosen);
            window.close();
        }
        Boxes boxes; // the folders typed are not there
        ReportWindow window(setup(schoolFolder()));
        window.show();
        waitIdle(window);
        auto *report = find<QLineEdit>(window, "reportFolder");
        QCOMPARE(report->text(), chosen);
        auto *survey = find<QLineEdit>(window, "surveyFolder");
        survey->setText(QStringLiteral("/другой опрос"));
        QTest::keyClick(survey, Qt::Key_Return);
        waitIdle(window);
        QCOMPARE(report->text(), chosen);
        report->setText(ReportWindow::defaultReportFolder(setup().documents, QStringLiteral("/другой опрос"), Day));
        survey->setText(QStringLiteral("/третий"));
        QTest::keyClick(survey, Qt::Key_Return);
        waitIdle(window);
        QCOMPARE(QDir::fromNativeSeparators(report->text()),
            ReportWindow::defaultReportFolder(setup().documents, QStringLiteral("/третий"), Day));
        window.close();
    }

    void defaultReportFolder_data()
    {
        QTest::addColumn<QString>("survey");
        QTest::addColumn<QStringList>("classes");
        QTest::addColumn<QString>("folder");
        const QStringList all;
        QTest::newRow("a folder") << "/школа/опрос весна" << all << "/д/Отчёты по анкетам/опрос весна 2026-09-01";
        QTest::newRow("ending in a slash") << "/школа/9Б/" << all << "/д/Отчёты по анкетам/9Б 2026-09-01";
        QTest::newRow("a drive") << "C:/" << all << "/д/Отчёты по анкетам/опрос 2026-09-01";
        QTest::newRow("none") << "" << all << "/д/Отчёты по анкетам/опрос 2026-09-01";
        QTest::newRow("some classes") << "/школа/весна" << QStringList { "9Б", "10А" }
                                      << "/д/Отчёты по анкетам/весна 2026-09-01 9Б 10А";
    }
    void defaultReportFolder()
    {
        QFETCH(QString, survey);
        QFETCH(QStringList, classes);
        QFETCH(QString, folder);
        QCOMPARE(ReportWindow::defaultReportFolder(QStringLiteral("/д"), survey, Day, classes), folder);
    }
};

QTEST_MAIN(TestReportWindow)
#include "tst_reportwindow.moc"
