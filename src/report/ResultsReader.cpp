#include "ResultsReader.h"

#include "codec/Cp1251.h"
#include "os/FileSystem.h"
#include "results/ResultsFile.h"

#include <algorithm>
#include <cstring>

namespace Report
{

namespace
{

// Beyond this many problems of one file only their number is reported.
constexpr int ProblemsPerFile = 50;

} // namespace

// Replaces the text inside each «…» pair with an ellipsis, except after "поле «", where a field
// name is kept. Example: «abc» in a message becomes «…», while поле «Имя» stays whole. An opening
// « with no closing » ends the scan, and the rest is copied unchanged.
QString causeWithoutExcerpts(const QString &cause)
{
    static const QString fieldBefore = QStringLiteral("поле «");
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = cause.indexOf(QChar(0x00AB), from);
        const qsizetype close = open < 0 ? -1 : cause.indexOf(QChar(0x00BB), open + 1);
        if (close < 0)
            break;
        const bool field = QStringView(cause).first(open + 1).endsWith(fieldBefore);
        out += QStringView(cause).sliced(from, open + 1 - from);
        out += field ? QStringView(cause).sliced(open + 1, close - open - 1) : QStringView(u"…");
        out += QChar(0x00BB);
        from = close + 1;
    }
    return out + cause.mid(from);
}

namespace
{

// Keeps a damaged line whose surname field is whole and holds a name of printable characters.
void damagedLine(ResultsFileData &data, int line, QByteArrayView text)
{
    // A line too short to hold the whole surname field is not kept.
    if (text.size() < NameWidth)
        return;
    const QByteArrayView field = text.first(NameWidth);
    // A control character or DEL in the field means the line is not text, so it is not kept.
    if (std::any_of(field.begin(), field.end(), [](char ch) {
            const auto u = static_cast<unsigned char>(ch);
            return u < 32 || u == 127;
        }))
        return;
    DamagedLine d;
    d.line = line;
    std::copy(field.begin(), field.end(), d.surname.begin());
    if (!isBlank(d.surname))
        data.damaged.push_back(d);
}

} // namespace

QString problemKindTitle(Problem::Kind kind)
{
    // Arrays are indexed by the enum's value, so their order must follow Problem::Kind.
    // static_assert catches a count mismatch, not a wrong order.
    static const char *const titles[]
        = { "Не вошло в отчёт", "Учтено, но проверьте", "Замечания к файлам", "Списки классов", "Таблица учителей" };
    static_assert(std::size(titles) == ProblemKindCount);
    return QString::fromUtf8(titles[int(kind)]);
}

QString problemKindMeaning(Problem::Kind kind)
{
    static const char *const meanings[] = {
        "Записи из этих строк (или файлы целиком) в отчёт не вошли; остальные записи тех же файлов учтены.",
        "Эти записи в отчёте учтены; как именно — сказано в причине.",
        "Записи этих файлов учтены, но с файлами что-то не так.",
        "Что не так со списками классов и что из-за этого есть в отчёте, а чего нет.",
        "Строки таблицы учителей, которые не вошли в раздел «Учителя»; остальные строки учтены.",
    };
    static_assert(std::size(meanings) == ProblemKindCount);
    return QString::fromUtf8(meanings[int(kind)]);
}

QString problemKindWord(Problem::Kind kind)
{
    static const char *const words[] = { "не вошло в отчёт", "учтено", "файл", "список класса", "таблица учителей" };
    static_assert(std::size(words) == ProblemKindCount);
    return QString::fromUtf8(words[int(kind)]);
}

ResultsFileData parseResultsFile(const QByteArray &bytes, const QString &shownName, ClassId classId,
    std::vector<Problem> &problems, const QString &problemFile)
{
    // problemFile, when given, names the file in problems instead of its shown name.
    const QString &where = problemFile.isEmpty() ? shownName : problemFile;
    ResultsFileData data;
    data.shownName = shownName;
    data.classId = classId;
    int fileProblems = 0;
    // Every problem is counted, but only the first ProblemsPerFile are stored. The default kind is
    // File.
    auto problem = [&](int line, const QString &cause, Problem::Kind kind = Problem::Kind::File) {
        if (++fileProblems <= ProblemsPerFile)
            problems.push_back({ where, line, cause, kind });
    };

    if (bytes.isEmpty()) {
        problem(0,
            QStringLiteral("файл пуст, в нём нет даже строки счётчика записей. Удалите его, если в нём не "
                           "было ответов"),
            Problem::Kind::NotRead);
        return data;
    }

    const char *p = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    int line = 0;
    std::optional<qint32> counter;
    int recordLines = 0;
    // A record of the usual width and its CR LF.
    data.records.reserve(size_t(size / (RecordLayout::Width + 2) + 1));
    while (start < size) {
        ++line;
        // A line ends at the next LF, or at the end of the data.
        const char *lf = static_cast<const char *>(memchr(p + start, '\n', size_t(size - start)));
        qsizetype end = lf ? lf - p : size;
        // A CR before the LF is the usual line end; a CR anywhere earlier ends the line alone.
        const char *cr = static_cast<const char *>(memchr(p + start, '\r', size_t(end - start)));
        // The CR search stops before the LF, so only a CR within the line cuts it short. For
        // "ab\rcd\r\n", the first line is "ab", ending in a lone CR, and the next starts at "cd".
        if (cr)
            end = cr - p;
        const QByteArrayView text(p + start, end - start);
        qsizetype next = end;
        // With no line ending left, next stays at size and the loop ends after this line.
        if (end == size) {
            problem(line,
                QStringLiteral("последняя строка не оканчивается переводом строки (CR LF): файл, видимо, "
                               "записан не до конца"));
        } else if (p[end] == '\r' && end + 1 < size && p[end + 1] == '\n') {
            next = end + 2;
        } else {
            next = end + 1;
            problem(line,
                p[end] == '\r'
                    ? QStringLiteral(
                        "строка оканчивается одиночным CR вместо CR LF: файл правили посторонней программой")
                    : QStringLiteral(
                        "строка оканчивается одиночным LF вместо CR LF: файл правили посторонней программой"));
        }
        if (line == 1) {
            counter = ResultsFile::parseCounter(text.toByteArray());
            if (!counter)
                problem(line,
                    QStringLiteral("первая строка «%1» должна быть счётчиком записей, а это не число")
                        .arg(shown(text, 16)));
        } else {
            // Every line after the first counts, empty and damaged ones included, so the check
            // against the counter counts lines, not records kept.
            ++recordLines;
            if (text.isEmpty()) {
                problem(line, QStringLiteral("пустая строка вместо записи"), Problem::Kind::NotRead);
            } else {
                // Read in place: a sound record stays, a damaged one goes again.
                Record &r = data.records.emplace_back();
                r.line = line;
                const QString cause = parseRecord(text, r);
                if (!cause.isEmpty()) {
                    data.records.pop_back();
                    problem(line, QStringLiteral("строка не прочитана как запись: ") + cause, Problem::Kind::NotRead);
                    damagedLine(data, line, text);
                }
            }
        }
        start = next;
    }
    if (counter && *counter != recordLines)
        problem(1,
            QStringLiteral("счётчик записей %1, а строк с записями в файле %2: часть записей потеряна или файл правили "
                           "вручную")
                .arg(*counter)
                .arg(recordLines));
    // The summary entry is appended directly, so it is never capped itself.
    if (fileProblems > ProblemsPerFile)
        problems.push_back({ where, 0,
            QStringLiteral("и ещё %1 проблем в этом файле не перечислены").arg(fileProblems - ProblemsPerFile),
            Problem::Kind::File });
    return data;
}

std::optional<ResultsFileData> readResultsFile(const FoundFile &file, std::vector<Problem> &problems)
{
    const QString &path = file.path;
    // Entries for folders that could not be searched carry their error here and yield no data.
    if (!file.error.isEmpty()) {
        problems.push_back({ path, 0, file.error });
        return std::nullopt;
    }
    const std::optional<ClassId> id = classFromFileName(path);
    // The class is taken from the name alone, before any bytes are read, so a misnamed file is
    // skipped unread.
    if (!id) {
        problems.push_back({ path, 0,
            QStringLiteral("по имени файла не понять класс и поток: имя должно оканчиваться на класс (5–11), код "
                           "потока (1–7), «0» и «.14c», например 920.14c. Файл пропущен; переименуйте его") });
        return std::nullopt;
    }
    const ResultsBytes read = readResultsBytes(file);
    if (!read.error.isEmpty()) {
        problems.push_back({ path, 0, read.error });
        return std::nullopt;
    }
    // A note, such as content taken from the journal, is a File problem, and the bytes are still
    // parsed.
    if (!read.note.isEmpty())
        problems.push_back({ path, 0, read.note, Problem::Kind::File });
    // The full path is passed as problemFile, so this file's problems name it by path.
    ResultsFileData data = parseResultsFile(read.bytes, file.shownName, *id, problems, path);
    data.path = path;
    data.root = file.root;
    data.listBeside = file.listBeside;
    return data;
}

std::optional<ResultsFileData> readResultsFile(
    const QString &path, const QString &shownName, std::vector<Problem> &problems)
{
    // Builds an entry with plain set to false and journalBeside set to true. The file is then
    // reached through endOfLinks, and a journal beside it is always checked.
    return readResultsFile(FoundFile { path, shownName, {}, Os::nativePath(path), {}, false, true }, problems);
}

} // namespace Report
