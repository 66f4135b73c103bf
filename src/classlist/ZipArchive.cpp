#include "classlist/ZipArchive.h"

#include <zip.h>

using Failure = FirstColumn::Failure;

ZipArchive::ZipArchive(const QByteArray &bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (source)
        zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (source && !zip)
        zip_source_free(source);
    zip_error_fini(&error);
    if (zip && zip_get_num_entries(zip, 0) > MaxEntries)
        failure = Failure::TooBig;
}

ZipArchive::~ZipArchive()
{
    if (zip)
        zip_discard(zip);
}

std::optional<QByteArray> ZipArchive::part(const QString &name)
{
    if (!zip || failure != Failure::None)
        return std::nullopt;
    QByteArray utf8 = name.toUtf8();
    zip_int64_t i = zip_name_locate(zip, utf8.constData(), 0);
    if (i < 0)
        return std::nullopt;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_ENCRYPTION_METHOD)
        && st.encryption_method != ZIP_EM_NONE) {
        failure = Failure::Encrypted;
        return std::nullopt;
    }
    zip_file_t *file = zip_fopen_index(zip, zip_uint64_t(i), 0);
    if (!file) {
        failure = Failure::Damaged;
        return std::nullopt;
    }
    QByteArray data;
    char buffer[16384];
    zip_int64_t got = 0;
    while ((got = zip_fread(file, buffer, sizeof buffer)) > 0) {
        unpacked += got;
        if (data.size() + got > MaxPartBytes || unpacked > MaxTotalBytes) {
            failure = Failure::TooBig;
            break;
        }
        data.append(buffer, qsizetype(got));
    }
    zip_fclose(file);
    if (got < 0)
        failure = Failure::Damaged;
    if (failure != Failure::None)
        return std::nullopt;
    return data;
}
