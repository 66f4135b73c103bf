#pragma once

// The converter of an old code page the program's own tables are checked
// against: Qt's on Linux (Qt with ICU), Windows' own on Windows, where Qt
// has none (MultiByteToWideChar and WideCharToMultiByte, without their
// best-fit guesses).
#include <QByteArray>
#include <QString>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QStringDecoder>
#include <QStringEncoder>
#endif

class SystemConverter
{
public:
    // codePage: the Windows number; qtName: Qt's name of the same code page.
    SystemConverter(int codePage, const QByteArray &qtName)
        : m_codePage(codePage)
        , m_qtName(qtName)
    {
    }

    bool isValid() const
    {
#ifdef Q_OS_WIN
        CPINFO info;
        return GetCPInfo(UINT(m_codePage), &info);
#else
        return QStringDecoder(m_qtName.constData()).isValid();
#endif
    }

    // What the converter reads one byte as: a byte it leaves undefined may read
    // U+FFFD, the control character of its own number, or (Windows) a character
    // of the private use area.
    QString decode(char byte) const
    {
#ifdef Q_OS_WIN
        wchar_t c = 0;
        if (MultiByteToWideChar(UINT(m_codePage), 0, &byte, 1, &c, 1) != 1)
            return QString(QChar::ReplacementCharacter);
        return QString(QChar(char16_t(c)));
#else
        QStringDecoder decoder(m_qtName.constData(), QStringConverter::Flag::Stateless);
        return decoder.decode(QByteArray(1, byte));
#endif
    }

    // The bytes of one character; empty where the code page has none.
    QByteArray encode(QChar c) const
    {
#ifdef Q_OS_WIN
        const wchar_t w = wchar_t(c.unicode());
        char out[4];
        BOOL defaulted = FALSE;
        const int n
            = WideCharToMultiByte(UINT(m_codePage), WC_NO_BEST_FIT_CHARS, &w, 1, out, sizeof out, nullptr, &defaulted);
        return n <= 0 || defaulted ? QByteArray() : QByteArray(out, n);
#else
        QStringEncoder encoder(
            m_qtName.constData(), QStringConverter::Flag::Stateless); // an error stays with an encoder
        const QByteArray bytes = encoder.encode(QString(c));
        return encoder.hasError() ? QByteArray() : bytes;
#endif
    }

private:
    int m_codePage;
    QByteArray m_qtName;
};
