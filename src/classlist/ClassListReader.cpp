#include "classlist/ClassListReader.h"

#include "classlist/BiffSheet.h"
#include "flow/Cp1251.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <array>
#include <cmath>
#include <freexl.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

namespace ClassListReader
{
namespace
{

// A class list is a few kilobytes; anything this big is not one.
constexpr qint64 MaxFileBytes = 32 * 1024 * 1024;

Result failure(const QString &text)
{
    Result r;
    r.error = text;
    return r;
}

QString quoted(const QString &name)
{
    return QStringLiteral("«") + name + QStringLiteral("»");
}

QString biffError(BiffSheet::Failure f, const QString &name)
{
    using F = BiffSheet::Failure;
    switch (f) {
    case F::NotWorkbook:
        return QStringLiteral("Файл %1 не является книгой Excel (.xls). Сохраните список класса в Excel "
                              "как «Книга Excel 97–2003».")
            .arg(quoted(name));
    case F::Encrypted:
        return QStringLiteral("Книга Excel %1 защищена паролем. Сохраните её без пароля.").arg(quoted(name));
    case F::NoCells:
        return QStringLiteral("В книге Excel %1 активен лист без ячеек (например, диаграмма). Сделайте активным "
                              "лист со списком класса и сохраните книгу.")
            .arg(quoted(name));
    case F::Unsupported:
        return QStringLiteral("Книга %1 сохранена в формате Excel 4.0 с несколькими листами, который программа не "
                              "читает. Сохраните её как «Книга Excel 97–2003».")
            .arg(quoted(name));
    case F::Empty:
        return QStringLiteral("В книге Excel %1 на активном листе нет ни одной заполненной ячейки.").arg(quoted(name));
    case F::TooManyRows:
        return QStringLiteral("В книге Excel %1 на активном листе слишком много строк для списка класса.")
            .arg(quoted(name));
    case F::Damaged:
    case F::None:
        break;
    }
    return QStringLiteral("Книга Excel %1 повреждена, список класса из неё прочитать нельзя.").arg(quoted(name));
}

bool isCompoundFile(const QByteArray &bytes)
{
    static const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    return bytes.startsWith(QByteArray::fromRawData(signature, 8));
}

enum class StreamState { Found, NotWorkbook, Damaged };

// libgsf complains on stderr about every broken compound file; the reader
// reports those itself, so the complaints are dropped while it parses.
class QuietGsf
{
public:
    QuietGsf()
    {
        for (int i = 0; i < 2; ++i)
            ids[i] = g_log_set_handler(
                domains[i], GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING),
                [](const gchar *, GLogLevelFlags, const gchar *, gpointer) {}, nullptr);
    }
    ~QuietGsf()
    {
        for (int i = 0; i < 2; ++i)
            g_log_remove_handler(domains[i], ids[i]);
    }
    QuietGsf(const QuietGsf &) = delete;
    QuietGsf &operator=(const QuietGsf &) = delete;

private:
    static constexpr const char *domains[2] = { "libgsf:msole", nullptr };
    guint ids[2] = {};
};

// The "Workbook" (BIFF8) or "Book" (BIFF5) stream of a compound file.
StreamState workbookStream(const QByteArray &file, QByteArray &stream)
{
    QuietGsf quiet;
    GsfInput *input = gsf_input_memory_new(reinterpret_cast<const guint8 *>(file.constData()), file.size(), FALSE);
    GsfInfile *ole = gsf_infile_msole_new(input, nullptr);
    g_object_unref(input);
    if (!ole)
        return StreamState::Damaged;
    StreamState state = StreamState::NotWorkbook;
    int children = gsf_infile_num_children(ole);
    for (int i = 0; i < children && state == StreamState::NotWorkbook; ++i) {
        GsfInput *child = gsf_infile_child_by_index(ole, i);
        if (!child)
            continue;
        QString name = QString::fromUtf8(gsf_input_name(child));
        bool isStream = !GSF_IS_INFILE(child) || gsf_infile_num_children(GSF_INFILE(child)) < 0;
        if (isStream
            && (name.compare("Workbook", Qt::CaseInsensitive) == 0 || name.compare("Book", Qt::CaseInsensitive) == 0)) {
            gsf_off_t size = gsf_input_size(child);
            state = StreamState::Damaged;
            if (size > 0 && size <= MaxFileBytes) {
                stream.resize(qsizetype(size));
                if (gsf_input_read(child, size, reinterpret_cast<guint8 *>(stream.data())))
                    state = StreamState::Found;
            }
        }
        g_object_unref(child);
    }
    g_object_unref(ole);
    return state;
}

// FreeXL reads from a path; the column goes to an anonymous in-memory file.
class MemoryFile
{
public:
    explicit MemoryFile(const QByteArray &bytes)
    {
        fd = memfd_create("classlist", MFD_CLOEXEC);
        if (fd >= 0) {
            if (write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size())
                path = QStringLiteral("/proc/self/fd/%1").arg(fd);
            return;
        }
        temp = std::make_unique<QTemporaryFile>();
        if (temp->open() && temp->write(bytes) == bytes.size() && temp->flush())
            path = temp->fileName();
    }
    ~MemoryFile()
    {
        if (fd >= 0)
            close(fd);
    }
    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;
    QString path;

private:
    int fd = -1;
    std::unique_ptr<QTemporaryFile> temp;
};

QString numberText(double v)
{
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

// Cp1251::fromUnicode character by character is the slow part of a load, so
// the characters it maps one to one are looked up in a table made from it
// once; any other character still goes through it.
QByteArray windows1251(const QString &text)
{
    static const std::array<char, 0x10000> table = [] {
        std::array<char, 0x10000> t {};
        for (int b = 0x80; b < 0x100; ++b) {
            QByteArray byte(1, char(b));
            QString u = Cp1251::toUnicode(byte);
            if (u.size() == 1 && Cp1251::fromUnicode(u) == byte)
                t[u.at(0).unicode()] = char(b);
        }
        return t;
    }();
    // Every character, or surrogate pair, gives exactly one byte.
    QByteArray out(text.size(), Qt::Uninitialized);
    char *o = out.data();
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text.at(i).unicode();
        if (c < 0x80) {
            o[n++] = char(c);
        } else if (table[c]) {
            o[n++] = table[c];
        } else {
            qsizetype len = (QChar::isHighSurrogate(c) && i + 1 < text.size()) ? 2 : 1;
            QByteArray b = Cp1251::fromUnicode(text.mid(i, len));
            o[n++] = b.isEmpty() ? '?' : b.at(0);
            i += len - 1;
        }
    }
    out.truncate(n);
    return out;
}

std::optional<QByteArray> nameBytes(QString text)
{
    for (QChar &c : text) {
        char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == QChar::LineSeparator || u == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    if (text.isEmpty())
        return std::nullopt;
    return windows1251(text);
}

// Reads the column's cells with FreeXL.
bool readCells(const BiffSheet::FirstColumn &column, ClassList &list)
{
    MemoryFile file(column.biff3);
    if (file.path.isEmpty())
        return false;
    const void *handle = nullptr;
    bool ok = freexl_open(QFile::encodeName(file.path).constData(), &handle) == FREEXL_OK
        && freexl_select_active_worksheet(handle, 0) == FREEXL_OK;
    unsigned int rows = 0;
    unsigned short columns = 0;
    ok = ok && freexl_worksheet_dimensions(handle, &rows, &columns) == FREEXL_OK && rows == unsigned(column.rows)
        && columns == 1;
    for (unsigned int row = 0; ok && row < rows; ++row) {
        FreeXL_CellValue cell;
        if (freexl_get_cell_value(handle, row, 0, &cell) != FREEXL_OK) {
            ok = false;
            break;
        }
        switch (cell.type) {
        case FREEXL_CELL_INT:
            list.names.append(nameBytes(QString::number(cell.value.int_value)));
            break;
        case FREEXL_CELL_DOUBLE:
            list.names.append(nameBytes(numberText(cell.value.double_value)));
            break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            list.names.append(nameBytes(QString::fromUtf8(cell.value.text_value)));
            break;
        default:
            list.names.append(std::nullopt);
        }
    }
    if (handle)
        freexl_close(handle);
    return ok;
}

} // namespace

Result readData(const QByteArray &file, const QString &fileName)
{
    QByteArray stream;
    const QByteArray *biff = &file;
    if (isCompoundFile(file)) {
        switch (workbookStream(file, stream)) {
        case StreamState::Found:
            biff = &stream;
            break;
        case StreamState::NotWorkbook:
            return failure(biffError(BiffSheet::Failure::NotWorkbook, fileName));
        case StreamState::Damaged:
            return failure(biffError(BiffSheet::Failure::Damaged, fileName));
        }
    }
    BiffSheet::FirstColumn column = BiffSheet::firstColumn(*biff);
    if (column.failure != BiffSheet::Failure::None)
        return failure(biffError(column.failure, fileName));
    Result r;
    if (!readCells(column, r.list))
        return failure(
            QStringLiteral("Книга Excel %1 повреждена: её ячейки прочитать не удалось.").arg(quoted(fileName)));
    r.ok = true;
    return r;
}

Result read(const QString &path)
{
    QFileInfo info(path);
    QString name = info.fileName();
    if (!info.exists())
        return failure(QStringLiteral("Файл списка класса %1 не найден в папке %2.")
                           .arg(quoted(name), quoted(QDir::toNativeSeparators(info.absolutePath()))));
    if (!info.isFile())
        return failure(QStringLiteral("%1 — это не файл, а папка; списка класса в ней нет.").arg(quoted(name)));
    if (info.size() > MaxFileBytes)
        return failure(QStringLiteral("Файл %1 слишком велик для списка класса.").arg(quoted(name)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("Не удалось открыть файл списка класса %1: нет доступа к нему, или он занят "
                                      "другой программой.")
                           .arg(quoted(name)));
    QByteArray bytes = file.read(info.size() + 1); // the size was checked above
    if (bytes.size() > MaxFileBytes)
        return failure(QStringLiteral("Файл %1 слишком велик для списка класса.").arg(quoted(name)));
    return readData(bytes, name);
}

} // namespace ClassListReader
