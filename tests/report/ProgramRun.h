#pragma once

// Running the report program and the tools that read its outputs back.

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <functional>

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// A program with the arguments; the environment and a step in the child
// before it starts (a resource limit, say) may be given.
inline Run runProgram(const QString &program, const QStringList &args, const QString &workingDir,
    const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
    const std::function<void()> &inChild = {})
{
    QProcess p;
    p.setWorkingDirectory(workingDir);
    p.setProcessEnvironment(env);
    if (inChild)
        p.setChildProcessModifier(inChild);
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(120000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The report program with the arguments, as runProgram.
inline Run runReport(const QStringList &args, const QString &workingDir,
    const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
    const std::function<void()> &inChild = {})
{
    return runProgram(QStringLiteral(ANKETA_REPORT), args, workingDir, env, inChild);
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Debian's own python3, which python3-openpyxl extends, even where another
// python3 comes first on PATH; empty when openpyxl cannot be imported.
inline QString pythonWithOpenpyxl()
{
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), { QStringLiteral("/usr/bin") });
    if (python.isEmpty())
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty() || QProcess::execute(python, { QStringLiteral("-c"), QStringLiteral("import openpyxl") }) != 0)
        return {};
    return python;
}

// The output of a python script given the arguments; empty when it fails.
inline QByteArray runPython(const char *script, const QStringList &args)
{
    const QString python = pythonWithOpenpyxl();
    if (python.isEmpty())
        return {};
    QProcess p;
    p.start(python, QStringList { QStringLiteral("-c"), QString::fromUtf8(script) } + args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// Every part of a workbook (the sheets, the shared strings, the properties)
// as text, one after another.
inline QString workbookText(const QString &path)
{
    static const char script[] = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    for name in z.namelist():
        sys.stdout.write(name + "\n" + z.read(name).decode("utf-8", "replace") + "\n")
)";
    return QString::fromUtf8(runPython(script, { path }));
}

// Debian's chromium, headless, with a profile of its own and nothing fetched.
inline QStringList headlessChromium(const QString &profile)
{
    return { QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
        QStringLiteral("--no-first-run"), QStringLiteral("--disable-background-networking"),
        QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
        QStringLiteral("--user-data-dir=") + profile };
}
