// How the real program ends, on a real X display with a window manager:
// closing a page ends it with code 0 and writes nothing; closing the surname
// page only hides it. The pupil is played with xdotool.
// The end itself waits on nothing (no timer, no question), so the time from the
// close to the exit is printed, not asserted: on a busy machine a sanitizer
// build can take longer than a pupil would, and that is not a fault.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Runs an X tool on the test's display; its standard output, trimmed.
QByteArray x(const QProcessEnvironment &env, const QString &tool, const QStringList &args, int timeoutMs = 10'000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(tool, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
    }
    return p.readAllStandardOutput().trimmed();
}

} // namespace

class TestEnding : public QObject
{
    Q_OBJECT
private:
    QProcess m_server;
    QProcess m_windowManager;
    QProcessEnvironment m_env = QProcessEnvironment::systemEnvironment();
    QTemporaryDir m_dir;
    QProcess m_program;
    QElapsedTimer m_sinceClose; // since the last Alt+F4

    // The window on screen whose title is exactly this, if any.
    QByteArray visibleWindow(const QString &title)
    {
        return x(m_env, QStringLiteral("xdotool"),
            { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$') })
            .split('\n')
            .first();
    }

    // The window whose title is exactly this, once it is on screen and the
    // window manager has framed it (so that its keys reach the window).
    QByteArray window(const QString &title, int timeoutMs = 8'000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            const QByteArray id = visibleWindow(title);
            if (!id.isEmpty()
                && x(m_env, QStringLiteral("xprop"),
                    { QStringLiteral("-id"), QString::fromLatin1(id), QStringLiteral("_NET_FRAME_EXTENTS") })
                       .contains('='))
                return id;
            QTest::qWait(100);
        }
        return {};
    }

    // Clicks at a place in the window's client area. The pointer comes from
    // elsewhere, so that the window sees it enter as it would with a pupil.
    void click(const QByteArray &windowId, int left, int top)
    {
        x(m_env, QStringLiteral("xdotool"),
            { QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("1"), QStringLiteral("1") });
        x(m_env, QStringLiteral("xdotool"),
            { QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"),
                QString::fromLatin1(windowId), QString::number(left), QString::number(top), QStringLiteral("click"),
                QStringLiteral("1") });
        QTest::qWait(150);
    }

    // Closes the window as the pupil would, with the window manager's Alt+F4.
    // A window manager that has just started may not have taken its keys yet
    // and pass the first press to the page, which ignores it; a pupil would
    // press again, and so does the test. A page that refuses to close still
    // stays on screen after the third press.
    void close(const QByteArray &windowId)
    {
        for (int press = 0; press < 3; ++press) {
            x(m_env, QStringLiteral("xdotool"),
                { QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::fromLatin1(windowId),
                    QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4") });
            m_sinceClose.start();
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 3'000) {
                if (m_program.state() == QProcess::NotRunning || !isVisible(windowId))
                    return;
                QTest::qWait(100);
            }
            qInfo("Alt+F4 pressed again: the window is still on screen");
        }
    }

    bool isVisible(const QByteArray &windowId)
    {
        return x(m_env, QStringLiteral("xprop"),
            { QStringLiteral("-id"), QString::fromLatin1(windowId), QStringLiteral("WM_STATE") })
            .contains("Normal");
    }

    void startProgram()
    {
        for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(m_dir.filePath(name));
        // Settings in place, so that no error box stands over the intro page.
        QFile settings(m_dir.filePath(QStringLiteral("Save.txt")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("\r\n");
        settings.close();
        // The program as a container or env -i starts it, with no locale at all: its window titles
        // must still reach the tools in UTF-8.
        QProcessEnvironment bare = m_env;
        for (const char *name : { "LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_MESSAGES" })
            bare.remove(QString::fromLatin1(name));
        m_program.setProcessEnvironment(bare);
        m_program.setWorkingDirectory(m_dir.path());
        m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_program.start(QStringLiteral(ANKETA_EXE), {});
        QVERIFY(m_program.waitForStarted());
    }

    // The pupil passes the intro page and chooses class `classX` (its centre
    // on the page), stream Б and "Женский".
    void toCoordinatesAndChoose(int classX)
    {
        const QByteArray intro = window(QStringLiteral("Введение"));
        QVERIFY(!intro.isEmpty());
        click(intro, 492, 642);
        const QByteArray coordinates = window(QStringLiteral("Координаты"));
        QVERIFY(!coordinates.isEmpty());
        click(coordinates, classX, 195);
        click(coordinates, 291, 372); // Б
        click(coordinates, 594, 512); // Женский
        click(coordinates, 484, 693); // Продолжить
    }

    // The program ends after `title`'s window was closed. Ten seconds is the
    // limit of a hang, not of the time taken, which is printed.
    void expectEnd(const QString &title)
    {
        // The close may already have seen it end.
        if (m_program.state() != QProcess::NotRunning && !m_program.waitForFinished(10'000)) {
            const QByteArray still = visibleWindow(title);
            QFAIL(qPrintable(
                QStringLiteral("the program still runs ten seconds after the close; the window \"%1\" is %2")
                    .arg(title, still.isEmpty() ? QStringLiteral("gone") : QStringLiteral("still on screen"))));
        }
        qInfo("ended %lld ms after the close", static_cast<long long>(m_sinceClose.elapsed()));
        QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_program.exitCode(), 0);
        QVERIFY(QDir(m_dir.path()).entryList({ QStringLiteral("*.14c") }, QDir::Files).isEmpty());
    }

private slots:
    void initTestCase()
    {
        for (const char *tool : { "Xvfb", "openbox", "xdotool", "xprop" })
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(), tool);
        m_server.start(QStringLiteral("Xvfb"),
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp") });
        QVERIFY(m_server.waitForReadyRead(10'000));
        const QByteArray display = m_server.readLine().trimmed();
        QVERIFY(!display.isEmpty());
        m_env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(display));
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // xdotool matches Russian titles only in a UTF-8 locale, whatever the test was started with.
        m_env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        m_windowManager.setProcessEnvironment(m_env);
        m_windowManager.start(QStringLiteral("openbox"), { QStringLiteral("--sm-disable") });
        QElapsedTimer t;
        t.start();
        while (
            !x(m_env, QStringLiteral("xprop"), { QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK") })
                 .contains("window id")) {
            QVERIFY2(t.elapsed() < 10'000, "the window manager did not start");
            QTest::qWait(100);
        }
    }

    void cleanup()
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished();
        }
    }

    void cleanupTestCase()
    {
        m_windowManager.kill();
        m_windowManager.waitForFinished();
        m_server.kill();
        m_server.waitForFinished();
    }

    void closingTheIntroPage()
    {
        startProgram();
        const QByteArray intro = window(QStringLiteral("Введение"));
        QVERIFY(!intro.isEmpty());
        close(intro);
        expectEnd(QStringLiteral("Введение"));
    }

    // Shown modally over the intro page, which can then be neither used nor closed.
    void closingTheCoordinatesPage()
    {
        startProgram();
        const QByteArray intro = window(QStringLiteral("Введение"));
        QVERIFY(!intro.isEmpty());
        click(intro, 492, 642);
        const QByteArray coordinates = window(QStringLiteral("Координаты"));
        QVERIFY(!coordinates.isEmpty());
        close(coordinates);
        expectEnd(QStringLiteral("Координаты"));
    }

    void closingTheGradesPage()
    {
        startProgram();
        toCoordinatesAndChoose(739); // 9
        const QByteArray grades = window(QStringLiteral("Оценка за четверть (полугодие, триместр)"));
        QVERIFY(!grades.isEmpty());
        close(grades);
        expectEnd(QStringLiteral("Оценка за четверть (полугодие, триместр)"));
    }

    // Shown modally over the grades page; class 5 has eight rows of grades.
    void closingTheHomeworkPage()
    {
        startProgram();
        toCoordinatesAndChoose(435); // 5
        const QByteArray grades = window(QStringLiteral("Оценка за четверть (полугодие, триместр)"));
        QVERIFY(!grades.isEmpty());
        for (int top : { 32, 84, 143, 198, 256, 314, 365, 416 })
            click(grades, 440, 104 + top + 12);
        click(grades, 584, 710); // ПРОДОЛЖИТЬ
        const QByteArray homework = window(QStringLiteral("Домашняя загруженность"));
        QVERIFY(!homework.isEmpty());
        close(homework);
        expectEnd(QStringLiteral("Домашняя загруженность"));
    }

    // Closing the surname page hides it; the class coordinates page brings it
    // back, and closing that page then ends the program.
    void closingTheSurnamePageHidesIt()
    {
        startProgram();
        QVERIFY(QFile::copy(QStringLiteral(ANKETA_TEST_DATA "/classlist/plain.xls"), m_dir.filePath("9Б.xls")));
        toCoordinatesAndChoose(739);
        QByteArray surname = window(QStringLiteral("Form_FamFile"));
        QVERIFY(!surname.isEmpty());
        close(surname);
        QVERIFY(!m_program.waitForFinished(1000));
        const QByteArray coordinates = window(QStringLiteral("Координаты"));
        click(coordinates, 484, 693);
        surname = window(QStringLiteral("Form_FamFile"));
        QVERIFY(!surname.isEmpty());
        close(coordinates);
        expectEnd(QStringLiteral("Координаты"));
    }
};

QTEST_GUILESS_MAIN(TestEnding)
#include "tst_ending.moc"
