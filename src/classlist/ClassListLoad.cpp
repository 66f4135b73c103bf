#include "ClassListLoad.h"

namespace ClassListLoad
{

QByteArray nameCell(const QByteArray &text)
{
    if (text.isEmpty())
        return text;
    return text.leftJustified(NameWidth, ' ', true);
}

QString errorText(const QString &readerError)
{
    return QStringLiteral("Не удалось загрузить список класса.\n%1\n\nСообщите об этом учителю.").arg(readerError);
}

void fillFromList(
    const ClassListReader::ClassList &list, ClassListCells &surname, const std::array<ClassListCells *, 4> &classmates)
{
    surname.setRowCount(list.rowCount());
    for (int row = 0; row < list.rowCount(); ++row) {
        const std::optional<QByteArray> &value = list.names.at(row);
        if (!value || value->isEmpty())
            continue;
        const QByteArray name = nameCell(*value);
        surname.names[row] = name;
        for (ClassListCells *grid : classmates) {
            if (grid && row < grid->rowCount())
                grid->names[row] = name;
        }
    }
}

void fillClassmates(const ClassListReader::ClassList &list, ClassListCells &classmates)
{
    classmates.setRowCount(list.rowCount());
    for (int row = 0; row < list.rowCount(); ++row) {
        const std::optional<QByteArray> &value = list.names.at(row);
        classmates.names[row] = value ? nameCell(*value) : QByteArray();
    }
}

} // namespace ClassListLoad
