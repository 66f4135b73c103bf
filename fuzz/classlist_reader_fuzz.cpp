// libFuzzer target: any bytes given as a class list must give either a list
// or one message (ReaderChecks.h), never a crash, a hang, a leak or a large
// allocation.
//
// ANKETA_FUZZ_FORMAT chooses what the bytes are:
//   raw (default)  the whole file: BIFF, compound file, zip or CSV;
//   xlsx           a worksheet part, then after a NUL byte the shared
//                  strings, packed into an otherwise well-formed workbook;
//   ods            content.xml, then after a NUL byte settings.xml, packed
//                  into an otherwise well-formed OpenDocument file.
// The packed forms let the mutations reach the XML readers, which a mutated
// deflate stream seldom does. ANKETA_FUZZ_SAVE=file writes what the reader
// was given, to keep a finding as a test fixture:
//   ANKETA_FUZZ_FORMAT=xlsx ANKETA_FUZZ_SAVE=finding.xlsx classlist_reader_fuzz crash-...
#include "ReaderChecks.h"
#include "classlist/ClassListReader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>
#include <zip.h>

namespace
{

enum class Format { Raw, Xlsx, Ods };

Format format()
{
    static const Format f = [] {
        const char *v = std::getenv("ANKETA_FUZZ_FORMAT");
        if (v && std::strcmp(v, "xlsx") == 0)
            return Format::Xlsx;
        if (v && std::strcmp(v, "ods") == 0)
            return Format::Ods;
        return Format::Raw;
    }();
    return f;
}

QByteArray packed(const std::vector<std::pair<const char *, QByteArray>> &parts)
{
    QByteArray out;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t *z = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_source_keep(buffer);
    for (const auto &[name, data] : parts) {
        zip_source_t *s = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        zip_int64_t at = zip_file_add(z, name, s, ZIP_FL_ENC_RAW);
        zip_set_file_compression(z, zip_uint64_t(at), ZIP_CM_STORE, 0);
    }
    zip_close(z);
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    out.resize(qsizetype(size));
    zip_source_read(buffer, out.data(), zip_uint64_t(size));
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return out;
}

QByteArray xlsx(const QByteArray &sheet, const QByteArray &strings)
{
    std::vector<std::pair<const char *, QByteArray>> parts = {
        { "[Content_Types].xml",
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Override "
            "PartName=\"/xl/workbook.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/></Types>" },
        { "_rels/.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
            "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
            "Target=\"xl/workbook.xml\"/></Relationships>" },
        { "xl/workbook.xml",
            "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><bookViews><workbookView "
            "activeTab=\"0\"/></bookViews><sheets><sheet name=\"S\" sheetId=\"1\" "
            "r:id=\"rId1\"/></sheets></workbook>" },
        { "xl/_rels/workbook.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
            "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
            "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
            "Target=\"/xl/sharedStrings.xml\"/></Relationships>" },
        { "xl/worksheets/sheet1.xml", sheet },
    };
    if (!strings.isEmpty())
        parts.push_back({ "xl/sharedStrings.xml", strings });
    return packed(parts);
}

QByteArray ods(const QByteArray &content, const QByteArray &settings)
{
    return packed({
        { "mimetype", "application/vnd.oasis.opendocument.spreadsheet" },
        { "content.xml", content },
        { "settings.xml", settings },
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (format() != Format::Raw) {
        qsizetype nul = bytes.indexOf('\0');
        QByteArray first = nul < 0 ? bytes : bytes.left(nul);
        QByteArray second = nul < 0 ? QByteArray() : bytes.mid(nul + 1);
        bytes = format() == Format::Xlsx ? xlsx(first, second) : ods(first, second);
    }
    // Keeps a finding as the file the reader was given, for the tests.
    if (const char *save = std::getenv("ANKETA_FUZZ_SAVE")) {
        if (FILE *f = std::fopen(save, "wb")) {
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
            std::fclose(f);
        }
    }
    const QString name = QStringLiteral("9Б.xls");
    ClassListReader::Result r = ClassListReader::readData(bytes, name);
    if (std::getenv("ANKETA_FUZZ_VERBOSE"))
        std::fprintf(stderr, "%s: %d rows\n", r.ok ? "list" : qPrintable(r.error), int(r.list.names.size()));
    if (const char *fault = readerFault(r, name)) {
        std::fprintf(stderr, "%s\n", fault);
        std::abort();
    }
    return 0;
}
