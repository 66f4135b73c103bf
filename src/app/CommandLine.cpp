// The command line is read by hand rather than with QCommandLineParser: it must
// be read before the application object exists, beside the toolkit's own
// options, which QCommandLineParser would take for unknown ones or for the folder.
#include "CommandLine.h"

#include "ScreenScaleRules.h"
#include "ui/Messages.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace
{
// The toolkit's options that take a value in the next argument.
bool toolkitOptionWithValue(QString arg)
{
    // Only the single-dash spellings are listed. A form with a value after "=", such as
    // "-platform=xcb", does not match and takes no next argument.
    static const char *const Options[] = { "-platform", "-platformpluginpath", "-platformtheme", "-plugin",
        "-qwindowgeometry", "-qwindowicon", "-qwindowtitle", "-display", "-geometry", "-style", "-stylesheet",
        "-session", "-name", "-title", "-qmljsdebugger" };
    // One dash is dropped so that "--style" matches as "-style". "---style" becomes "--style" and
    // matches nothing.
    if (arg.startsWith(QLatin1String("--")))
        arg.remove(0, 1);
    for (const char *option : Options) {
        if (arg == QLatin1String(option))
            return true;
    }
    return false;
}

// Every refusal from parse goes through here, so each one ends with the same pointer to --help.
// The folder and scale are left at their defaults.
CommandLine fail(const QString &text)
{
    CommandLine line;
    line.action = CommandLine::Action::Fail;
    line.text = text + QStringLiteral("\nСправка: anketa --help\n");
    return line;
}

// `where` names the source of the value (the variable or the parameter), so the user knows which
// one to correct. The range in the text is not checked here; parseForced decides.
QString badScale(const QString &value, const QString &where)
{
    return QStringLiteral("Масштаб «%1» (%2) не подходит: нужно число от 0.3 до 4, например 0.8.").arg(value, where);
}
} // namespace

QString CommandLineText::version()
{
    // ANKETA_VERSION must be a string literal at build time, because it is joined to the literal
    // by the compiler.
    return QStringLiteral("anketa " ANKETA_VERSION);
}

QString CommandLineText::usage()
{
    return QStringLiteral("Использование: anketa [ПАРАМЕТРЫ] [ПАПКА]\n"
                          "Анкета школьника: проводит ученика по страницам анкеты и дописывает его ответы\n"
                          "в файл результатов класса.\n"
                          "\n"
                          "  ПАПКА           рабочая папка: в ней лежат Save.txt и списки классов (9Б.xls),\n"
                          "                  в неё (или по пути из Save.txt) пишутся результаты.\n"
                          "                  Без неё рабочей остаётся текущая папка.\n"
                          "  --scale=ЧИСЛО   масштаб страниц, например 0.8 (от 0.3 до 4). Без него масштаб\n"
                          "                  выбирается сам: 1, если страницы помещаются на экране, иначе\n"
                          "                  наибольший, при котором помещаются. То же задаёт переменная\n"
                          "                  окружения ANKETA_SCALE.\n"
                          "  -h, --help      показать эту справку и выйти\n"
                          "  -v, --version   показать версию и выйти\n");
}

// ANKETA_SCALE is read first so that any --scale overrides it, and the last --scale given wins.
// The arguments are scanned left to right and the first decisive one wins: "--help --foo" prints
// the usage, but "--foo --help" fails. The scale is checked only after the loop, so a bad scale
// does not block --help or --version.
CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine line;
    std::optional<QString> scaleText;
    QString scaleWhere;
    if (qEnvironmentVariableIsSet("ANKETA_SCALE")) {
        scaleText = qEnvironmentVariable("ANKETA_SCALE");
        scaleWhere = QStringLiteral("переменная окружения ANKETA_SCALE");
    }
    bool folderGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            line.action = Action::Print;
            line.text = CommandLineText::usage();
            return line;
        }
        if (arg == QLatin1String("-v") || arg == QLatin1String("--version")) {
            line.action = Action::Print;
            line.text = CommandLineText::version() + QLatin1Char('\n');
            return line;
        }
        if (arg.startsWith(QLatin1String("--scale="))) {
            scaleText = arg.mid(8);
            scaleWhere = QStringLiteral("параметр --scale");
        } else if (arg == QLatin1String("--scale")) {
            // The next argument is taken as the value whatever it is, even "--help".
            if (i + 1 == arguments.size())
                return fail(QStringLiteral("После --scale нужно число, например --scale=0.8."));
            scaleText = arguments.at(++i);
            scaleWhere = QStringLiteral("параметр --scale");
        } else if (toolkitOptionWithValue(arg)) {
            ++i;
        } else if (arg.startsWith(QLatin1String("--"))) {
            return fail(QStringLiteral("Неизвестный параметр «%1».").arg(arg));
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            // another option of the toolkit
        } else if (folderGiven) {
            return fail(QStringLiteral("Указано больше одной папки: «%1» и «%2». Укажите одну.").arg(line.folder, arg));
        } else {
            line.folder = arg;
            folderGiven = true;
        }
    }
    // An explicit "" argument sets folderGiven with an empty path. It is refused here, because
    // otherwise it would silently mean the current folder.
    if (folderGiven && line.folder.isEmpty())
        return fail(QStringLiteral("Указана пустая папка. Укажите путь к папке с Save.txt."));
    if (scaleText) {
        line.scale = ScreenScale::parseForced(*scaleText);
        if (!line.scale)
            return fail(badScale(*scaleText, scaleWhere));
    }
    return line;
}

// An empty folder means staying in the current directory and counts as success. Existence and kind
// are checked before setCurrent, so that a failure of setCurrent on an existing folder can be
// reported as missing rights.
QString enterFolder(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    const QFileInfo info(folder);
    // The absolute path is resolved against the current directory at the time of the call, and is
    // used only in messages.
    const QString shown = QDir::toNativeSeparators(info.absoluteFilePath());
    if (!info.exists())
        return QStringLiteral("Папка «%1» не найдена. Анкета не запущена, ничего не записано.\n"
                              "Проверьте путь в команде запуска (ярлыке) или создайте эту папку.")
            .arg(shown);
    if (!info.isDir())
        return QStringLiteral("«%1» — не папка, а файл. Анкета не запущена, ничего не записано.\n"
                              "Укажите в команде запуска (ярлыке) папку, в которой лежит Save.txt.")
            .arg(shown);
    if (!QDir::setCurrent(folder))
        return QStringLiteral("Не удаётся войти в папку «%1»: нет прав на неё. Анкета не запущена, ничего не "
                              "записано.\nДайте пользователю право входа в папку (chmod +x) или укажите другую.")
            .arg(shown);
    return {};
}

int refuseToStart(const QString &text)
{
    // The text goes to standard error in the local 8-bit encoding, and is flushed before the modal
    // box, so it appears even while the box is waiting.
    std::fprintf(stderr, "anketa: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    BoxMessages().error(nullptr, text);
    // Returns 1 whatever the text, for the caller to use as the exit code.
    return 1;
}
