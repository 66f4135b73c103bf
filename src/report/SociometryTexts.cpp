#include "SociometryTexts.h"

#include <QStringList>

#include <algorithm>

namespace Report
{

MatrixCell matrixCell(const ClassSociometry &s, size_t chooser, size_t chosen)
{
    MatrixCell cell;
    cell.self = chooser == chosen;
    const quint8 bits = s.choices[chooser][chosen];
    QStringList questions;
    for (int q = 0; q < QuestionCount; ++q) {
        if ((bits >> q) & 1)
            questions << QString::number(q + 1);
    }
    cell.questions = questions.join(QStringLiteral(", "));
    cell.mutual = s.mutual(chooser, chosen, bits);
    return cell;
}

PupilTexts pupilTexts(const ClassSociometry &s, size_t pupil)
{
    const SociometricPupil &p = s.pupils[pupil];
    PupilTexts t;
    const QString yes = QStringLiteral("да"), no = QStringLiteral("нет");
    if (p.indistinct()) {
        int twins = 0, answered = 0;
        for (const SociometricPupil &o : s.pupils) {
            if (o.twinOf == p.twinOf) {
                ++twins;
                answered += o.answered;
            }
        }
        t.answered = answered == 0 ? no : answered == twins ? yes : QStringLiteral("не различить");
        t.status = QStringLiteral("не различить");
        t.figures = false;
        return t;
    }
    t.answered = p.answered ? yes : no;
    if (p.answered)
        t.sex = p.male ? QStringLiteral("М") : QStringLiteral("Ж");
    t.status = s.statusesWithheld() ? QStringLiteral("нет данных") : statusGroupName(p.groupTotal);
    return t;
}

QString memberNumbers(const ClassSociometry &s, const std::vector<size_t> &members)
{
    std::vector<int> numbers;
    for (size_t i : members)
        numbers.push_back(s.pupils[i].number);
    std::sort(numbers.begin(), numbers.end());
    QStringList texts;
    for (int n : numbers)
        texts << QString::number(n);
    return texts.join(QStringLiteral(", "));
}

QString memberNames(const ClassSociometry &s, const std::vector<size_t> &members)
{
    std::vector<size_t> sorted = members;
    std::sort(
        sorted.begin(), sorted.end(), [&](size_t a, size_t b) { return s.pupils[a].number < s.pupils[b].number; });
    QStringList names;
    for (size_t i : sorted)
        names << s.pupils[i].fullName;
    return names.join(QStringLiteral(", "));
}

std::vector<std::vector<size_t>> groupsAndPairs(const ClassSociometry &s)
{
    std::vector<std::vector<size_t>> all = s.groups;
    for (const auto &[a, b] : s.pairs)
        all.push_back({ a, b });
    return all;
}

MatrixLegend matrixLegend()
{
    QStringList questions;
    for (int q = 0; q < QuestionCount; ++q)
        questions << QStringLiteral("%1 — %2").arg(q + 1).arg(questionTitle(q).toLower());
    return { QStringLiteral("строка — кто выбирал, столбец — кого выбрали"),
        QStringLiteral("в клетке — номера вопросов"), questions.join(QStringLiteral(", ")),
        QStringLiteral("Получено") };
}

QString SociometryNote::text() const
{
    return effect.isEmpty() ? cause : cause + QStringLiteral(": ") + effect;
}

SociometryNote sociometryNote(SociometryNote::Kind kind)
{
    using Kind = SociometryNote::Kind;
    const QString none = QStringLiteral("социометрии нет");
    switch (kind) {
    case Kind::None:
        break;
    case Kind::NoList:
        return { kind, QStringLiteral("список класса не найден"), none };
    case Kind::ListUnreadable:
        return { kind, QStringLiteral("список класса не прочитан"), none };
    case Kind::NoChoices:
        return { kind, QStringLiteral("никто не выбрал ни одного одноклассника"), {} };
    case Kind::FewAnswered:
        return { kind, QStringLiteral("ответили меньше двух третей класса"),
            QStringLiteral("данные неполны, статусы не определены") };
    case Kind::FromRecords:
        return { kind, QStringLiteral("список класса не найден"),
            QStringLiteral("социометрия построена по фамилиям в записях: число учеников, отсутствовавшие и полные "
                           "имена неизвестны, статусы не определены") };
    }
    return {};
}

SociometryNote sociometryNote(const ClassSociometry &s)
{
    using Kind = SociometryNote::Kind;
    switch (s.state) {
    case ClassSociometry::State::NoList:
        return sociometryNote(Kind::NoList);
    case ClassSociometry::State::ListUnreadable:
        return sociometryNote(Kind::ListUnreadable);
    case ClassSociometry::State::NoAnswers:
        return sociometryNote(Kind::NoChoices);
    case ClassSociometry::State::FromRecords:
        return sociometryNote(Kind::FromRecords);
    case ClassSociometry::State::Ready:
        break;
    }
    return sociometryNote(s.unreliable() ? Kind::FewAnswered : Kind::None);
}

} // namespace Report
