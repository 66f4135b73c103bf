#include "ResultsReader.h"

#include "codec/Cp1251.h"
#include "os/FileSystem.h"
#include "results/ResultsFile.h"
#include "results/ResultsJournal.h"
#include "subjects/SubjectCatalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <climits>
#include <cstring>

namespace Report
{

namespace
{

constexpr char NoGradeText[] = "\xED\xE5\xF2"; // "нет" in Windows-1251
// Beyond this many problems of one file only their number is reported.
constexpr int ProblemsPerFile = 50;
// The largest results file the store writes; anything larger is not read, so
// that a huge file cannot exhaust memory.
constexpr qint64 MaxFileBytes = ResultsJournal::MaxContentBytes;
// Folders deeper than this under the folder given are not searched.
constexpr int MaxDepth = 32;

// The whole of a regular file; the cause in Russian when it cannot be had.
QString readRegularFile(const QByteArray &path, QByteArray &bytes)
{
    const Os::Status read = Os::readRegularFile(path, MaxFileBytes, bytes);
    switch (read.fault()) {
    case Os::Fault::None:
        return {};
    case Os::Fault::TooLarge:
        return QStringLiteral("файл больше, чем бывает файл результатов (до %1 МБ): он пропущен. Проверьте, тот ли "
                              "это файл")
            .arg(MaxFileBytes >> 20);
    case Os::Fault::IsFolder:
    case Os::Fault::NotRegular:
        return QStringLiteral("это не обычный файл, а %1: он пропущен. Файлы результатов анкета пишет только "
                              "обычными файлами; удалите его из папки")
            .arg(read.fault() == Os::Fault::IsFolder ? QStringLiteral("папка")
                                                     : QStringLiteral("канал (FIFO), устройство или сокет"));
    default:
        return QStringLiteral("файл не открывается для чтения (%1). Проверьте права на файл")
            .arg(Os::systemText(read.code()));
    }
}

bool endsWithResultsSuffix(QByteArrayView name)
{
    static constexpr QByteArrayView Suffix(".14c");
    return name.size() > Suffix.size() && name.last(Suffix.size()).compare(Suffix, Qt::CaseInsensitive) == 0;
}

// The results files under an open folder, by their bytes: relative paths as
// bytes and as shown.
void walk(const Os::Folder &folder, const QByteArray &native, const QString &shown, int depth,
    std::vector<std::pair<QString, QByteArray>> &found)
{
    const Os::Result<QList<Os::Folder::Entry>> entries = folder.entries();
    for (const Os::Folder::Entry &e : entries.value) {
        const QByteArray childNative = native.isEmpty() ? e.name : native + '/' + e.name;
        const QString childShown
            = shown.isEmpty() ? decodeFileName(e.name) : shown + QLatin1Char('/') + decodeFileName(e.name);
        if (e.kind == Os::Kind::Folder) {
            if (depth >= MaxDepth)
                continue;
            if (const Os::Result<Os::Folder> child = folder.openFolder(e.name); child.ok())
                walk(child.value, childNative, childShown, depth + 1, found);
        } else if (endsWithResultsSuffix(e.name)) {
            // Whatever it is, the reader says so if it is no regular file.
            found.emplace_back(childShown, childNative);
        }
    }
}

std::vector<std::pair<QString, QByteArray>> findUnder(const QString &folder)
{
    std::vector<std::pair<QString, QByteArray>> found;
    if (const Os::Result<Os::Folder> top = Os::Folder::open(Os::nativePath(folder)); top.ok())
        walk(top.value, {}, {}, 0, found);
    std::sort(found.begin(), found.end());
    return found;
}

QString subjectName(int index)
{
    return QString::fromUtf8(SubjectCatalogue::Subjects[size_t(index)].name);
}

QString shown(QByteArrayView bytes)
{
    return Cp1251::toUnicode(bytes.toByteArray());
}

// A field's name for a message, put together only when a message is needed.
struct Field {
    const RecordLayout::Part &part;
    int index = 0;

    QString text() const
    {
        using RecordLayout::Label;
        const QString name = QString::fromUtf8(part.name);
        switch (part.label) {
        case Label::Subject:
            return name + QLatin1Char(' ') + subjectName(index);
        case Label::Extra:
            return name + QLatin1Char(' ') + QString::fromUtf8(ExtraNames[size_t(index)]);
        case Label::Numbered:
            return name + QLatin1Char(' ') + QString::number(index + 1);
        case Label::Plain:
            break;
        }
        return name;
    }
};

// Walks a record field by field and says where it first goes wrong.
class Cursor
{
public:
    explicit Cursor(QByteArrayView line)
        : m_line(line)
    {
    }

    qsizetype pos() const { return m_pos; }
    bool atEnd() const { return m_pos >= m_line.size(); }
    QString error() const { return m_error; }
    bool failed() const { return !m_error.isEmpty(); }

    // The next `width` characters, or nothing (and the cause) when the record ends before.
    std::optional<QByteArrayView> take(qsizetype width, const Field &field)
    {
        if (failed())
            return std::nullopt;
        if (m_pos + width > m_line.size()) {
            fail(QStringLiteral("запись обрывается в поле «%1»: в ней %2 символов, а поле занимает позиции %3–%4")
                     .arg(field.text())
                     .arg(m_line.size())
                     .arg(m_pos + 1)
                     .arg(m_pos + width));
            return std::nullopt;
        }
        QByteArrayView v = m_line.sliced(m_pos, width);
        m_pos += width;
        return v;
    }

    // A field of 12 characters: its value, then spaces. Gives the value.
    std::optional<QByteArrayView> value(const Field &field)
    {
        const qsizetype start = m_pos;
        std::optional<QByteArrayView> f = take(NameWidth, field);
        if (!f)
            return std::nullopt;
        qsizetype len = 0;
        while (len < f->size() && f->at(len) != ' ')
            ++len;
        for (qsizetype i = len; i < f->size(); ++i) {
            if (f->at(i) != ' ')
                return bad(field, start, *f);
        }
        if (len == 0)
            return bad(field, start, *f);
        return f->first(len);
    }

    std::nullopt_t bad(const Field &field, qsizetype start, QByteArrayView text, qsizetype width = NameWidth)
    {
        fail(QStringLiteral("в поле «%1» (позиции %2–%3) стоит «%4», такого значения анкета не пишет")
                 .arg(field.text())
                 .arg(start + 1)
                 .arg(start + width)
                 .arg(shown(text)));
        return std::nullopt;
    }

    void fail(const QString &cause)
    {
        if (m_error.isEmpty())
            m_error = cause;
    }

    QByteArrayView rest() const { return m_line.sliced(std::min(m_pos, m_line.size())); }
    void skip(qsizetype n) { m_pos += n; }

private:
    QByteArrayView m_line;
    qsizetype m_pos = 0;
    QString m_error;
};

// A small number among the allowed ones, or -1.
int smallNumber(QByteArrayView v, std::span<const int> allowed)
{
    if (v.size() > 2)
        return -1;
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    if (v.size() == 2 && v.at(0) == '0')
        return -1;
    return std::find(allowed.begin(), allowed.end(), n) != allowed.end() ? n : -1;
}

bool readNumbers(Cursor &c, qint8 *out, const RecordLayout::Part &part)
{
    for (int i = 0; i < part.count; ++i) {
        const qsizetype start = c.pos();
        const Field field { part, i };
        std::optional<QByteArrayView> v = c.value(field);
        if (!v)
            return false;
        const int n = smallNumber(*v, part.allowed);
        if (n < 0) {
            c.bad(field, start, *v);
            return false;
        }
        out[i] = qint8(n);
    }
    return true;
}

// Where a part of numbers goes in a record, by the sheet's segment it comes from.
qint8 *numbersOf(Record &r, const RecordLayout::Part &part)
{
    if (part.text == &AnswerSheet::HomeworkText)
        return r.homework.data();
    if (part.text == &AnswerSheet::DistractionText)
        return r.distraction.data();
    if (part.text == &AnswerSheet::InterestText)
        return r.interest.data();
    if (part.text == &AnswerSheet::FavouriteText)
        return r.favourite.data();
    if (part.text == &AnswerSheet::DemandingText)
        return r.demanding.data();
    return r.extra.data();
}

// A seconds field: a value below 1000 in 12 characters, or a negative value
// followed by 11 spaces.
std::optional<qint32> readSeconds(Cursor &c, const Field &field)
{
    const QByteArrayView rest = c.rest();
    qsizetype len = 0;
    while (len < rest.size() && rest.at(len) != ' ')
        ++len;
    const QByteArrayView text = rest.first(len);
    qsizetype spaces = 0;
    while (len + spaces < rest.size() && rest.at(len + spaces) == ' ')
        ++spaces;
    const bool negative = text.startsWith('-');
    const QByteArrayView digits = negative ? text.sliced(1) : text;
    bool sound = !digits.isEmpty() && digits.size() <= 10
        && std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; })
        && (digits.size() == 1 || digits.at(0) != '0');
    qint64 value = 0;
    if (sound) {
        for (char ch : digits)
            value = value * 10 + (ch - '0');
        if (negative)
            value = -value;
        sound = value >= INT_MIN && !(negative && value == 0) && value < 1000;
    }
    const qsizetype wantSpaces = negative ? 11 : 12 - len;
    if (!sound || spaces != wantSpaces) {
        const qsizetype shownLen = std::min<qsizetype>(rest.size(), std::max<qsizetype>(len + spaces, 12));
        c.fail(QStringLiteral("в поле «%1» (с позиции %2) стоит «%3»: ожидалось число секунд до 1000 и пробелы до "
                              "12 символов")
                   .arg(field.text())
                   .arg(c.pos() + 1)
                   .arg(shown(rest.first(shownLen))));
        return std::nullopt;
    }
    c.skip(len + spaces);
    return qint32(value);
}

} // namespace

bool isBlank(const Name &name)
{
    return std::all_of(name.begin(), name.end(), [](char c) { return c == ' '; });
}

QString nameText(const Name &name)
{
    qsizetype len = NameWidth;
    while (len > 0 && name[size_t(len - 1)] == ' ')
        --len;
    return Cp1251::toUnicode(QByteArray(name.data(), len));
}

bool Record::hasClassmates() const
{
    return std::any_of(classmates.begin(), classmates.end(), [](const Name &n) { return !isBlank(n); });
}

QString parseRecord(QByteArrayView line, Record &out)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(line.at(i));
        if (ch < 32 || ch == 127)
            return QStringLiteral("на позиции %1 стоит управляющий символ с кодом %2: запись повреждена")
                .arg(i + 1)
                .arg(int(ch));
    }
    Cursor c(line);
    out.gradeSeconds.reset();
    out.totalSeconds.reset();
    using RecordLayout::Kind;
    for (const RecordLayout::Part &part : RecordLayout::Parts) {
        switch (part.kind) {
        case Kind::Name: {
            Name *names = part.count == 1 ? &out.surname : out.classmates.data();
            for (int i = 0; i < part.count; ++i) {
                auto n = c.take(NameWidth, Field { part, i });
                if (!n)
                    return c.error();
                std::copy(n->begin(), n->end(), names[i].begin());
            }
            break;
        }
        case Kind::Sex: {
            const qsizetype start = c.pos();
            if (auto v = c.value(Field { part })) {
                if (*v == "1")
                    out.male = true;
                else if (*v == "0")
                    out.male = false;
                else
                    c.bad(Field { part }, start, line.sliced(start, NameWidth));
            }
            if (c.failed())
                return c.error();
            break;
        }
        case Kind::Grade:
            for (int i = 0; i < part.count; ++i) {
                const Field field { part, i };
                const qsizetype start = c.pos();
                if (c.rest().startsWith(QByteArrayView(NoGradeText))) {
                    auto f = c.take(RecordLayout::NoGradeWidth, field);
                    if (!f)
                        return c.error();
                    if (f->sliced(3) != QByteArrayView("           ")) {
                        c.bad(field, start, *f, RecordLayout::NoGradeWidth);
                        return c.error();
                    }
                    out.grades[size_t(i)] = NoGrade;
                    continue;
                }
                auto v = c.value(field);
                if (!v)
                    return c.error();
                const int g = smallNumber(*v, part.allowed);
                if (g < 0) {
                    c.bad(field, start, line.sliced(start, NameWidth));
                    return c.error();
                }
                out.grades[size_t(i)] = qint8(g);
            }
            break;
        case Kind::Number:
            if (!readNumbers(c, numbersOf(out, part), part))
                return c.error();
            break;
        case Kind::Seconds:
            // The seconds may be left out at the end of the record.
            if (!c.atEnd()) {
                (part.seconds == &AnswerSheet::GradeSeconds ? out.gradeSeconds : out.totalSeconds)
                    = readSeconds(c, Field { part });
                if (c.failed())
                    return c.error();
            }
            break;
        }
    }
    if (!c.atEnd())
        return QStringLiteral("после всех полей записи стоят лишние символы с позиции %1: «%2»")
            .arg(c.pos() + 1)
            .arg(shown(c.rest().first(std::min<qsizetype>(c.rest().size(), 24))));
    return {};
}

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

std::optional<ClassId> classFromFileName(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    static const QString suffix = QStringLiteral("0.14c");
    if (!name.endsWith(suffix, Qt::CaseInsensitive) || name.size() < suffix.size() + 2)
        return std::nullopt;
    const qsizetype streamAt = name.size() - suffix.size() - 1;
    const QChar stream = name.at(streamAt);
    if (stream < QLatin1Char('1') || stream > QLatin1Char('7'))
        return std::nullopt;
    ClassId id;
    id.stream = stream.digitValue();
    const QStringView before = QStringView(name).first(streamAt);
    if (before.endsWith(QLatin1String("10")) || before.endsWith(QLatin1String("11"))) {
        id.number = before.right(2).toInt();
        return id;
    }
    const QChar last = before.back();
    if (last < QLatin1Char('5') || last > QLatin1Char('9'))
        return std::nullopt;
    id.number = last.digitValue();
    return id;
}

QString className(ClassId id)
{
    static const char *const letters[] = { "А", "Б", "В", "Г", "Д", "Е" };
    if (id.stream >= 1 && id.stream <= 6)
        return QString::number(id.number) + QString::fromUtf8(letters[id.stream - 1]);
    return QStringLiteral("%1 (другой)").arg(id.number);
}

ResultsFileData parseResultsFile(const QByteArray &bytes, const QString &shownName, ClassId classId,
    std::vector<Problem> &problems, const QString &problemFile)
{
    const QString &where = problemFile.isEmpty() ? shownName : problemFile;
    ResultsFileData data;
    data.shownName = shownName;
    data.classId = classId;
    int fileProblems = 0;
    auto problem = [&](int line, const QString &cause) {
        if (++fileProblems <= ProblemsPerFile)
            problems.push_back({ where, line, cause });
    };

    if (bytes.isEmpty()) {
        problem(0,
            QStringLiteral("файл пуст, в нём нет даже строки счётчика записей. Удалите его, если в нём не "
                           "было ответов"));
        return data;
    }

    const char *p = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    int line = 0;
    std::optional<qint32> counter;
    int recordLines = 0;
    data.records.reserve(size_t(size / 806 + 1));
    while (start < size) {
        ++line;
        const char *lf = static_cast<const char *>(memchr(p + start, '\n', size_t(size - start)));
        qsizetype end = lf ? lf - p : size;
        // A CR before the LF is the usual line end; a CR anywhere earlier ends the line alone.
        const char *cr = static_cast<const char *>(memchr(p + start, '\r', size_t(end - start)));
        if (cr)
            end = cr - p;
        const QByteArrayView text(p + start, end - start);
        qsizetype next = end;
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
                        .arg(shown(text.first(std::min<qsizetype>(text.size(), 40)))));
        } else {
            ++recordLines;
            Record r;
            r.line = line;
            if (text.isEmpty()) {
                problem(line, QStringLiteral("пустая строка вместо записи"));
            } else {
                const QString cause = parseRecord(text, r);
                if (cause.isEmpty())
                    data.records.push_back(r);
                else
                    problem(line, QStringLiteral("строка не прочитана как запись: ") + cause);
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
    if (fileProblems > ProblemsPerFile)
        problems.push_back({ where, 0,
            QStringLiteral("и ещё %1 проблем в этом файле не перечислены").arg(fileProblems - ProblemsPerFile) });
    return data;
}

std::optional<ResultsFileData> readResultsFile(const FoundFile &file, std::vector<Problem> &problems)
{
    const QString &path = file.path;
    const std::optional<ClassId> id = classFromFileName(path);
    if (!id) {
        problems.push_back({ path, 0,
            QStringLiteral("по имени файла не понять класс и поток: имя должно оканчиваться на класс (5–11), код "
                           "потока (1–7), «0» и «.14c», например 920.14c. Файл пропущен; переименуйте его") });
        return std::nullopt;
    }
    QByteArray bytes;
    const QString error = readRegularFile(file.native.isEmpty() ? QFile::encodeName(path) : file.native, bytes);
    if (!error.isEmpty()) {
        problems.push_back({ path, 0, error });
        return std::nullopt;
    }
    // A store cut short while it rewrote the file in place: the file may be half
    // written, and its content before that store is whole in the journal.
    const QByteArray native = file.native.isEmpty() ? QFile::encodeName(path) : file.native;
    const ResultsJournal::Found journal = ResultsJournal::readBeside(native);
    if (journal.state == ResultsJournal::Found::Complete) {
        bytes = journal.content;
        problems.push_back({ path, 0,
            QStringLiteral("файл записывался, когда сохранение ответов в него прервалось, поэтому прочитано его "
                           "прежнее содержимое из «%1». Ответов, которые сохранялись в тот момент, в отчёте нет; "
                           "файл восстановится сам при следующем сохранении ответов в него")
                .arg(QFileInfo(ResultsJournal::journalName(path)).fileName()) });
    }
    ResultsFileData data = parseResultsFile(bytes, file.shownName, *id, problems, path);
    data.path = path;
    data.root = file.root;
    return data;
}

std::optional<ResultsFileData> readResultsFile(
    const QString &path, const QString &shownName, std::vector<Problem> &problems)
{
    return readResultsFile(FoundFile { path, shownName, {}, QFile::encodeName(path) }, problems);
}

QString decodeFileName(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? Cp1251::toUnicode(bytes.toByteArray()) : text;
}

QStringList findResultsFiles(const QString &folder)
{
    QStringList found;
    for (const auto &[shown, native] : findUnder(folder))
        found << shown;
    return found;
}

std::vector<FoundFile> findResultsFiles(const QStringList &folders)
{
    std::vector<FoundFile> found;
    for (const QString &folder : folders) {
        const QByteArray root = QFile::encodeName(folder);
        for (const auto &[shown, native] : findUnder(folder))
            found.push_back({ QDir(folder).filePath(shown), shown, folder, root + '/' + native });
    }
    return found;
}

} // namespace Report
