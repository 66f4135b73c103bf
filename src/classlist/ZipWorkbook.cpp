// Zipped workbooks: Office Open XML (.xlsx, .xlsm) and OpenDocument (.ods).
//
// The archive (ZipArchive) tells the kind, and that kind's reader
// (XlsxWorkbook, OdsWorkbook) parses its XML parts (XmlSax) for the little a
// class list needs: the sheet list and the active sheet, and the cells of
// that sheet.
#include "classlist/ZipWorkbook.h"

#include "classlist/OdsWorkbook.h"
#include "classlist/XlsxWorkbook.h"
#include "classlist/XmlSax.h"
#include "classlist/ZipArchive.h"

#include <optional>

namespace ZipWorkbook
{

using Failure = FirstColumn::Failure;
using Format = FirstColumn::Format;

FirstColumn firstColumn(const QByteArray &bytes, int width)
{
    // Until the archive says otherwise, a zip is spoken of as an Excel workbook.
    FirstColumn result(Format::Xlsx);
    result.width = width;
    ZipArchive archive(bytes);
    if (!archive.isOpen()) {
        result.failure = Failure::Damaged;
        return result;
    }
    std::optional<Format> kind;
    if (archive.failure == Failure::None) {
        std::optional<QByteArray> mimetype = archive.part(QStringLiteral("mimetype"));
        std::optional<QByteArray> types = archive.part(QStringLiteral("[Content_Types].xml"));
        if (mimetype && mimetype->startsWith("application/vnd.oasis.opendocument.spreadsheet"))
            kind = Format::Ods;
        else if (types && types->contains("spreadsheetml"))
            kind = Format::Xlsx;
    }
    if (kind)
        result.format = *kind;
    if (archive.failure != Failure::None)
        result.failure = archive.failure;
    else if (kind == Format::Ods) {
        try {
            result.failure = OdsWorkbook::read(archive, result);
        } catch (const XmlSax::Abort &a) {
            result.failure = a.failure;
        }
    } else if (kind == Format::Xlsx) {
        try {
            result.failure = XlsxWorkbook::read(archive, result);
        } catch (const XmlSax::Abort &a) {
            result.failure = a.failure;
        }
    } else
        result.failure = Failure::NotWorkbook;
    if (result.failure != Failure::None) {
        result.names.clear();
        result.rows.clear();
    }
    return result;
}

} // namespace ZipWorkbook
