#include "ReportCommandLine.h"

#include "os/FileSystem.h"

namespace Report
{

namespace
{

ReportCommandLine fail(const QString &error, bool withUsage = true)
{
    ReportCommandLine line;
    line.action = ReportCommandLine::Action::Fail;
    line.error = error;
    line.withUsage = withUsage;
    return line;
}

// What to say when an option's value is missing.
QString missingValue(const QString &option)
{
    if (option == QLatin1String("-o"))
        return QStringLiteral("После -o укажите папку, куда записать отчёт.");
    if (option == QLatin1String("--lists"))
        return QStringLiteral("После --lists укажите папку со списками классов.");
    if (option == QLatin1String("--class"))
        return QStringLiteral("После --class укажите класс, по которому построить отчёт, например 9Б.");
    return QStringLiteral("После --earlier укажите папку с файлами результатов прошлого опроса.");
}

bool isFolder(const QString &path)
{
    return Os::info(Os::nativePath(path)).value.kind == Os::Kind::Folder;
}

} // namespace

QString ReportCommandLine::usage()
{
    return QStringLiteral(
        "Использование: anketa-report ПАПКА... [-o ПАПКА_ОТЧЁТА] [--lists ПАПКА]... [--no-names] "
        "[--no-teacher-names] [--with-hasty] [--earlier ПАПКА]... [--class КЛАСС]...\n"
        "Читает все файлы результатов анкеты (*.14c) в папках и их подпапках (или файлы, указанные\n"
        "вместо папок) и пишет в папку отчёта\n"
        "(по умолчанию ./отчёт) index.html, results.xlsx и results.csv. Список класса (9Б.xls, .xlsx,\n"
        ".ods или .csv) ищется в папке файла результатов и в папках выше неё до указанной; там же ищется\n"
        "таблица учителей Учителя.csv (.xlsx, .ods) со столбцами «Класс», «Предмет», «Учитель».\n"
        "  -o ПАПКА        куда записать отчёт\n"
        "  --lists ПАПКА   где ещё искать списки классов (ключ можно повторить)\n"
        "  --no-names      заменить учеников их номерами по списку класса (учителя остаются названы)\n"
        "  --no-teacher-names  заменить имена учителей на «Учитель 1», «Учитель 2»… в порядке таблицы\n"
        "  --with-hasty    учитывать в средних и торопливые записи (тест быстрее 2 минут)\n"
        "  --earlier ПАПКА файлы прошлого опроса: отчёт покажет изменения (ключ можно повторить)\n"
        "  --class КЛАСС   отчёт только по этому классу, как он назван в отчёте, например 9Б (ключ можно\n"
        "                  повторить)\n");
}

ReportCommandLine ReportCommandLine::parse(const QStringList &arguments)
{
    ReportCommandLine line;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            line.action = Action::Help;
            return line;
        } else if (a == QLatin1String("--no-names")) {
            line.noNames = true;
        } else if (a == QLatin1String("--no-teacher-names")) {
            line.noTeacherNames = true;
        } else if (a == QLatin1String("--with-hasty")) {
            line.withHasty = true;
        } else if (a == QLatin1String("--earlier") || a == QLatin1String("-o") || a == QLatin1String("--lists")
            || a == QLatin1String("--class")) {
            if (i + 1 >= arguments.size())
                return fail(missingValue(a));
            const QString &value = arguments[++i];
            if (a == QLatin1String("-o")) {
                line.out = value;
            } else if (a == QLatin1String("--earlier")) {
                line.earlier << value;
            } else if (a == QLatin1String("--class")) {
                line.classes << value;
            } else if (isFolder(value)) {
                line.lists << value;
            } else {
                return fail(QStringLiteral("Папка списков классов «%1» не найдена. Укажите папку, в которой лежат "
                                           "списки (9Б.xls и другие).")
                                .arg(value),
                    false);
            }
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            return fail(QStringLiteral("Неизвестный ключ «%1».").arg(a));
        } else {
            line.folders << a;
        }
    }
    if (line.folders.isEmpty())
        return fail(QStringLiteral("Не указана папка с файлами результатов."));
    return line;
}

} // namespace Report
