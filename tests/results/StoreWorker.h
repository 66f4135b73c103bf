#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStringList>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

// A store_worker process (store_worker.cpp tells its arguments and what it
// prints). One the test has not waited for is killed with it, and on Linux one
// the test leaves behind by dying is killed too.
class StoreWorker
{
public:
    StoreWorker() = default;
    StoreWorker(const StoreWorker &) = delete;
    StoreWorker &operator=(const StoreWorker &) = delete;
    ~StoreWorker()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(-1);
        }
    }

    // Starts it; whether it runs. It lies beside the test's own program.
    bool start(const QStringList &arguments)
    {
#ifdef Q_OS_LINUX
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
#endif
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(STORE_WORKER)), arguments);
        return m_process.waitForStarted(-1);
    }
    // Reads one line, without its line feed; false at the end of the output.
    bool readLine(QByteArray &line)
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(60000) && !m_process.canReadLine())
                return false;
        }
        line = m_process.readLine().chopped(1);
        return true;
    }
    // Its standard input ends: a worker told to wait for it starts storing.
    void go()
    {
        m_process.closeWriteChannel();
    }
    // Killed at once, as a power cut would stop it (SIGKILL, or TerminateProcess on Windows).
    void kill()
    {
        m_process.kill();
    }
    // Waits for the end; whether it exited by itself with the status 0.
    bool succeeded()
    {
        m_process.waitForFinished(-1);
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    // Waits for the end; every whole line it printed after those already read.
    QList<QByteArray> restOfOutput()
    {
        m_process.waitForFinished(-1);
        QList<QByteArray> lines = m_process.readAllStandardOutput().split('\n');
        lines.removeLast(); // what follows the last line feed: empty unless a kill cut a line short
        return lines;
    }
    QProcess &process()
    {
        return m_process;
    }

private:
    QProcess m_process;
};
