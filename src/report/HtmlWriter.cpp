/*
 * Writes the built HTML page to a device in one call.
 */
#include "HtmlPage.h"
#include "Writers.h"

#include <QIODevice>

namespace Report
{

QString writeHtml(const School &school, QIODevice &out, const WriteOptions &options)
{
    const QByteArray html = HtmlPage(school, options).build();
    // Empty on success; a short write returns the device's error text.
    return out.write(html) == html.size() ? QString() : out.errorString();
}

} // namespace Report
