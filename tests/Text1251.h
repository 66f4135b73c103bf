#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <initializer_list>

// The tests' own Windows-1251 table, kept apart from the program's converter
// so that expectations written with it check that converter instead of
// repeating it. Bytes 0x80 to 0xFF; 0x98 holds no character.
inline constexpr std::array<char16_t, 128> Windows1251High {
    u'Ђ', u'Ѓ', u'‚', u'ѓ', u'„', u'…', u'†', u'‡', u'€', u'‰', u'Љ', u'‹', u'Њ', u'Ќ', u'Ћ', u'Џ', //
    u'ђ', u'‘', u'’', u'“', u'”', u'•', u'–', u'—', 0, u'™', u'љ', u'›', u'њ', u'ќ', u'ћ', u'џ', //
    u'\u00A0', u'Ў', u'ў', u'Ј', u'¤', u'Ґ', u'¦', u'§', u'Ё', u'©', u'Є', u'«', u'¬', u'\u00AD', u'®', u'Ї', //
    u'°', u'±', u'І', u'і', u'ґ', u'µ', u'¶', u'·', u'ё', u'№', u'є', u'»', u'ј', u'Ѕ', u'ѕ', u'ї', //
    u'А', u'Б', u'В', u'Г', u'Д', u'Е', u'Ж', u'З', u'И', u'Й', u'К', u'Л', u'М', u'Н', u'О', u'П', //
    u'Р', u'С', u'Т', u'У', u'Ф', u'Х', u'Ц', u'Ч', u'Ш', u'Щ', u'Ъ', u'Ы', u'Ь', u'Э', u'Ю', u'Я', //
    u'а', u'б', u'в', u'г', u'д', u'е', u'ж', u'з', u'и', u'й', u'к', u'л', u'м', u'н', u'о', u'п', //
    u'р', u'с', u'т', u'у', u'ф', u'х', u'ц', u'ч', u'ш', u'щ', u'ъ', u'ы', u'ь', u'э', u'ю', u'я', //
};

// Windows-1251 bytes of a text; a character the code page cannot hold becomes '?'.
inline QByteArray cp(const QString &text)
{
    QByteArray out;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
            ++at; // one character outside the code page
        char byte = '?';
        if (c.unicode() < 0x80) {
            byte = char(c.unicode());
        } else {
            for (size_t i = 0; i < Windows1251High.size(); ++i) {
                if (Windows1251High[i] != 0 && Windows1251High[i] == c.unicode())
                    byte = char(0x80 + i);
            }
        }
        out += byte;
    }
    return out;
}

// The same, for a text written in the test's UTF-8 source.
inline QByteArray cp(const char *utf8)
{
    return cp(QString::fromUtf8(utf8));
}

// Each text followed by `padding` spaces, as the record's fields stand.
inline QByteArray fields(std::initializer_list<const char *> texts, int padding)
{
    QByteArray out;
    for (const char *t : texts)
        out += cp(t) + QByteArray(padding, ' ');
    return out;
}
