#include "Record.h"

#include "SubjectNames.h"
#include "codec/Cp1251.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Report
{

namespace
{

// "нет" as the record holds it, in Windows-1251.
const QByteArray &noGradeText()
{
    static const QByteArray text = Cp1251::fromUnicode(QString::fromUtf8(RecordLayout::NoGradeBucket.text));
    return text;
}
constexpr char Spaces[] = "                ";
static_assert(sizeof Spaces - 1 >= size_t(RecordLayout::NoGradeWidth));

bool allSpaces(const char *p, qsizetype n)
{
    return std::memcmp(p, Spaces, size_t(n)) == 0;
}

// A field of one or two digits (no leading zero) and spaces: its value; -1
// for any other field. The usual field, checked without a branch on its value.
int plainNumber(const char *f)
{
    static_assert(NameWidth == 12);
    quint64 tail;
    std::memcpy(&tail, f + 4, sizeof tail);
    const unsigned first = unsigned(static_cast<unsigned char>(f[0])) - '0';
    const unsigned second = unsigned(static_cast<unsigned char>(f[1])) - '0';
    const bool one = f[1] == ' ';
    const bool sound = (tail == 0x2020202020202020u) & (f[2] == ' ') & (f[3] == ' ') & (first <= 9)
        & (one | ((second <= 9) & (first != 0)));
    const int n = int(one ? first : first * 10 + second);
    return sound ? n : -1;
}

// Whether a character below 32 or 127 stands in the line: eight characters a
// step, a byte that borrows in the subtraction is one below the value subtracted.
bool hasControlCharacter(QByteArrayView line)
{
    constexpr quint64 Ones = 0x0101010101010101u;
    constexpr quint64 Highs = Ones * 0x80;
    constexpr quint64 Deletes = Ones * 127;
    const char *p = line.data();
    const qsizetype n = line.size();
    quint64 found = 0;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 x;
        std::memcpy(&x, p + i, sizeof x);
        const quint64 d = x ^ Deletes; // a zero byte where a 127 was
        found |= ((x - Ones * 32) & ~x) | ((d - Ones) & ~d);
    }
    if (found & Highs)
        return true;
    for (; i < n; ++i) {
        const auto u = static_cast<unsigned char>(p[i]);
        if (u < 32 || u == 127)
            return true;
    }
    return false;
}

// Values 0 to 99 a part of numbers may hold, looked up by value.
using Allowed = std::array<bool, 100>;
constexpr std::array<Allowed, RecordLayout::Parts.size()> AllowedOfPart = [] {
    std::array<Allowed, RecordLayout::Parts.size()> a {};
    for (size_t i = 0; i < RecordLayout::Parts.size(); ++i) {
        for (int v : RecordLayout::Parts[i].allowed)
            a[i][size_t(v)] = true;
    }
    return a;
}();

const Allowed &allowedOf(const RecordLayout::Part &part)
{
    return AllowedOfPart[size_t(&part - RecordLayout::Parts.data())];
}

// A field's name for a message, put together only when a message is needed.
struct Field {
    const RecordLayout::Part &part;
    int index = 0;

    QString text() const
    {
        using RecordLayout::Label;
        const QString name = QString::fromUtf8(part.name);
        switch (part.label) {
        case Label::Subject:
            return name + QLatin1Char(' ') + schoolSubjectName(index);
        case Label::Extra:
            return name + QLatin1Char(' ') + extraName(index);
        case Label::Numbered:
            return name + QLatin1Char(' ') + QString::number(index + 1);
        case Label::Plain:
            break;
        }
        return name;
    }
};

// Walks a record field by field and says where it first goes wrong.
class Cursor
{
public:
    explicit Cursor(QByteArrayView line)
        : m_line(line)
    {
    }

    qsizetype pos() const { return m_pos; }
    bool atEnd() const { return m_pos >= m_line.size(); }
    const QString &error() const { return m_error; }
    bool failed() const { return !m_error.isEmpty(); }
    QByteArrayView rest() const { return m_line.sliced(std::min(m_pos, m_line.size())); }
    void skip(qsizetype n) { m_pos += n; }

    // The next `width` characters, or nullptr (and the cause) when the record ends before.
    const char *take(qsizetype width, const Field &field)
    {
        if (m_pos + width > m_line.size()) {
            fail(QStringLiteral("запись обрывается в поле «%1»: в ней %2 символов, а поле занимает позиции %3–%4")
                     .arg(field.text())
                     .arg(m_line.size())
                     .arg(m_pos + 1)
                     .arg(m_pos + width));
            return nullptr;
        }
        const char *p = m_line.data() + m_pos;
        m_pos += width;
        return p;
    }

    // A field of 12 characters: its value, then spaces. Gives the value.
    std::optional<QByteArrayView> value(const Field &field)
    {
        const qsizetype start = m_pos;
        const char *f = take(NameWidth, field);
        if (!f)
            return std::nullopt;
        const qsizetype len = std::find(f, f + NameWidth, ' ') - f;
        if (len == 0 || !allSpaces(f + len, NameWidth - len))
            return bad(field, start, QByteArrayView(f, NameWidth));
        return QByteArrayView(f, len);
    }

    std::nullopt_t bad(const Field &field, qsizetype start, QByteArrayView text, qsizetype width = NameWidth)
    {
        fail(QStringLiteral("в поле «%1» (позиции %2–%3) стоит «%4», такого значения анкета не пишет")
                 .arg(field.text())
                 .arg(start + 1)
                 .arg(start + width)
                 .arg(shown(text)));
        return std::nullopt;
    }

    void fail(const QString &cause)
    {
        if (m_error.isEmpty())
            m_error = cause;
    }

private:
    QByteArrayView m_line;
    qsizetype m_pos = 0;
    QString m_error;
};

// A small number among the allowed ones, or -1.
int smallNumber(QByteArrayView v, const Allowed &allowed)
{
    int n = 0;
    if (v.size() == 1 && v[0] >= '0' && v[0] <= '9')
        n = v[0] - '0';
    else if (v.size() == 2 && v[0] >= '1' && v[0] <= '9' && v[1] >= '0' && v[1] <= '9')
        n = (v[0] - '0') * 10 + (v[1] - '0');
    else
        return -1;
    return allowed[size_t(n)] ? n : -1;
}

// The parts' fields, by what the record holds them in.
void read(Cursor &c, const RecordLayout::Part &part, Name &name)
{
    if (const char *p = c.take(NameWidth, Field { part }))
        std::memcpy(name.data(), p, name.size());
}

template <size_t N> void read(Cursor &c, const RecordLayout::Part &part, std::array<Name, N> &names)
{
    for (size_t i = 0; i < N && !c.failed(); ++i) {
        if (const char *p = c.take(NameWidth, Field { part, int(i) }))
            std::memcpy(names[i].data(), p, NameWidth);
    }
}

void read(Cursor &c, const RecordLayout::Part &part, bool &male)
{
    const qsizetype start = c.pos();
    if (auto v = c.value(Field { part })) {
        if (*v == "1")
            male = true;
        else if (*v == "0")
            male = false;
        else
            c.bad(Field { part }, start, QByteArrayView(v->data(), NameWidth));
    }
}

// A grade: a number of the allowed ones, or "нет" and spaces in 14 characters.
void readGrade(Cursor &c, const Field &field, qint8 &out)
{
    const qsizetype start = c.pos();
    const QByteArrayView rest = c.rest();
    const QByteArray &noGrade = noGradeText();
    if (rest.startsWith(noGrade)) {
        const char *f = c.take(RecordLayout::NoGradeWidth, field);
        if (!f)
            return;
        if (!allSpaces(f + noGrade.size(), RecordLayout::NoGradeWidth - noGrade.size())) {
            c.bad(field, start, QByteArrayView(f, RecordLayout::NoGradeWidth), RecordLayout::NoGradeWidth);
            return;
        }
        out = NoGrade;
        return;
    }
    if (rest.size() >= NameWidth) {
        const int n = plainNumber(rest.data());
        if (n >= 0 && allowedOf(field.part)[size_t(n)]) {
            out = qint8(n);
            c.skip(NameWidth);
            return;
        }
    }
    const std::optional<QByteArrayView> v = c.value(field);
    if (!v)
        return;
    const int g = smallNumber(*v, allowedOf(field.part));
    if (g < 0)
        c.bad(field, start, QByteArrayView(v->data(), NameWidth));
    else
        out = qint8(g);
}

template <size_t N> void read(Cursor &c, const RecordLayout::Part &part, std::array<qint8, N> &numbers)
{
    const Allowed &allowed = allowedOf(part);
    const bool grades = part.kind == RecordLayout::Kind::Grade;
    const QByteArray &noGrade = noGradeText();
    size_t i = 0;
    {
        // The usual fields in a run (a grade may be "нет" and its spaces), then the first that is
        // not one for its cause.
        const QByteArrayView rest = c.rest();
        const char *p = rest.data();
        const char *const end = p + rest.size();
        for (; i < N; ++i) {
            if (end - p >= NameWidth) {
                const int n = plainNumber(p);
                if (n >= 0 && allowed[size_t(n)]) {
                    numbers[i] = qint8(n);
                    p += NameWidth;
                    continue;
                }
            }
            if (grades && end - p >= RecordLayout::NoGradeWidth
                && std::memcmp(p, noGrade.constData(), size_t(noGrade.size())) == 0
                && allSpaces(p + noGrade.size(), RecordLayout::NoGradeWidth - noGrade.size())) {
                numbers[i] = NoGrade;
                p += RecordLayout::NoGradeWidth;
                continue;
            }
            break;
        }
        c.skip(p - rest.data());
    }
    for (; i < N && !c.failed(); ++i) {
        const Field field { part, int(i) };
        if (part.kind == RecordLayout::Kind::Grade) {
            readGrade(c, field, numbers[i]);
            continue;
        }
        const qsizetype start = c.pos();
        const std::optional<QByteArrayView> v = c.value(field);
        if (!v)
            return;
        const int n = smallNumber(*v, allowed);
        if (n < 0)
            c.bad(field, start, *v);
        else
            numbers[i] = qint8(n);
    }
}

// A seconds field: a value below the limit in 12 characters, or a negative
// value followed by 11 spaces. The seconds may be left out at the end of the record.
void read(Cursor &c, const RecordLayout::Part &part, std::optional<qint32> &seconds)
{
    if (c.atEnd())
        return;
    const QByteArrayView rest = c.rest();
    const qsizetype len = std::find(rest.begin(), rest.end(), ' ') - rest.begin();
    const QByteArrayView text = rest.first(len);
    qsizetype spaces = 0;
    while (len + spaces < rest.size() && rest.at(len + spaces) == ' ')
        ++spaces;
    const bool negative = text.startsWith('-');
    const QByteArrayView digits = negative ? text.sliced(1) : text;
    bool sound = !digits.isEmpty() && digits.size() <= 10
        && std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; })
        && (digits.size() == 1 || digits.at(0) != '0');
    qint64 value = 0;
    if (sound) {
        for (char ch : digits)
            value = value * 10 + (ch - '0');
        if (negative)
            value = -value;
        sound = value >= INT_MIN && !(negative && value == 0) && value < RecordLayout::SecondsLimit;
    }
    // A negative value keeps its spaces whole and so runs past the field's width.
    const qsizetype wantSpaces = negative ? RecordLayout::FieldWidth - 1 : RecordLayout::FieldWidth - len;
    if (!sound || spaces != wantSpaces) {
        const qsizetype shownLen
            = std::min<qsizetype>(rest.size(), std::max<qsizetype>(len + spaces, RecordLayout::FieldWidth));
        c.fail(QStringLiteral("в поле «%1» (с позиции %2) стоит «%3»: ожидалось число секунд до 1000 и пробелы до "
                              "12 символов")
                   .arg(Field { part }.text())
                   .arg(c.pos() + 1)
                   .arg(shown(rest.first(shownLen))));
        return;
    }
    c.skip(len + spaces);
    seconds = qint32(value);
}

} // namespace

QString nameText(const Name &name)
{
    qsizetype len = NameWidth;
    while (len > 0 && name[size_t(len - 1)] == ' ')
        --len;
    return Cp1251::toUnicode(QByteArray(name.data(), len));
}

QString parseRecord(QByteArrayView line, Record &out)
{
    out.gradeSeconds.reset();
    out.totalSeconds.reset();
    Cursor c(line);
    forEachPart(out, [&c](const RecordLayout::Part &part, auto &field) {
        if (!c.failed())
            read(c, part, field);
    });
    // A sound record's fields hold only digits, "нет", a minus and spaces, checked as they are
    // read; its names are bytes as they stand, so a control character can only be in them. The
    // whole line is looked through only when something is wrong, for the cause that comes first.
    static_assert(sizeof out.classmates == size_t(PickCount) * NameWidth);
    if (!c.failed() && c.atEnd() && !hasControlCharacter(QByteArrayView(out.surname.data(), NameWidth))
        && !hasControlCharacter(QByteArrayView(out.classmates.front().data(), qsizetype(sizeof out.classmates))))
        return {};
    if (hasControlCharacter(line)) {
        const auto at = std::find_if(line.begin(), line.end(), [](char ch) {
            const auto u = static_cast<unsigned char>(ch);
            return u < 32 || u == 127;
        });
        if (at != line.end())
            return QStringLiteral("на позиции %1 стоит управляющий символ с кодом %2: запись повреждена")
                .arg(at - line.begin() + 1)
                .arg(int(static_cast<unsigned char>(*at)));
    }
    if (c.failed())
        return c.error();
    if (!c.atEnd())
        return QStringLiteral("после всех полей записи стоят лишние символы с позиции %1: «%2»")
            .arg(c.pos() + 1)
            .arg(shown(c.rest()));
    return {};
}

QString shown(QByteArrayView bytes, qsizetype limit)
{
    QByteArray text = bytes.first(std::min(bytes.size(), limit)).toByteArray();
    for (char &c : text) {
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            c = '?';
    }
    return Cp1251::toUnicode(text) + (bytes.size() > limit ? QStringLiteral("…") : QString());
}

} // namespace Report
