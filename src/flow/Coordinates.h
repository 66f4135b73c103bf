#pragma once

#include <QByteArray>
#include <array>

struct AnswerSheet;

// The class coordinates question: class number, stream and sex, each chosen
// by one button and revealed one row after another.
class Coordinates
{
public:
    struct StreamChoice {
        const char *caption; // UTF-8
        const char *code; // StreamCode
        const char *letter; // StreamLetter, or nullptr: left as it is
        const char *echo; // UTF-8
    };
    struct SexChoice {
        const char *caption; // UTF-8, also the echo
        char digit; // first character of SexField
    };

    static constexpr std::array<const char *, 11> ClassCaptions { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
        "11" };
    // Classes 1 to 4 have buttons that are never usable.
    static constexpr int FirstUsableClass = 4;
    static const std::array<StreamChoice, 7> Streams;
    static const std::array<SexChoice, 2> Sexes;

    explicit Coordinates(AnswerSheet &sheet)
        : m_sheet(sheet)
    {
    }

    void chooseClass(int index);
    void chooseStream(int index);
    void chooseSex(int index);
    // Copies the class echo into ClassNumber.
    void confirm();

    const QByteArray &classEcho() const { return m_classEcho; }
    const QByteArray &streamEcho() const { return m_streamEcho; } // Windows-1251
    const QByteArray &sexEcho() const { return m_sexEcho; } // Windows-1251
    bool streamRowOffered() const { return m_streamRowOffered; }
    bool sexRowOffered() const { return m_sexRowOffered; }
    bool continueOffered() const { return m_continueOffered; }

private:
    AnswerSheet &m_sheet;
    QByteArray m_classEcho;
    QByteArray m_streamEcho;
    QByteArray m_sexEcho;
    bool m_streamRowOffered = false;
    bool m_sexRowOffered = false;
    bool m_continueOffered = false;
};
