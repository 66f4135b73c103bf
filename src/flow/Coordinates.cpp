#include "Coordinates.h"

#include "AnswerSheet.h"
#include "codec/Cp1251.h"

namespace
{
QByteArray cp(const char *utf8)
{
    return Cp1251::fromUnicode(QString::fromUtf8(utf8));
}
} // namespace

const std::array<Coordinates::StreamChoice, 7> Coordinates::Streams { {
    { "А", "1", "А", "А" },
    { "Б", "2", "Б", "Б" },
    { "В", "3", "В", "В" },
    { "Г", "4", "Г", "Г" },
    { "Д", "5", "Д", "Д" },
    { "Е", "6", "Е", "Е" },
    { "Другое", "7", nullptr, "др" },
} };

const std::array<Coordinates::SexChoice, 2> Coordinates::Sexes { {
    { "Мужской", '1' },
    { "Женский", '0' },
} };

void Coordinates::chooseClass(int index)
{
    if (index < FirstUsableClass || index >= int(ClassCaptions.size()))
        return;
    m_classEcho = ClassCaptions[size_t(index)];
    m_streamRowOffered = true;
}

void Coordinates::chooseStream(int index)
{
    const StreamChoice &s = Streams.at(size_t(index));
    m_streamEcho = cp(s.echo);
    m_sheet.StreamCode = s.code;
    if (s.letter)
        m_sheet.StreamLetter = cp(s.letter);
    m_sexRowOffered = true;
}

void Coordinates::chooseSex(int index)
{
    const SexChoice &s = Sexes.at(size_t(index));
    m_sheet.SexField = QByteArray(1, s.digit).leftJustified(RecordFieldWidth, ' ');
    m_sexEcho = cp(s.caption);
    m_continueOffered = true;
}

void Coordinates::confirm()
{
    m_sheet.ClassNumber = m_classEcho;
}
