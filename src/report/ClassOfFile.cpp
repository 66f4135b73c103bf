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
    return code >= 1 && code <= int(Coordinates::Streams.size()) ? &Coordinates::Streams[size_t(code - 1)] : nullptr;
}

} // namespace

std::optional<ClassId> classFromFileName(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const QString end = QString::fromLatin1(ResultRecord::FileNameEnd);
    if (!name.endsWith(end, Qt::CaseInsensitive) || name.size() < end.size() + 2)
        return std::nullopt;
    const qsizetype streamAt = name.size() - end.size() - 1;
    const QStringView before = QStringView(name).first(streamAt);
    ClassId id;
    for (size_t i = 0; i < Coordinates::Streams.size(); ++i) {
        if (QStringView(name).sliced(streamAt, 1) == QLatin1String(Coordinates::Streams[i].code))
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
