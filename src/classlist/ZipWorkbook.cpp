// Zipped workbooks: Office Open XML (.xlsx, .xlsm) and OpenDocument (.ods).
//
// The archive (ZipArchive) tells the kind, and that kind's reader
// (XlsxWorkbook, OdsWorkbook) parses its XML parts (XmlSax) for the little a
// class list needs: the sheet list and the active sheet, and the cells of
// that sheet.
#include "classlist/ZipWorkbook.h"

#include "classlist/OdsWorkbook.h"
#include "classlist/SheetColumn.h"
#include "classlist/XlsxWorkbook.h"
#include "classlist/XmlSax.h"
#include "classlist/ZipArchive.h"
#include "classlist/ZipWorkbookReaders.h"

#include <optional>

namespace ZipWorkbookReaders
{

using ZipWorkbook::Failure;

// The names of the sheet's first used column, or why there are none.
Failure take(const SheetColumn &column, ZipWorkbook::FirstColumn &result)
{
    switch (column.state()) {
    case SheetColumn::State::Empty:
        return Failure::Empty;
    case SheetColumn::State::TooManyRows:
        return Failure::TooManyRows;
    case SheetColumn::State::Ok:
        break;
    }
    result.names = column.names();
    return Failure::None;
}

} // namespace ZipWorkbookReaders

namespace ZipWorkbook
{

FirstColumn firstColumn(const QByteArray &bytes)
{
    FirstColumn result;
    ZipArchive archive(bytes);
    if (!archive.isOpen()) {
        result.failure = Failure::Damaged;
        return result;
    }
    if (archive.failure == Failure::None) {
        std::optional<QByteArray> mimetype = archive.part(QStringLiteral("mimetype"));
        std::optional<QByteArray> types = archive.part(QStringLiteral("[Content_Types].xml"));
        if (mimetype && mimetype->startsWith("application/vnd.oasis.opendocument.spreadsheet"))
            result.kind = Kind::Ods;
        else if (types && types->contains("spreadsheetml"))
            result.kind = Kind::Xlsx;
    }
    if (archive.failure != Failure::None)
        result.failure = archive.failure;
    else if (result.kind == Kind::Ods) {
        try {
            result.failure = OdsWorkbook::read(archive, result);
        } catch (const XmlSax::Abort &a) {
            result.failure = a.failure;
        }
    } else if (result.kind == Kind::Xlsx) {
        try {
            result.failure = XlsxWorkbook::read(archive, result);
        } catch (const XmlSax::Abort &a) {
            result.failure = a.failure;
        }
    } else
        result.failure = Failure::NotWorkbook;
    if (result.failure != Failure::None)
        result.names.clear();
    return result;
}

} // namespace ZipWorkbook
