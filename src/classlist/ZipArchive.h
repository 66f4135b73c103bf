#pragma once

#include "classlist/FirstColumn.h"

#include <QByteArray>
#include <QString>
#include <optional>

struct zip; // libzip's archive

// A zip archive whose parts are unpacked on demand, within the caps.
//
// libzip unpacks the parts, streaming, with a cap on what they really
// produce, so a small hostile file cannot make us allocate much: what the zip
// directory declares of a part's size is not trusted.
class ZipArchive
{
public:
    // What a class list workbook never comes near, unpacked.
    static constexpr qint64 MaxPartBytes = 16 * 1024 * 1024;
    static constexpr qint64 MaxTotalBytes = 32 * 1024 * 1024;
    static constexpr qint64 MaxEntries = 10000;

    explicit ZipArchive(const QByteArray &bytes);
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    bool isOpen() const { return zip; }
    // The first fault met while unpacking; a part that failed reads as absent.
    FirstColumn::Failure failure = FirstColumn::Failure::None;

    // The part's bytes, or nullopt when it is absent or cannot be unpacked.
    std::optional<QByteArray> part(const QString &name);

private:
    struct zip *zip = nullptr;
    qint64 unpacked = 0;
};
