// scripts/check-layers.py on a small source tree planted in a temporary
// folder: the tree as it should be passes, and each breach planted in it
// fails with the one fault that names it. (The project's own tree is the
// CTest test `layers`.)
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// A tree with every layer, each folder including from those below it; a
// relative include, a sub-folder of ui, Qt Core's headers in a model and the
// widget kit with a sub-folder of its own, Qt and the standard library.
const char *const SoundTree[][2] = {
    { "codec/Cp1251.h", "#include <QByteArray>\n" },
    { "codec/Cp1251.cpp", "#include \"codec/Cp1251.h\"\n" },
    { "os/RegularFile.h", "#include <QtCore/QString>\n" },
    { "flow/Route.h", "#include \"codec/Cp1251.h\"\n#include \"os/RegularFile.h\"\n" },
    { "flow/Route.cpp", "#include \"Route.h\"\n#include <QtGlobal>\n" },
    { "subjects/Catalogue.h", "#include \"flow/Route.h\"\n" },
    { "teachers/TeacherChoice.h", "#include \"subjects/Catalogue.h\"\n#include \"codec/Cp1251.h\"\n" },
    { "results/ResultsFile.h", "#include \"subjects/Catalogue.h\"\n" },
    { "results/ResultsFile.cpp", "#include \"results/ResultsFile.h\"\n#include \"os/RegularFile.h\"\n" },
    { "classlist/FirstColumn.h", "#include <QList>\n" },
    { "classlist/ClassListReader.h", "#include \"FirstColumn.h\"\n" },
    { "classlist/ClassListReader.cpp", "#include \"classlist/ClassListReader.h\"\n#include <gsf/gsf-input.h>\n" },
    { "ui/widgets/GlassButton.h", "#include <QPushButton>\n#include <vector>\n" },
    { "ui/widgets/GlassButton.cpp", "#include \"GlassButton.h\"\n#include \"ui/widgets/look/Colours.h\"\n" },
    { "ui/widgets/look/Colours.h", "#include <QColor>\n#include <cmath>\n" },
    { "ui/PageBase.h", "#include \"ui/widgets/GlassButton.h\"\n#include \"flow/Route.h\"\n" },
    { "ui/PageBase.cpp", "#include \"ui/PageBase.h\"\n#include \"codec/Cp1251.h\"\n#include <QPainter>\n" },
    { "classlist/pages/SurnamePage.h", "#include \"classlist/ClassListReader.h\"\n#include \"ui/PageBase.h\"\n" },
    { "flow/pages/IntroPage.h", "#include \"ui/PageBase.h\"\n" },
    { "results/pages/CompletionPage.cpp",
        "#include \"results/ResultsFile.h\"\n#include \"ui/PageBase.h\"\n"
        "#include \"classlist/ClassListReader.h\"\n" },
    { "app/PageFlow.h", "#include \"flow/pages/IntroPage.h\"\n" },
    { "app/main.cpp",
        "#include \"app/PageFlow.h\"\n#include \"classlist/pages/SurnamePage.h\"\n"
        "#include \"teachers/TeacherChoice.h\"\n#include <QApplication>\n" },
    { "report/School.h", "#include \"results/ResultsFile.h\"\n#include \"teachers/TeacherChoice.h\"\n" },
    { "report/main.cpp", "#include \"report/School.h\"\n#include \"classlist/ClassListReader.h\"\n" },
};

// Creates any missing folders on the path, then adds one line and a newline at the end of the
// file. Sound-tree files and planted lines go through the same call, so a planted line naming an
// existing file lands after that file's own includes, and one naming a new file creates it.
void append(const QString &path, const QByteArray &line)
{
    // QFile does not create folders, and planted paths such as ui/frame/ClockBox.h or
    // widgets/Button.h name folders the sound tree lacks.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::Append));
    // The whole line and its newline must be written: for "#include <QColor>" that is 17 + 1 = 18
    // bytes.
    QCOMPARE(f.write(line + '\n'), line.size() + 1);
}

} // namespace

// One data-driven test: each row builds a fresh tree, runs the script once on it, and checks its
// exact output and exit code.
class TestCheckLayers : public QObject
{
    Q_OBJECT
private slots:
    void findsEachBreach_data();
    void findsEachBreach();
};

// Each row holds the lines to plant and the single fault expected, word for word.
void TestCheckLayers::findsEachBreach_data()
{
    // Lines planted in the sound tree, "file: line" (a file that is not there is made).
    QTest::addColumn<QStringList>("planted");
    // What the check prints: nothing, or the one fault.
    QTest::addColumn<QString>("fault");

    // With nothing planted, the script must print nothing and exit with 0.
    QTest::newRow("sound tree") << QStringList {} << "";
    // FirstColumn.h's relative include resolves beside it, to classlist/ClassListReader.h, which
    // already includes FirstColumn.h, so the two units close a circle.
    QTest::newRow("units in a circle") << QStringList { "classlist/FirstColumn.h: #include \"ClassListReader.h\"" }
                                       << "units include one another in a circle: classlist/ClassListReader -> "
                                          "classlist/FirstColumn -> classlist/ClassListReader "
                                          "(classlist/ClassListReader.h includes classlist/FirstColumn.h; "
                                          "classlist/FirstColumn.h includes classlist/ClassListReader.h)";
    // FirstColumn.cpp and FirstColumn.h count as one unit: ClassListReader.h reaches it through
    // the header and it leaves through the new .cpp. That gives Cells -> ClassListReader ->
    // FirstColumn -> Cells, and each step is backed by the include that makes it.
    QTest::newRow("units in a circle through another")
        << QStringList { "classlist/FirstColumn.cpp: #include \"classlist/Cells.h\"",
               "classlist/Cells.h: #include \"classlist/ClassListReader.h\"" }
        << "units include one another in a circle: classlist/Cells -> classlist/ClassListReader -> "
           "classlist/FirstColumn -> classlist/Cells (classlist/Cells.h includes classlist/ClassListReader.h; "
           "classlist/ClassListReader.h includes classlist/FirstColumn.h; classlist/FirstColumn.cpp includes "
           "classlist/Cells.h)";
    // No unit circle is made here, because Look.h includes only Qt. Only the folders loop: ui
    // reaches ui/frame through PageBase.cpp, and ui/frame returns to ui through ClockBox.h.
    QTest::newRow("folders in a circle, one layer")
        << QStringList { "ui/Look.h: #include <QColor>", "ui/frame/ClockBox.h: #include \"ui/Look.h\"",
               "ui/PageBase.cpp: #include \"ui/frame/ClockBox.h\"" }
        << "folders include one another in a circle: ui -> ui/frame -> ui (ui/PageBase.cpp includes "
           "ui/frame/ClockBox.h; ui/frame/ClockBox.h includes ui/Look.h)";
    // The widget kit includes nothing of ours but its own files, not even
    // from the layers ui may include from, and of the rest Qt and the
    // standard library only.
    QTest::newRow("widget kit includes the layer it stands in")
        << QStringList { "ui/Look.h: #include <QColor>", "ui/widgets/GlassButton.cpp: #include \"ui/Look.h\"" }
        << "ui/widgets/GlassButton.cpp includes ui/Look.h: ui/widgets includes nothing of ours but its own files";
    QTest::newRow("widget kit includes a model below ui")
        << QStringList { "ui/widgets/GlassButton.h: #include \"flow/Route.h\"" }
        << "ui/widgets/GlassButton.h includes flow/Route.h: ui/widgets includes nothing of ours but its own files";
    // An own header named in angle brackets still counts as ours; it is named by its path in the
    // tree.
    QTest::newRow("widget kit includes the lowest model")
        << QStringList { "ui/widgets/look/Colours.cpp: #include <os/RegularFile.h>" }
        << "ui/widgets/look/Colours.cpp includes os/RegularFile.h: ui/widgets includes nothing of ours but its "
           "own files";
    // The sound tree lets classlist include gsf, so only the widget kit is held to Qt and the
    // standard library.
    QTest::newRow("widget kit includes a library other than Qt")
        << QStringList { "ui/widgets/GlassButton.cpp: #include <gsf/gsf-input.h>" }
        << "ui/widgets/GlassButton.cpp includes <gsf/gsf-input.h>, which is neither Qt's nor the standard "
           "library's: ui/widgets includes only those and its own files";
    // Qt Core headers such as QByteArray and QList are allowed in models; a widget header is not.
    QTest::newRow("model includes a widget header")
        << QStringList { "classlist/ClassListReader.cpp: #include <QWidget>" }
        << "classlist/ClassListReader.cpp includes <QWidget>, which is not Qt Core: classlist is toolkit-free";
    // A header named with its module folder is judged by that module.
    QTest::newRow("model includes a Qt Widgets header by module")
        << QStringList { "report/School.h: #include <QtWidgets/QLabel>" }
        << "report/School.h includes <QtWidgets/QLabel>, which is not Qt Core: report is toolkit-free";
    QTest::newRow("lowest model includes a Qt Gui header")
        << QStringList { "os/RegularFile.cpp: #include <QImage>" }
        << "os/RegularFile.cpp includes <QImage>, which is not Qt Core: os is toolkit-free";
    // Models sit below ui and may not include upward.
    QTest::newRow("model includes ui") << QStringList { "classlist/ClassListReader.cpp: #include \"ui/PageBase.h\"" }
                                       << "classlist/ClassListReader.cpp includes ui/PageBase.h: classlist may not "
                                          "include from ui";
    // A sub-folder of ui is part of ui for this rule.
    QTest::newRow("model includes a sub-folder of ui")
        << QStringList { "subjects/Catalogue.h: #include \"ui/widgets/GlassButton.h\"" }
        << "subjects/Catalogue.h includes ui/widgets/GlassButton.h: subjects may not include from ui";
    // results and classlist sit side by side, and neither may include the other.
    QTest::newRow("model includes a model beside it")
        << QStringList { "results/ResultsFile.cpp: #include \"classlist/FirstColumn.h\"" }
        << "results/ResultsFile.cpp includes classlist/FirstColumn.h: results may not include from classlist";
    // codec and os share the lowest place, so even these two are kept apart.
    QTest::newRow("lowest model includes the other lowest")
        << QStringList { "codec/Cp1251.cpp: #include \"os/RegularFile.h\"" }
        << "codec/Cp1251.cpp includes os/RegularFile.h: codec may not include from os";
    // A page that includes nothing of ours, so that no circle is made.
    QTest::newRow("ui includes a page") << QStringList { "subjects/pages/GradesPage.h: #include <QWidget>",
        "ui/PageBase.cpp: #include \"subjects/pages/GradesPage.h\"" }
                                        << "ui/PageBase.cpp includes subjects/pages/GradesPage.h: ui may not include "
                                           "from subjects/pages";
    // Pages may include ui and models, but no other feature's pages.
    QTest::newRow("pages include another feature's pages")
        << QStringList { "results/pages/CompletionPage.cpp: #include \"flow/pages/IntroPage.h\"" }
        << "results/pages/CompletionPage.cpp includes flow/pages/IntroPage.h: results/pages may not include from "
           "flow/pages";
    // report may take models but no pages.
    QTest::newRow("report includes a page") << QStringList { "report/main.cpp: #include \"flow/pages/IntroPage.h\"" }
                                            << "report/main.cpp includes flow/pages/IntroPage.h: report may not "
                                               "include from flow/pages";
    // The rule holds in both directions: ui may not include report either.
    QTest::newRow("ui includes report") << QStringList { "ui/PageBase.cpp: #include \"report/School.h\"" }
                                        << "ui/PageBase.cpp includes report/School.h: ui may not include from report";
    QTest::newRow("app includes report") << QStringList { "app/main.cpp: #include \"report/School.h\"" }
                                         << "app/main.cpp includes report/School.h: app may not include from report";
    // Pages sit below app, so they may not include it.
    QTest::newRow("pages include app") << QStringList {
        "results/pages/CompletionPage.cpp: #include \"app/PageFlow.h\""
    } << "results/pages/CompletionPage.cpp includes app/PageFlow.h: results/pages may not include from app";
    // Any top folder must have a place in the script's layer list; the fault names the list to
    // edit.
    QTest::newRow("folder in no layer") << QStringList { "widgets/Button.h: #include <QWidget>" }
                                        << "widgets is in no layer: give it its place in LAYERS in check-layers.py";
}

// Builds the tree under src in a new temporary folder, plants the row's lines, runs the script,
// and compares what it prints.
void TestCheckLayers::findsEachBreach()
{
    QFETCH(QStringList, planted);
    QFETCH(QString, fault);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString src = dir.filePath("src");
    // Each text ends in '\n', and append adds one back, so chopped(1) keeps a single newline;
    // two-line texts keep their inner one.
    for (const auto &[path, text] : SoundTree)
        append(src + '/' + path, QByteArray(text).chopped(1));
    // Each planted entry splits at its first ": " into a path under src and the line to add there.
    for (const QString &line : planted) {
        const qsizetype colon = line.indexOf(QLatin1String(": "));
        append(src + '/' + line.left(colon), line.mid(colon + 2).toUtf8());
    }

    // The interpreter, the script and the Qt Core path come from the ANKETA_ macros, which must be
    // string literals for QStringLiteral; the tree's folder is the last argument.
    QProcess check;
    check.start(QStringLiteral(ANKETA_PYTHON),
        { QStringLiteral(ANKETA_CHECK_LAYERS), QStringLiteral("--qt-core"), QStringLiteral(ANKETA_QT_CORE), src });
    // The test fails if the script does not start or is still running after 60 seconds.
    QVERIFY(check.waitForFinished(60000));
    QCOMPARE(check.exitStatus(), QProcess::NormalExit);
    // Standard error must stay empty, so a Python traceback fails the row even when the exit code
    // matches.
    QCOMPARE(QString::fromUtf8(check.readAllStandardError()), QString());
    // The output must be exactly the fault and one newline, or nothing at all.
    QCOMPARE(QString::fromUtf8(check.readAllStandardOutput()), fault.isEmpty() ? fault : fault + '\n');
    // The script exits with 1 after printing a fault and with 0 on a sound tree.
    QCOMPARE(check.exitCode(), fault.isEmpty() ? 0 : 1);
}

// A core application without widgets is enough, since the test only runs a process and reads
// files.
QTEST_GUILESS_MAIN(TestCheckLayers)
#include "tst_checklayers.moc"
