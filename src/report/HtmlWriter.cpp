#include "HtmlPage.h"
#include "Writers.h"

#include <QSaveFile>

namespace Report
{

QString writeHtml(const School &school, const QString &path, const WriteOptions &options)
{
    const QByteArray html = HtmlPage(school, options).build();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(html) != html.size() || !file.commit())
        return QStringLiteral("Не удалось записать страницу отчёта «%1»: %2. Проверьте, что папка доступна для записи "
                              "и на диске есть место, или укажите другую папку ключом -o.")
            .arg(path, file.errorString());
    return {};
}

} // namespace Report
