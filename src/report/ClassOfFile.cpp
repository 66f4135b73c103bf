/*
 * Reads a class and stream off a results file's name, and writes a ClassId back as a caption.
 * classFromFileName checks that the name ends in ResultRecord::FileNameEnd. It takes the one
 * character before that end as a stream code from Coordinates::Streams, and the longest class
 * caption before that as the number. className turns the stream code back into its letter through
 * streamOf.
 */
#include "ClassOfFile.h"

#include "flow/Coordinates.h"
#include "results/ResultRecord.h"

#include <QFileInfo>

namespace Report
{

namespace
{

const Coordinates::StreamChoice *streamOf(int code)
{
    // Stream codes count from 1, so 0 or anything past the size of Coordinates::Streams gives
    // null.
    return code >= 1 && code <= int(Coordinates::Streams.size()) ? &Coordinates::Streams[size_t(code - 1)] : nullptr;
}

} // namespace

std::optional<ClassId> classFromFileName(const QString &fileName)
{
#ifdef Q_OS_WIN
    const QString nameText = QFileInfo(fileName).fileName();
    const QStringView name(nameText);
#else
    // The name after the last separator, as QFileInfo gives it, without building one.
    const QStringView name = QStringView(fileName).sliced(fileName.lastIndexOf(QLatin1Char('/')) + 1);
#endif
    const QLatin1String end(ResultRecord::FileNameEnd.data(), qsizetype(ResultRecord::FileNameEnd.size()));
    // The 2 leaves room for at least one class character and the stream character.
    if (!name.endsWith(end, Qt::CaseInsensitive) || name.size() < end.size() + 2)
        return std::nullopt;
    // Example: a name of 12 characters with an end of 5 puts the stream at index 6, and before
    // holds the first 6 characters.
    const qsizetype streamAt = name.size() - end.size() - 1;
    const QStringView before = name.first(streamAt);
    ClassId id;
    for (size_t i = 0; i < Coordinates::Streams.size(); ++i) {
        if (name.sliced(streamAt, 1) == QLatin1String(Coordinates::Streams[i].code))
            id.stream = int(i) + 1;
    }
    if (!id.stream)
        return std::nullopt;
    // The longest class caption the name ends in: "11" before "1".
    qsizetype longest = 0;
    for (size_t i = Coordinates::FirstUsableClass; i < Coordinates::ClassCaptions.size(); ++i) {
        const QLatin1String caption(Coordinates::ClassCaptions[i]);
        if (caption.size() > longest && before.endsWith(caption)) {
            longest = caption.size();
        }
    }
    if (!longest)
        return std::nullopt;
    id.number = before.right(longest).toInt();
    return id;
}

QString className(ClassId id)
{
    const Coordinates::StreamChoice *stream = streamOf(id.stream);
    if (stream && stream->letter)
        return QString::number(id.number) + QString::fromUtf8(stream->letter);
    return QStringLiteral("%1 (другой)").arg(id.number);
}

} // namespace Report
