#include "SociometryTexts.h"

#include <QStringList>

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
        return { kind, QStringLiteral("ответили меньше двух третей класса"), QStringLiteral("социометрия ненадёжна") };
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
    case ClassSociometry::State::Ready:
        break;
    }
    return sociometryNote(s.unreliable() ? Kind::FewAnswered : Kind::None);
}

} // namespace Report
