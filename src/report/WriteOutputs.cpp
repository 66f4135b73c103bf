/*
 * Writes the CSV table, the Excel book and the page in turn into the folder, then commits them.
 * Each step runs only when the ones before it succeeded and options.stopped does not ask to stop;
 * the first error is returned.
 */
#include "Writers.h"

namespace Report
{

QString writeOutputs(OutputFolder &folder, const School &school, const WriteOptions &options,
    const std::function<void(const Output &)> &written)
{
    const QString stoppedText = QStringLiteral("отчёт остановлен до того, как был записан");
    auto done = [&](const Output &output, const QString &error) {
        if (error.isEmpty() && written)
            written(output);
        return error;
    };
    // A stop leaves error empty, so the last branch turns it into stoppedText.
    auto goOn = [&](const QString &error) { return error.isEmpty() && !(options.stopped && options.stopped()); };
    QString error;
    if (goOn(error))
        error = done(Csv, folder.write(Csv, [&](QIODevice &out) { return writeCsv(school, out, options); }));
    if (goOn(error))
        error
            = done(Xlsx, folder.writeFile(Xlsx, [&](const QString &path) { return writeXlsx(school, path, options); }));
    // Not passed through done: the page is told only after the commit.
    if (goOn(error))
        error = folder.write(Html, [&](QIODevice &out) { return writeHtml(school, out, options); });
    // The last look before the old report is replaced: a page cut short is never put in place.
    if (goOn(error))
        error = done(Html, folder.commit());
    else if (error.isEmpty())
        error = stoppedText;
    return error;
}

} // namespace Report
