#include "ResultsFile.h"

#include "ResultsJournal.h"
#include "codec/Cp1251.h"
#include "os/FileSystem.h"
#include "os/SavedFile.h"

#include <QFileInfo>

#include <climits>
#include <cstring>

namespace ResultsFile
{

namespace
{

// The files a store keeps beside a results file, named after it.
constexpr char LockSuffix[] = ".lock";

Os::NativePath lockPath(const Os::NativePath &path)
{
    return path + LockSuffix;
}

QString failure(const QString &fileName, const QString &cause)
{
    return QStringLiteral("Не удалось сохранить ответы в файл результатов «%1»: %2.")
        .arg(QFileInfo(fileName).absoluteFilePath(), cause);
}

QString causeOf(const Os::Status &status)
{
    if (status.fault() == Os::Fault::NotFolder)
        return status.text() + QStringLiteral(". Проверьте путь в Save.txt");
    return status.text();
}

// A path for a message: its folder as the system resolves it, and the name.
QString shownPath(const Os::NativePath &path)
{
    return QFileInfo(Os::displayPath(Os::resolvedFolderPath(path))).absoluteFilePath();
}

QString notWritable(quint64 owner)
{
    return QStringLiteral("нет прав на запись в этот файл (его владелец — «%1»). Попросите владельца или "
                          "администратора разрешить запись или укажите в Save.txt другую папку")
        .arg(Os::userName(owner));
}

QString journalInTheWay(const Os::NativePath &journal)
{
    return QStringLiteral("рядом с ним лежит «%1», который программа не может ни использовать как журнал записи, "
                          "ни удалить. Попросите администратора удалить его, когда никто не сохраняет ответы")
        .arg(shownPath(journal));
}

const QString &notRegular()
{
    static const QString text = QStringLiteral("под этим именем находится не обычный файл, а канал, устройство "
                                               "или сокет, и ответы в него не записать. Удалите его или укажите "
                                               "в Save.txt другую папку");
    return text;
}

// Line 1 for a message: at most 40 characters, control characters shown as '?'.
QString shownLine(const QByteArray &line)
{
    QByteArray shown = line.left(40);
    for (char &c : shown) {
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            c = '?';
    }
    return Cp1251::toUnicode(shown) + (line.size() > 40 ? QStringLiteral("…") : QString());
}

// Line 1 of a results file: its number, when it is one within range, and
// whether it is a whole number at all, however large (to tell "too large" from
// "not a number"). Trailing characters up to code 32 go, leading spaces and
// tabs and a sign are taken.
struct CounterLine {
    std::optional<qint32> value;
    bool number = false;
};

CounterLine readCounterLine(const QByteArray &line)
{
    qsizetype end = line.size();
    while (end > 0 && static_cast<unsigned char>(line.at(end - 1)) <= 32)
        --end;
    qsizetype i = 0;
    while (i < end && (line.at(i) == ' ' || line.at(i) == '\t'))
        ++i;
    bool negative = false;
    if (i < end && (line.at(i) == '+' || line.at(i) == '-')) {
        negative = line.at(i) == '-';
        ++i;
    }
    if (i == end)
        return {};
    qint64 value = 0;
    for (; i < end; ++i) {
        const char c = line.at(i);
        if (c < '0' || c > '9')
            return {};
        value = std::min(value * 10 + (c - '0'), qint64(INT_MAX) + 2); // past the range stays past it
    }
    if (negative)
        value = -value;
    if (value > INT_MAX || value < INT_MIN)
        return { std::nullopt, true };
    return { qint32(value), true };
}

// Whether every line of the text already ends with CR LF, so that it can be written as it is.
bool endsEveryLineWithCrLf(const QByteArray &text)
{
    if (text.isEmpty())
        return true;
    const char *p = text.constData();
    const char *end = p + text.size();
    if (end[-1] != '\n')
        return false;
    for (;;) {
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        const char *cr = static_cast<const char *>(std::memchr(p, '\r', size_t((lf ? lf : end) - p)));
        if (!lf)
            return !cr;
        // The only CR before this LF must stand right before it.
        if (lf == p || lf[-1] != '\r' || (cr && cr != lf - 1))
            return false;
        p = lf + 1;
        if (p == end)
            return true;
    }
}

// Every line of the text ended by CR LF; lone CR and lone LF end lines too.
QByteArray normaliseLineEnds(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size() + 64);
    const char *p = text.constData();
    const char *end = p + text.size();
    while (p < end) {
        const char *stop = p;
        while (stop < end && *stop != '\r' && *stop != '\n')
            ++stop;
        out.append(p, stop - p);
        out.append("\r\n", 2);
        if (stop < end && *stop == '\r' && stop + 1 < end && stop[1] == '\n')
            p = stop + 2;
        else
            p = stop + 1;
    }
    return out;
}

// How a step of a store ended: done, stopped because another writer is at the
// file, or failed for the cause given.
struct Outcome {
    enum Kind {
        Done,
        Busy,
        Failed,
        CopyRefused, // a new copy cannot keep what the file has: it is stored into in place
    };
    Kind kind = Done;
    QString cause;

    static Outcome done() { return {}; }
    static Outcome busy() { return { Busy, {} }; }
    static Outcome copyRefused() { return { CopyRefused, {} }; }
    static Outcome failed(const QString &cause) { return { Failed, cause }; }
    bool isDone() const { return kind == Done; }
};

// Puts the content back into the results file, byte for byte, and onto the disk.
Os::Status restore(Os::File &file, const QByteArray &content)
{
    if (Os::Status s = file.writeAt(0, content); !s.ok())
        return s;
    if (Os::Status s = file.truncate(content.size()); !s.ok())
        return s;
    return file.flush();
}

// Ends a journal whose work is done: emptied and flushed first, so that a
// journal whose removal is lost in a crash holds nothing to restore, then
// removed. A failure when it is neither emptied nor removed and would be restored.
Os::Status endJournal(Os::File &journal, const Os::NativePath &journalPath, const Os::NativePath &folder)
{
    const bool emptied = journal.isOpen() && journal.truncate(0).ok() && journal.flush().ok();
    const Os::Status removed = Os::remove(journalPath);
    if (removed.ok())
        Os::syncFolder(folder);
    return emptied ? Os::Status() : removed;
}

// One store of one record, step by step. The steps run under the lock of the
// file; each says how it ended, and the first that does not end done ends the store.
class Store
{
public:
    Store(const QString &fileName, const StoreOptions &options)
        : m_fileName(fileName)
        , m_options(options)
    {
    }

    StoreResult run(const QByteArray &record);

private:
    Outcome findFile();
    Outcome refuseWhatIsNotAFile();
    Outcome takeLock();
    Outcome recoverJournal();
    Outcome openJournal(Os::File &journal, Os::Info &file);
    Outcome restoreFromJournal(Os::File &journal, const QByteArray &content, quint64 owner);
    Outcome removeLeftoverTemps();
    Outcome readOldContent();
    Outcome composeNewContent(const QByteArray &record);
    Outcome replaceWithNewCopy();
    Outcome storeInPlace();
    Outcome beginJournal(Os::File &journal);

    StoreResult fail(const QString &cause);
    StoreResult finish(const Outcome &outcome);
    QString noFolder() const;

    const QString m_fileName;
    const StoreOptions &m_options;
    Os::NativePath m_path; // the file itself, at the end of any links
    Os::NativePath m_folder;
    bool m_viaLink = false;
    Os::File m_lock;
    bool m_locked = false; // false also where the store goes on unguarded
    bool m_existed = false;
    Os::Info m_info; // the old file, when it existed
    QByteArray m_old;
    QByteArray m_pieces[4]; // the counter line, the old records, the record, its line break
    qint32 m_counter = 0;
};

StoreResult Store::fail(const QString &cause)
{
    StoreResult result;
    result.error = failure(m_fileName,
        m_viaLink ? QStringLiteral("файл — символическая ссылка на «%1», и %2").arg(shownPath(m_path), cause) : cause);
    return result;
}

StoreResult Store::finish(const Outcome &outcome)
{
    switch (outcome.kind) {
    case Outcome::Done:
        break;
    case Outcome::Busy:
        return fail(QStringLiteral("файл занят другой программой или другим компьютером. "
                                   "Подождите немного и нажмите кнопку ещё раз"));
    case Outcome::Failed:
    case Outcome::CopyRefused: // run stores in place instead: never here
        return fail(outcome.cause);
    }
    StoreResult result;
    result.ok = true;
    result.counter = m_counter;
    return result;
}

QString Store::noFolder() const
{
    return QStringLiteral("папка «%1» не существует. %2")
        .arg(QFileInfo(Os::displayPath(m_folder)).absoluteFilePath(),
            m_viaLink ? QStringLiteral("Исправьте ссылку или создайте папку")
                      : QStringLiteral("Проверьте путь в Save.txt"));
}

StoreResult Store::run(const QByteArray &record)
{
    if (record.contains('\r') || record.contains('\n'))
        return fail(QStringLiteral("в ответах оказался перевод строки"));
    for (Outcome (Store::*step)() : { &Store::findFile, &Store::refuseWhatIsNotAFile, &Store::takeLock,
             &Store::recoverJournal, &Store::removeLeftoverTemps, &Store::readOldContent }) {
        if (const Outcome outcome = (this->*step)(); !outcome.isDone())
            return finish(outcome);
    }
    if (const Outcome outcome = composeNewContent(record); !outcome.isDone())
        return finish(outcome);
    // A new copy would leave the file's other names holding the old records, and one
    // that cannot keep the file's owner, group or access list would change who may read it.
    if (m_existed && m_info.links > 1)
        return finish(storeInPlace());
    const Outcome copied = replaceWithNewCopy();
    return finish(copied.kind == Outcome::CopyRefused ? storeInPlace() : copied);
}

// A symbolic link stands for the file it leads to: that file is replaced, in
// its own folder, and guarded by the lock file beside it, so that a writer
// going through the link and one naming the file itself take the same lock.
Outcome Store::findFile()
{
    const Os::NativePath named = Os::nativePath(m_fileName);
    const Os::Result<Os::LinkEnd> end = Os::endOfLinks(named);
    switch (end.status.fault()) {
    case Os::Fault::None:
        break;
    case Os::Fault::Link:
        return Outcome::failed(QStringLiteral("файл — символическая ссылка, а цепочка ссылок замкнута в круг или "
                                              "слишком длинна. Исправьте ссылку или укажите в Save.txt сам файл"));
    case Os::Fault::UntrustedLink:
        return Outcome::failed(QStringLiteral("«%1» — символическая ссылка, которую пользователь «%2» оставил в "
                                              "папке, куда могут писать все. По чужим ссылкам в такой папке "
                                              "программа не идёт, чтобы ответы не ушли в чужой файл. Удалите "
                                              "ссылку или укажите в Save.txt сам файл")
                                   .arg(shownPath(end.value.path), Os::userName(end.value.owner)));
    default:
        return Outcome::failed(causeOf(end.status));
    }
    m_path = end.value.path;
    m_viaLink = m_path != named;
    m_folder = Os::folderOf(m_path);
    return Outcome::done();
}

// Only a regular file can be a results file: a pipe would keep the store
// waiting and a device would feed it without end. Looked at before the lock
// too, so that no lock file is made beside a device.
Outcome Store::refuseWhatIsNotAFile()
{
    const Os::Result<Os::Info> info = Os::linkInfo(m_path);
    if (!info.ok() || info.value.kind == Os::Kind::Missing || info.value.kind == Os::Kind::Regular)
        return Outcome::done();
    return Outcome::failed(
        info.value.kind == Os::Kind::Folder ? causeOf(Os::Status(Os::Fault::IsFolder)) : notRegular());
}

// Takes the exclusive lock of the lock file, waiting for other writers up to the
// timeout. The lock belongs to the operating system, so a writer that dies leaves
// none behind. Where the lock cannot be had at all (a lock file of another user,
// a file system without locks, something other than a file under the lock's
// name) the store goes on unguarded rather than never store at all.
Outcome Store::takeLock()
{
    const Os::NativePath name = lockPath(m_path);
    // The lock file is opened to everyone only when this store has just made it. A name
    // already taken is opened as it stands: never through a symbolic link, which could lead
    // to any file of the user running the store, and never waiting on a pipe.
    Os::Status opened;
    for (int attempt = 0; attempt < 3; ++attempt) {
        Os::Result<Os::File> made = Os::openFile(name, { Os::Access::ReadWrite, Os::Create::Exclusive });
        if (made.ok()) {
            // Pupils of one school may log in as different users: the lock file must stay usable by all.
            made.value.setPermissions(0666);
            m_lock = std::move(made.value);
            break;
        }
        opened = made.status;
        if (opened.fault() != Os::Fault::Exists)
            break;
        Os::Result<Os::File> there = Os::openFile(name, { Os::Access::ReadWrite });
        opened = there.status;
        if (there.ok())
            m_lock = std::move(there.value);
        if (there.ok() || opened.fault() != Os::Fault::Missing) // missing: removed in between, so make it again
            break;
    }
    if (m_lock.isOpen()) {
        const Os::Result<Os::Info> info = m_lock.info();
        if (!info.ok() || info.value.kind != Os::Kind::Regular) {
            opened = info.ok() ? Os::Status(Os::Fault::NotRegular) : info.status;
            m_lock = Os::File();
        }
    }
    if (!m_lock.isOpen()) {
        // A lock file another user made and we may not write, or something other than a lock
        // file under its name (a link, a folder, a pipe): it guards nothing we can trust.
        switch (opened.fault()) {
        case Os::Fault::Missing:
            if (Os::info(m_folder).value.kind != Os::Kind::Folder)
                return Outcome::failed(noFolder());
            [[fallthrough]];
        case Os::Fault::Denied:
        case Os::Fault::Link:
        case Os::Fault::IsFolder:
        case Os::Fault::NotRegular:
        case Os::Fault::Exists:
            return Outcome::done();
        default:
            return Outcome::failed(causeOf(opened));
        }
    }

    const Os::Status locked = m_lock.lock(std::max(m_options.lockTimeoutMs, 0));
    switch (locked.fault()) {
    case Os::Fault::None:
        m_locked = true;
        return Outcome::done();
    case Os::Fault::NoLocks:
        // A file system without locks: store as the program always did, unguarded.
        return Outcome::done();
    case Os::Fault::Busy:
        return Outcome::busy();
    default:
        return Outcome::failed(causeOf(locked));
    }
}

// A store finds the journal of one that was cut short: the results file is
// put back as it was before that store began, and the journal goes.
Outcome Store::recoverJournal()
{
    Os::File journal;
    Os::Info file;
    if (const Outcome opened = openJournal(journal, file); !opened.isDone() || !journal.isOpen())
        return opened;
    // Another writer, one without the lock, is using it.
    if (journal.lock(0).fault() == Os::Fault::Busy)
        return Outcome::busy();
    const Os::NativePath journalPath = ResultsJournal::journalPath(m_path);
    const ResultsJournal::Found found = ResultsJournal::read(journal, m_path, file);
    switch (found.state) {
    case ResultsJournal::Found::Unreadable:
        return Outcome::failed(causeOf(found.status));
    case ResultsJournal::Found::Undecided:
        // It may be the one copy of the file's records before a store that was killed: kept.
        return Outcome::failed(QStringLiteral("рядом с ним лежит журнал прерванного сохранения «%1» пользователя "
                                              "«%2», но проверить, может ли этот пользователь писать в файл, сейчас "
                                              "нельзя (%3). Проверьте связь с каталогом пользователей и нажмите "
                                              "кнопку ещё раз или попросите администратора разобраться с журналом")
                                   .arg(shownPath(journalPath), Os::userName(found.owner), found.status.text()));
    case ResultsJournal::Found::None:
    case ResultsJournal::Found::Incomplete:
    case ResultsJournal::Found::Untrusted:
        // Nothing to restore: an emptied journal, or one whose store never touched the results
        // file, or one no writer of this file made. It only needs to go.
        Os::remove(journalPath);
        return Outcome::done();
    case ResultsJournal::Found::Complete:
        break;
    }
    return restoreFromJournal(journal, found.content, file.user);
}

// Opens the journal beside the file, and tells what is known of the file itself
// (this login's, as a file it would make, when there is none). Nothing is opened
// where there is no journal, or where what stands under its name is none a store of
// this file could have written (a link, a pipe, a folder, another login's file):
// that only needs to go.
Outcome Store::openJournal(Os::File &journal, Os::Info &file)
{
    const Os::NativePath journalPath = ResultsJournal::journalPath(m_path);
    Os::Result<Os::File> opened = Os::openFile(journalPath, { Os::Access::ReadWrite });
    if (opened.status.fault() == Os::Fault::Denied)
        opened = Os::openFile(journalPath, { Os::Access::Read });
    switch (opened.status.fault()) {
    case Os::Fault::None:
        break;
    case Os::Fault::Missing:
        return Outcome::done();
    case Os::Fault::Link:
    case Os::Fault::NotRegular:
    case Os::Fault::IsFolder:
        Os::remove(journalPath);
        return Outcome::done();
    default:
        return Outcome::failed(causeOf(opened.status));
    }
    const Os::Result<Os::Info> there = Os::linkInfo(m_path);
    file = there.value;
    if (!there.ok() || there.value.kind == Os::Kind::Missing) {
        file.user = Os::currentUser();
        file.group = Os::currentGroup();
        file.mode = 0;
    }
    // One no store of this file made (a second name of the lock file, say, which is
    // locked by this very store) is looked at no further.
    const Os::Result<Os::Info> info = opened.value.info();
    const Os::Result<bool> trust
        = info.ok() ? ResultsJournal::trusted(info.value, m_path, file) : Os::Result<bool>(true);
    if (trust.ok() && !trust.value) {
        Os::remove(journalPath);
        return Outcome::done();
    }
    journal = std::move(opened.value);
    return Outcome::done();
}

// Puts the old content a journal holds back into the results file, onto the
// disk, and then ends the journal.
Outcome Store::restoreFromJournal(Os::File &journal, const QByteArray &content, quint64 owner)
{
    const Os::NativePath journalPath = ResultsJournal::journalPath(m_path);
    Os::Result<Os::File> out = Os::openFile(m_path, { Os::Access::ReadWrite });
    if (out.status.fault() == Os::Fault::Missing)
        out = Os::openFile(m_path, { Os::Access::ReadWrite, Os::Create::Exclusive });
    const QString interrupted = QStringLiteral("прошлое сохранение в этот файл прервалось на середине, и его "
                                               "прежнее содержимое, записанное в «%1», вернуть в файл нельзя: %2")
                                    .arg(shownPath(journalPath));
    if (!out.ok())
        return Outcome::failed(
            interrupted.arg(out.status.fault() == Os::Fault::Denied ? notWritable(owner) : causeOf(out.status)));
    const Os::Result<Os::Info> now = out.value.info();
    if (!now.ok())
        return Outcome::failed(interrupted.arg(causeOf(now.status)));
    if (now.value.kind != Os::Kind::Regular)
        return Outcome::failed(interrupted.arg(QStringLiteral("под именем файла теперь не обычный файл")));
    if (const Os::Status restored = restore(out.value, content); !restored.ok())
        return Outcome::failed(interrupted.arg(causeOf(restored)));
    if (!endJournal(journal, journalPath, m_folder).ok())
        return Outcome::failed(journalInTheWay(journalPath));
    return Outcome::done();
}

// Under the lock, temporary copies left by stores that were killed can go;
// without it they may be another writer's work in progress.
Outcome Store::removeLeftoverTemps()
{
    if (!m_locked)
        return Outcome::done();
    const Os::Result<QList<Os::NativePath>> names = Os::folderNames(m_folder);
    const QByteArray base = Os::fileNameOf(m_path);
    for (const Os::NativePath &name : names.value) {
        if (Os::isTemporaryCopyName(name, base))
            Os::remove(Os::joined(m_folder, name));
    }
    return Outcome::done();
}

Outcome Store::readOldContent()
{
    // Never a link here (the name is the end of the chain) and never waiting on a pipe.
    Os::Result<Os::File> in = Os::openFile(m_path, { Os::Access::Read });
    switch (in.status.fault()) {
    case Os::Fault::None:
        break;
    case Os::Fault::Missing:
        // A link that points nowhere: its file is made, as writing through the link would.
        if (Os::info(m_folder).value.kind != Os::Kind::Folder)
            return Outcome::failed(noFolder());
        return Outcome::done();
    case Os::Fault::Link:
        return Outcome::failed(
            QStringLiteral("под этим именем только что появилась символическая ссылка. Нажмите кнопку ещё раз"));
    default:
        return Outcome::failed(causeOf(in.status));
    }
    m_existed = true;
    const Os::Result<Os::Info> info = in.value.info();
    if (!info.ok())
        return Outcome::failed(causeOf(info.status));
    m_info = info.value;
    if (m_info.kind == Os::Kind::Folder)
        return Outcome::failed(causeOf(Os::Status(Os::Fault::IsFolder)));
    if (m_info.kind != Os::Kind::Regular)
        return Outcome::failed(notRegular());
    const Os::Status read = in.value.readAll(ResultsJournal::MaxContentBytes, m_old);
    if (read.fault() == Os::Fault::TooLarge) {
        return Outcome::failed(QStringLiteral("файл больше %1 МБ: таким файл результатов не бывает, он повреждён "
                                              "или это чужой файл. Перенесите его из папки или укажите в Save.txt "
                                              "другую папку")
                                   .arg(ResultsJournal::MaxContentBytes >> 20));
    }
    if (!read.ok())
        return Outcome::failed(causeOf(read));

    // A file nobody may write was made read-only on purpose, and one this user may
    // not write is not to be changed by a copy put in its place either.
    if ((m_info.mode & 0222) == 0)
        return Outcome::failed(QStringLiteral("файл защищён от записи (только для чтения). "
                                              "Снимите защиту или укажите в Save.txt другую папку"));
    if (Os::mayWrite(m_path).fault() == Os::Fault::Denied)
        return Outcome::failed(notWritable(m_info.user));
    if (m_old.isEmpty())
        return Outcome::failed(QStringLiteral("файл пуст, в нём нет строки со счётчиком записей. "
                                              "Удалите пустой файл или впишите в его первую строку число записей"));
    return Outcome::done();
}

// The counter line raised by one, the old records with every line ended by
// CR LF, the record and its line break; a new file starts at 1.
Outcome Store::composeNewContent(const QByteArray &record)
{
    m_pieces[2] = record;
    m_pieces[3] = QByteArrayLiteral("\r\n");
    if (!m_existed) {
        m_counter = 1;
        m_pieces[0] = QByteArrayLiteral("1\r\n");
        return Outcome::done();
    }
    qsizetype lineEnd = 0;
    while (lineEnd < m_old.size() && m_old.at(lineEnd) != '\r' && m_old.at(lineEnd) != '\n')
        ++lineEnd;
    const QByteArray counterLine = m_old.left(lineEnd);
    const CounterLine counter = readCounterLine(counterLine);
    if (!counter.value || *counter.value == INT_MAX) {
        const QString what = counter.number
            ? QStringLiteral("число записей в первой строке файла («%1») выходит за допустимые пределы")
            : QStringLiteral("первая строка файла («%1») должна быть числом записей, а это не число");
        return Outcome::failed(what.arg(shownLine(counterLine))
            + QStringLiteral(". Исправьте первую строку или укажите в Save.txt другую папку"));
    }
    m_counter = *counter.value + 1;
    m_pieces[0] = QByteArray::number(m_counter) + "\r\n";
    // Skip the counter line's own line break; the rest keeps its lines.
    qsizetype rest = lineEnd;
    if (rest < m_old.size() && m_old.at(rest) == '\r')
        ++rest;
    if (rest < m_old.size() && m_old.at(rest) == '\n')
        ++rest;
    m_pieces[1] = QByteArray::fromRawData(m_old.constData() + rest, m_old.size() - rest);
    if (!endsEveryLineWithCrLf(m_pieces[1]))
        m_pieces[1] = normaliseLineEnds(m_pieces[1]);
    return Outcome::done();
}

// The new content goes to a temporary copy made under a name nobody can foresee
// (a name already taken, by a link someone planted say, is never opened), which
// replaces the old file only once it is safely on disk.
Outcome Store::replaceWithNewCopy()
{
    Os::NativePath temp;
    Os::Result<Os::File> out;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = Os::temporaryCopyName(m_path);
        out = Os::openFile(temp, { Os::Access::Write, Os::Create::Exclusive });
        if (out.status.fault() != Os::Fault::Exists)
            break;
    }
    if (!out.ok())
        return Outcome::failed(causeOf(out.status));
    auto abandon = [&](const Os::Status &status) {
        out.value = Os::File();
        Os::remove(temp);
        return Outcome::failed(causeOf(status));
    };
    if (m_existed) {
        const Os::Status kept = out.value.takeOwnershipOf(m_path, m_info);
        switch (kept.fault()) {
        case Os::Fault::None:
            break;
        case Os::Fault::OwnerNotKept:
        case Os::Fault::GroupNotKept:
        case Os::Fault::AccessListNotKept:
        case Os::Fault::ModeNotKept:
            // The file stays itself, with its owner, group and access list, and gets the record where it is.
            out.value = Os::File();
            Os::remove(temp);
            return Outcome::copyRefused();
        default:
            return abandon(kept);
        }
    }
    if (const Os::Status s = out.value.append({ m_pieces[0], m_pieces[1], m_pieces[2], m_pieces[3] }); !s.ok())
        return abandon(s);
    if (const Os::Status s = out.value.flush(); !s.ok())
        return abandon(s);
    if (const Os::Status s = out.value.close(); !s.ok())
        return abandon(s);
    if (const Os::Status s = Os::replace(temp, m_path); !s.ok())
        return abandon(s);
    // Make the rename itself durable. The record is in place by now, so a
    // folder that cannot be synced does not undo the store.
    Os::syncFolder(m_folder);
    return Outcome::done();
}

// Opens the journal for a store in place: made here, or an empty one left by a
// writer of the file who could not remove it (a folder with the sticky bit
// lets only its owner do that).
Outcome Store::beginJournal(Os::File &journal)
{
    const Os::NativePath path = ResultsJournal::journalPath(m_path);
    Os::Result<Os::File> made
        = Os::openFile(path, { Os::Access::ReadWrite, Os::Create::Exclusive, Os::Links::Refuse, 0600 });
    if (made.ok()) {
        // Whoever may write the results file may clear the journal too; nobody else may read it.
        made.value.setGroup(m_info.group);
        made.value.setPermissions(m_info.mode & 0666);
    } else if (made.status.fault() == Os::Fault::Exists) {
        made = Os::openFile(path, { Os::Access::ReadWrite });
        const Os::Result<Os::Info> info = made.ok() ? made.value.info() : Os::Result<Os::Info>(made.status);
        const Os::Result<bool> trust
            = info.ok() ? ResultsJournal::trusted(info.value, m_path, m_info) : Os::Result<bool>(false);
        if (!trust.ok() || !trust.value)
            return Outcome::failed(journalInTheWay(path));
        // Recovery found none; this one is another writer's, begun since.
        if (info.value.size != 0)
            return Outcome::busy();
    } else {
        return Outcome::failed(causeOf(made.status));
    }
    if (made.value.lock(0).fault() == Os::Fault::Busy)
        return Outcome::busy();
    journal = std::move(made.value);
    return Outcome::done();
}

// Rewrites the results file where it is, for a file whose new copy could not
// keep its owner, group, access list or other names. A whole copy of the old
// content goes to the journal and reaches the disk before the file is touched;
// the journal is emptied and removed only once the new content is on disk, so
// that whatever cuts the store short, the next store (or the report) finds the
// old content whole.
Outcome Store::storeInPlace()
{
    Os::Result<Os::File> file = Os::openFile(m_path, { Os::Access::ReadWrite });
    if (!file.ok())
        return Outcome::failed(
            file.status.fault() == Os::Fault::Denied ? notWritable(m_info.user) : causeOf(file.status));
    const Os::Result<Os::Info> now = file.value.info();
    if (!now.ok())
        return Outcome::failed(causeOf(now.status));
    if (now.value.device != m_info.device || now.value.file != m_info.file || now.value.size != m_info.size)
        return Outcome::busy();

    Os::File journal;
    if (const Outcome begun = beginJournal(journal); !begun.isDone())
        return begun;
    const Os::NativePath journalPath = ResultsJournal::journalPath(m_path);
    const QByteArray saved = ResultsJournal::encode(m_old);
    Os::Status s = journal.writeAt(0, saved);
    if (s.ok())
        s = journal.truncate(saved.size());
    if (s.ok())
        s = journal.flush();
    if (!s.ok()) {
        Os::remove(journalPath);
        return Outcome::failed(causeOf(s));
    }
    Os::syncFolder(m_folder);

    // From here the file may be half new: a failure puts the old content back.
    auto undo = [&](const Os::Status &status) {
        if (restore(file.value, m_old).ok())
            endJournal(journal, journalPath, m_folder);
        return Outcome::failed(causeOf(status));
    };
    const QByteArray content = m_pieces[0] + m_pieces[1] + m_pieces[2] + m_pieces[3];
    const qsizetype half = content.size() / 2;
    if (s = file.value.writeAt(0, QByteArrayView(content).first(half)); !s.ok())
        return undo(s);
    if (s = file.value.writeAt(half, QByteArrayView(content).sliced(half)); !s.ok())
        return undo(s);
    if (s = file.value.truncate(content.size()); !s.ok())
        return undo(s);
    if (s = file.value.flush(); !s.ok())
        return undo(s);

    if (s = endJournal(journal, journalPath, m_folder); !s.ok())
        return undo(s);
    return Outcome::done();
}

} // namespace

QString lockFileName(const QString &fileName)
{
    return fileName + QLatin1String(LockSuffix);
}

std::optional<qint32> parseCounter(const QByteArray &line)
{
    return readCounterLine(line).value;
}

StoreResult StoreRecord(const QString &fileName, const QByteArray &record, const StoreOptions &options)
{
    return Store(fileName, options).run(record);
}

} // namespace ResultsFile
