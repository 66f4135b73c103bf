#include "classlist/XmlSax.h"

#include <QByteArrayView>

namespace XmlSax
{

void Attributes::add(const Attribute &a)
{
    Attribute copy = a;
    if (a.transient) {
        owned.emplace_back(a.value);
        copy.value = owned.back();
    }
    list.append(copy);
}

std::string_view Attributes::value(std::string_view name, bool qualified) const
{
    for (const auto &a : list)
        if (a.name == name && (a.ns.empty() != qualified))
            return a.value;
    return {};
}

void Attributes::clear()
{
    list.clear();
    owned.clear();
}

qint64 toNumber(std::string_view s, qint64 fallback)
{
    bool ok = false;
    qint64 v = QByteArrayView(s.data(), qsizetype(s.size())).toLongLong(&ok);
    return ok ? v : fallback;
}

QString utf8(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace XmlSax
