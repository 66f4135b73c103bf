#include "Writers.h"

namespace Report
{

QString writeOutputs(OutputFolder &folder, const School &school, const WriteOptions &options,
    const std::function<void(const Output &)> &written)
{
    auto done = [&](const Output &output, const QString &error) {
        if (error.isEmpty() && written)
            written(output);
        return error;
    };
    QString error = done(Csv, folder.write(Csv, [&](QIODevice &out) { return writeCsv(school, out, options); }));
    if (error.isEmpty())
        error
            = done(Xlsx, folder.writeFile(Xlsx, [&](const QString &path) { return writeXlsx(school, path, options); }));
    if (error.isEmpty())
        error = folder.write(Html, [&](QIODevice &out) { return writeHtml(school, out, options); });
    if (error.isEmpty())
        error = done(Html, folder.commit());
    return error;
}

} // namespace Report
