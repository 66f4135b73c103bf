#include "TeacherChoice.h"

QByteArray TeacherChoice::teacherCode(int subject)
{
    return QByteArray::number(subject).leftJustified(CodeWidth, ' ');
}

bool TeacherChoice::offeredTo(int subject, const QByteArray &classNumber)
{
    const bool young = classNumber == "5" || classNumber == "6";
    if (subject == 2)
        return !young;
    if (subject == 3)
        return !young && classNumber != "7";
    return true;
}

void TeacherChoice::applyClass(const QByteArray &classNumber)
{
    for (int subject = 1; subject <= SubjectCatalogue::SubjectCount; ++subject) {
        const bool offered = offeredTo(subject, classNumber);
        m_offered[size_t(subject - 1)] = offered;
        if (!offered)
            m_codes.removeOne(teacherCode(subject));
    }
}

bool TeacherChoice::isOffered(int subject) const
{
    return valid(subject) && m_offered[size_t(subject - 1)];
}

bool TeacherChoice::isMarked(int subject) const
{
    return valid(subject) && m_codes.contains(teacherCode(subject));
}

bool TeacherChoice::toggle(int subject)
{
    if (!isOffered(subject))
        return false;
    const QByteArray code = teacherCode(subject);
    if (m_codes.removeOne(code))
        return true;
    if (SelectedCount() >= MaxSelected)
        return false;
    m_codes.append(code);
    return true;
}

QByteArray TeacherChoice::slot(int slot) const
{
    return slot >= 1 && slot <= SelectedCount() ? m_codes[slot - 1] : QByteArray();
}

QString TeacherChoice::counterText() const
{
    return QStringLiteral("Выделено ") + QString::number(SelectedCount());
}

QByteArray TeacherChoice::segment() const
{
    QByteArray text;
    for (int i = 1; i <= MaxSelected; ++i)
        text += slot(i).leftJustified(CodeWidth, ' ');
    return text;
}
