#pragma once

#include "classlist/ClassmateChoice.h"
#include "flow/AnswerSheet.h"
#include "results/RecordLayout.h"
#include "subjects/SubjectCatalogue.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstring>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

// One pupil's record as the report reads it: every part of RecordLayout in a
// field of its own.
namespace Report
{

inline constexpr int SubjectCount = RecordLayout::SubjectCount;
inline constexpr int ExtraCount = RecordLayout::ExtraCount;
inline constexpr int TeacherCount = RecordLayout::TeacherCount;
inline constexpr int QuestionCount = ClassmateChoice::Questions;
inline constexpr int PicksPerQuestion = ClassmateChoice::PicksPerQuestion;
inline constexpr int PickCount = RecordLayout::PickCount;
static_assert(PickCount == QuestionCount * PicksPerQuestion);
inline constexpr int NameWidth = RecordLayout::FieldWidth; // a name as the record holds it

// A name as the record holds it: 12 Windows-1251 characters, padding included.
using Name = std::array<char, NameWidth>;
inline bool isBlank(const Name &name)
{
    static_assert(NameWidth == 12);
    quint64 head;
    quint32 tail;
    std::memcpy(&head, name.data(), sizeof head);
    std::memcpy(&tail, name.data() + sizeof head, sizeof tail);
    return head == 0x2020202020202020u && tail == 0x20202020u;
}
// The name without its padding on the right, as Unicode.
QString nameText(const Name &name);

// Grade codes: the grade, 0 for a subject the class does not study, NoGrade for "нет".
inline constexpr qint8 NoGrade = RecordLayout::NoGrade;

struct Record {
    int line = 0; // line of the file; the record's number in the file is line - 1
    Name surname {};
    bool male = false;
    std::array<qint8, SubjectCount> grades {};
    std::array<qint8, SubjectCount> homework {}; // minutes
    std::array<qint8, SubjectCount> distraction {}; // minutes
    std::array<qint8, SubjectCount> interest {}; // 0 to 9
    std::array<qint8, TeacherCount> favourite {}; // subject numbers 1 to 10
    std::array<qint8, TeacherCount> demanding {};
    std::array<qint8, ExtraCount> extra {}; // 0 to 9
    std::array<Name, PickCount> classmates {}; // four questions of three picks
    std::optional<qint32> gradeSeconds; // none when the field is left out (1000 or more)
    std::optional<qint32> totalSeconds;

    int number() const { return line - 1; }
    bool hasClassmates() const;
};

// Whether any pick names a classmate: the picks' bytes side by side, eight at a time, all spaces or not.
inline bool Record::hasClassmates() const
{
    static_assert(sizeof classmates == size_t(PickCount) * NameWidth && sizeof classmates % 8 == 0);
    const char *p = classmates.front().data();
    quint64 differs = 0;
    for (size_t i = 0; i < sizeof classmates; i += 8) {
        quint64 x;
        std::memcpy(&x, p + i, sizeof x);
        differs |= x ^ 0x2020202020202020u;
    }
    return differs != 0;
}

// Where a part of the layout goes in a Record: the sheet's segment the part
// comes from, which names it, and the field it is read into.
template <typename T> struct PartField {
    QByteArray AnswerSheet::*text = nullptr;
    qint32 AnswerSheet::*seconds = nullptr;
    T Record::*field = nullptr;
};

// Every part of the layout, in its order, and the field it goes to.
inline constexpr auto RecordFields = std::make_tuple( //
    PartField<Name> { &AnswerSheet::Surname, nullptr, &Record::surname },
    PartField<bool> { &AnswerSheet::SexField, nullptr, &Record::male },
    PartField<decltype(Record::grades)> { &AnswerSheet::GradesText, nullptr, &Record::grades },
    PartField<decltype(Record::homework)> { &AnswerSheet::HomeworkText, nullptr, &Record::homework },
    PartField<decltype(Record::distraction)> { &AnswerSheet::DistractionText, nullptr, &Record::distraction },
    PartField<decltype(Record::interest)> { &AnswerSheet::InterestText, nullptr, &Record::interest },
    PartField<decltype(Record::favourite)> { &AnswerSheet::FavouriteText, nullptr, &Record::favourite },
    PartField<decltype(Record::demanding)> { &AnswerSheet::DemandingText, nullptr, &Record::demanding },
    PartField<decltype(Record::extra)> { &AnswerSheet::ExtraText, nullptr, &Record::extra },
    PartField<decltype(Record::classmates)> { &AnswerSheet::ClassmatesText, nullptr, &Record::classmates },
    PartField<std::optional<qint32>> { nullptr, &AnswerSheet::GradeSeconds, &Record::gradeSeconds },
    PartField<std::optional<qint32>> { nullptr, &AnswerSheet::TotalSeconds, &Record::totalSeconds });

namespace detail
{

// The field a part of this kind and count is read into.
template <RecordLayout::Kind K, int Count> auto fieldFor()
{
    using RecordLayout::Kind;
    if constexpr (K == Kind::Name && Count == 1)
        return Name {};
    else if constexpr (K == Kind::Name)
        return std::array<Name, Count> {};
    else if constexpr (K == Kind::Sex)
        return bool {};
    else if constexpr (K == Kind::Seconds)
        return std::optional<qint32> {};
    else
        return std::array<qint8, Count> {};
}

template <size_t I> constexpr bool fieldFits()
{
    constexpr RecordLayout::Part part = RecordLayout::Parts[I];
    constexpr auto f = std::get<I>(RecordFields);
    using Field = std::remove_cvref_t<decltype(std::declval<Record &>().*(f.field))>;
    return f.text == part.text && f.seconds == part.seconds
        && std::is_same_v<Field, decltype(fieldFor<part.kind, part.count>())>;
}

template <size_t... I> constexpr bool fieldsFit(std::index_sequence<I...>)
{
    return (fieldFits<I>() && ...);
}

} // namespace detail

static_assert(std::tuple_size_v<decltype(RecordFields)> == RecordLayout::Parts.size(),
    "every part of the record's layout has its field in Record");
static_assert(detail::fieldsFit(std::make_index_sequence<RecordLayout::Parts.size()>()),
    "each part goes to the field of its segment, of its kind and count");

// Calls fn(part, field) for every part of the layout in order, field being
// the part's field of the record.
template <typename R, typename Fn> void forEachPart(R &record, Fn &&fn)
{
    std::apply(
        [&](const auto &...f) {
            size_t i = 0;
            (fn(RecordLayout::Parts[i++], record.*(f.field)), ...);
        },
        RecordFields);
}

// Parses one line without its line end. Returns the Russian cause when the
// line is not a sound record, an empty string when it is.
QString parseRecord(QByteArrayView line, Record &out);

// Bytes of a file quoted in a problem: at most limit characters, control
// characters shown as '?', so that a line of a file that is no results file
// never shows much of itself.
QString shown(QByteArrayView bytes, qsizetype limit = 24);

} // namespace Report
