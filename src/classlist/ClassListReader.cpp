// Reads a class list by what the file holds, not by its name: a BIFF
// workbook (Excel 2.1 to 97-2003), a zipped workbook (.xlsx, .xlsm, .ods) or
// comma-separated text.
//
// A BIFF workbook is read in one pass of our own bounds-checked scanner
// (BiffSheet), which decodes the first column itself: FreeXL, the library for
// such cells, trusts every record length, so it could only be given a stream
// checked and rebuilt beforehand, two parses per load. CompoundFile opens the
// compound file around the stream.
#include "classlist/ClassListReader.h"

#include "classlist/BiffSheet.h"
#include "classlist/CompoundFile.h"
#include "classlist/CsvSheet.h"
#include "classlist/FirstColumn.h"
#include "classlist/ZipWorkbook.h"
#include "codec/Cp1251.h"
#include "os/FileSystem.h"

#include <QDir>
#include <QFileInfo>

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

// What every message ends with: how to save a list the program reads.
const QString SaveAsXls = QStringLiteral("«Книга Excel 97–2003»");
const QString SaveAsXlsx = QStringLiteral("«Книга Excel»");

QString notWorkbook(const QString &name)
{
    return QStringLiteral("Файл %1 не является книгой Excel, таблицей OpenDocument или текстом CSV, поэтому список "
                          "класса из него прочитать нельзя. Откройте список в Excel и сохраните его как %2 или %3.")
        .arg(quoted(name), SaveAsXls, SaveAsXlsx);
}

QString encrypted(const QString &what, const QString &name, const QString &saveAs)
{
    return QStringLiteral("%1 %2 защищена паролем, и программа не может её прочитать. Откройте её, снимите пароль и "
                          "сохраните как %3.")
        .arg(what, quoted(name), saveAs);
}

QString damaged(const QString &what, const QString &name, const QString &saveAs)
{
    return QStringLiteral("%1 %2 повреждена, список класса из неё прочитать нельзя. Откройте её в Excel и сохраните "
                          "заново как %3.")
        .arg(what, quoted(name), saveAs);
}

QString empty(const QString &name)
{
    return QStringLiteral("В файле %1 на активном листе нет ни одной заполненной ячейки. Откройте его, сделайте "
                          "активным лист со списком класса и сохраните.")
        .arg(quoted(name));
}

QString tooManyRows(const QString &name)
{
    return QStringLiteral("В файле %1 на активном листе слишком много строк для списка класса. Оставьте на листе "
                          "только список класса и сохраните файл.")
        .arg(quoted(name));
}

QString tooBig(const QString &name)
{
    return QStringLiteral("Файл %1 слишком велик для списка класса. Сохраните список класса отдельной книгой как %2.")
        .arg(quoted(name), SaveAsXlsx);
}

const QString Xls = QStringLiteral("Книга Excel");

// Why a reader found no list, worded by the kind of file.
QString readError(const FirstColumn &c, const QString &name)
{
    using F = FirstColumn::Failure;
    using Format = FirstColumn::Format;
    const QString what = c.format == Format::Ods ? QStringLiteral("Таблица OpenDocument") : Xls;
    const QString saveAs = c.format == Format::Biff ? SaveAsXls : SaveAsXlsx;
    switch (c.failure) {
    case F::NotWorkbook:
        return notWorkbook(name);
    case F::Encrypted:
        return encrypted(what, name, saveAs);
    case F::NoCells:
        return QStringLiteral("В книге Excel %1 активен лист без ячеек (например, диаграмма). Сделайте активным "
                              "лист со списком класса и сохраните книгу.")
            .arg(quoted(name));
    case F::Unsupported:
        return QStringLiteral("Книга %1 сохранена в формате Excel 4.0 с несколькими листами, который программа не "
                              "читает. Сохраните её как %2.")
            .arg(quoted(name), SaveAsXls);
    case F::TooBig:
        return tooBig(name);
    case F::Empty:
        if (c.format == Format::Csv)
            return QStringLiteral("В текстовом файле %1 нет ни одной заполненной ячейки. Впишите в него список "
                                  "класса, по ученику в строке, или сохраните список в Excel как %2.")
                .arg(quoted(name), SaveAsXlsx);
        return empty(name);
    case F::TooManyRows:
        return tooManyRows(name);
    case F::Damaged:
    case F::None:
        break;
    }
    if (c.format == Format::Csv)
        return QStringLiteral("Текстовый файл %1 (CSV) повреждён: в нём не закрыты кавычки или разделители стоят "
                              "не на своих местах. Откройте его в Excel и сохраните как %2.")
            .arg(quoted(name), SaveAsXlsx);
    return damaged(what, name, saveAs);
}

// A web page or an Excel 2003 XML table saved under a workbook's name, as
// school systems export them.
std::optional<QString> markupError(const QByteArray &file, const QString &name)
{
    QByteArray head = file.left(4096).trimmed().toLower();
    if (head.startsWith("\xef\xbb\xbf"))
        head = head.mid(3).trimmed();
    if (!head.startsWith('<'))
        return std::nullopt;
    if (head.contains("urn:schemas-microsoft-com:office:spreadsheet") && !head.contains("<html"))
        return QStringLiteral("Файл %1 — таблица XML Excel 2003, которую программа не читает. Откройте его в Excel и "
                              "сохраните как %2.")
            .arg(quoted(name), SaveAsXlsx);
    if (head.contains("<html") || head.contains("<table") || head.contains("<!doctype html"))
        return QStringLiteral("Файл %1 — веб-страница (HTML), а не книга Excel. Откройте его в Excel и сохраните как "
                              "%2.")
            .arg(quoted(name), SaveAsXlsx);
    return std::nullopt;
}

// Whether bytes start with the signature, or are a beginning of it: a file
// cut short is a damaged one of its kind, not text.
bool startsLike(const QByteArray &bytes, QByteArrayView signature)
{
    return bytes.size() >= signature.size() ? bytes.startsWith(signature)
                                            : signature.startsWith(QByteArrayView(bytes)) && !bytes.isEmpty();
}

bool isCompoundFile(const QByteArray &bytes)
{
    static const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    return startsLike(bytes, QByteArrayView(signature, 8));
}

bool isZip(const QByteArray &bytes)
{
    return startsLike(bytes, "PK\x03\x04") || startsLike(bytes, "PK\x05\x06");
}

enum class StreamState { Found, NotWorkbook, Encrypted, Damaged };

// The "Workbook" (BIFF8) or "Book" (BIFF5) stream of a compound file, the
// first of them in the directory's order.
StreamState workbookStream(const QByteArray &file, QByteArray &stream)
{
    const CompoundFile ole(file);
    if (!ole.isOpen())
        return StreamState::Damaged;
    bool encryptedPackage = false;
    for (const CompoundFile::Stream &child : ole.streams()) {
        if (child.name.compare("Workbook", Qt::CaseInsensitive) == 0
            || child.name.compare("Book", Qt::CaseInsensitive) == 0) {
            std::optional<QByteArray> bytes;
            if (child.size > 0 && child.size <= quint64(MaxFileBytes))
                bytes = ole.read(child);
            if (!bytes)
                return StreamState::Damaged;
            stream = *bytes;
            return StreamState::Found;
        }
        // A workbook saved with a password in Excel 2007 or later.
        if (child.name.compare("EncryptedPackage", Qt::CaseInsensitive) == 0)
            encryptedPackage = true;
    }
    if (encryptedPackage)
        return StreamState::Encrypted;
    // A directory with broken entries may have lost the workbook's.
    return ole.intact() ? StreamState::NotWorkbook : StreamState::Damaged;
}

// The workbook in a compound file: a BIFF stream, or an Excel 2007 or later
// workbook saved with a password.
FirstColumn compoundFile(const QByteArray &file)
{
    using F = FirstColumn::Failure;
    QByteArray stream;
    switch (workbookStream(file, stream)) {
    case StreamState::Found:
        return BiffSheet::firstColumn(stream);
    case StreamState::NotWorkbook:
        return FirstColumn(FirstColumn::Format::Biff, F::NotWorkbook);
    case StreamState::Encrypted:
        return FirstColumn(FirstColumn::Format::Xlsx, F::Encrypted);
    case StreamState::Damaged:
        break;
    }
    return FirstColumn(FirstColumn::Format::Biff, F::Damaged);
}

// A cell's text on one line: control characters (a line break typed into a cell) become spaces.
QString oneLine(QString text)
{
    for (QChar &c : text) {
        char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == QChar::LineSeparator || u == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return text;
}

// A cell's text as a name: on one line, whichever kind of file it came from.
std::optional<QByteArray> nameBytes(QString text)
{
    text = oneLine(std::move(text));
    if (text.isEmpty())
        return std::nullopt;
    return Cp1251::fromUnicode(text);
}

Result names(const QList<std::optional<QString>> &column)
{
    Result r;
    r.ok = true;
    r.list.names.reserve(column.size());
    for (const auto &name : column)
        r.list.names.append(name ? nameBytes(*name) : std::nullopt);
    return r;
}

} // namespace

Result readData(const QByteArray &file, const QString &fileName)
{
    FirstColumn column(FirstColumn::Format::Biff);
    if (isCompoundFile(file))
        column = compoundFile(file);
    else if (isZip(file))
        column = ZipWorkbook::firstColumn(file);
    else if (BiffSheet::isBiff(file))
        column = BiffSheet::firstColumn(file);
    else if (std::optional<QString> error = markupError(file, fileName))
        return failure(*error);
    else if (CsvSheet::looksLikeText(file))
        column = CsvSheet::firstColumn(file);
    else
        column.failure = FirstColumn::Failure::NotWorkbook;
    if (column.failure != FirstColumn::Failure::None)
        return failure(readError(column, fileName));
    return names(column.names);
}

namespace
{

// The file's bytes, or why they could not be read.
Result fileBytes(const QString &path, QByteArray &bytes)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const Os::Status read = Os::readRegularFile(Os::nativePath(path), MaxFileBytes, bytes);
    switch (read.fault()) {
    case Os::Fault::None:
        break;
    case Os::Fault::TooLarge:
        return failure(tooBig(name));
    case Os::Fault::Missing:
        return failure(QStringLiteral("Файл списка класса %1 не найден в папке %2.")
                           .arg(quoted(name), quoted(QDir::toNativeSeparators(info.absolutePath()))));
    case Os::Fault::IsFolder:
        return failure(QStringLiteral("%1 — это не файл, а папка; списка класса в ней нет.").arg(quoted(name)));
    case Os::Fault::NotRegular:
        // A pipe or a device holds no list and could be read without end.
        return failure(QStringLiteral("%1 — не обычный файл, а канал, устройство или сокет, и списка класса в нём "
                                      "нет. Удалите его и сохраните список класса под этим именем как %2 или %3.")
                           .arg(quoted(name), SaveAsXls, SaveAsXlsx));
    default:
        return failure(QStringLiteral("Не удалось открыть файл списка класса %1: %2.").arg(quoted(name), read.text()));
    }
    Result r;
    r.ok = true;
    return r;
}

} // namespace

Result read(const QString &path)
{
    QByteArray bytes;
    if (Result r = fileBytes(path, bytes); !r.ok)
        return r;
    return readData(bytes, QFileInfo(path).fileName());
}

Table readTable(const QString &path, int columns)
{
    Table table;
    QByteArray bytes;
    if (Result r = fileBytes(path, bytes); !r.ok) {
        table.error = r.error;
        return table;
    }
    const QString name = QFileInfo(path).fileName();
    FirstColumn read(FirstColumn::Format::Csv);
    if (isCompoundFile(bytes) || BiffSheet::isBiff(bytes)) {
        table.error = QStringLiteral("Файл %1 — книга Excel 97–2003, а такую таблицу программа читает только из книги "
                                     "Excel (.xlsx), таблицы OpenDocument (.ods) или текста CSV. Откройте его в Excel "
                                     "и сохраните как %2.")
                          .arg(quoted(name), SaveAsXlsx);
        return table;
    }
    if (isZip(bytes))
        read = ZipWorkbook::firstColumn(bytes, columns);
    else if (std::optional<QString> error = markupError(bytes, name)) {
        table.error = *error;
        return table;
    } else if (CsvSheet::looksLikeText(bytes))
        read = CsvSheet::firstColumn(bytes, columns);
    else
        read.failure = FirstColumn::Failure::NotWorkbook;
    if (read.failure != FirstColumn::Failure::None) {
        table.error = readError(read, name);
        return table;
    }
    table.ok = true;
    for (const QList<std::optional<QString>> &row : read.rows) {
        QStringList cells;
        for (qsizetype i = 0; i < columns; ++i)
            cells << oneLine(row.value(i).value_or(QString()));
        table.rows << cells;
    }
    return table;
}

} // namespace ClassListReader
