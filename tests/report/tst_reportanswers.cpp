// Every answer the questionnaire's pages offer, stored the way the pages store
// it, read back by the report: the record's allowed values and the pages'
// option tables must agree.
#include "codec/Cp1251.h"
#include "flow/AnswerSheet.h"
#include "flow/Coordinates.h"
#include "report/ResultsReader.h"
#include "results/ResultRecord.h"
#include "subjects/SubjectAnswers.h"
#include "subjects/SubjectCatalogue.h"
#include "teachers/TeacherChoice.h"

#include <QTest>

#include <algorithm>
#include <vector>

using namespace Report;

namespace
{

// The subject pages' questions and the sheet's segment each page fills.
struct PageQuestion {
    const char *name;
    const SubjectQuestion *question;
    QByteArray AnswerSheet::*segment;
};
const PageQuestion Questions[] = {
    { "grades", &SubjectQuestions::Grades, &AnswerSheet::GradesText },
    { "homework", &SubjectQuestions::Homework, &AnswerSheet::HomeworkText },
    { "distraction", &SubjectQuestions::Distraction, &AnswerSheet::DistractionText },
    { "interest", &SubjectQuestions::Interest, &AnswerSheet::InterestText },
    { "extra", &SubjectQuestions::Extra, &AnswerSheet::ExtraText },
};

// The numbers the report read from the part of the record a segment fills.
struct NumbersOf {
    QByteArray AnswerSheet::*segment;
    std::vector<int> &out;

    template <size_t N> void operator()(const RecordLayout::Part &part, const std::array<qint8, N> &numbers)
    {
        if (part.text == segment)
            out.assign(numbers.begin(), numbers.end());
    }
    template <typename Other> void operator()(const RecordLayout::Part &, const Other &) { }
};

std::vector<int> numbersOf(const Record &r, QByteArray AnswerSheet::*segment)
{
    std::vector<int> out;
    forEachPart(r, NumbersOf { segment, out });
    return out;
}

// A sheet every page has answered with its first option.
AnswerSheet answered(const QByteArray &classNumber)
{
    AnswerSheet sheet;
    sheet.ClassNumber = classNumber;
    Coordinates(sheet).chooseSex(0);
    sheet.Surname = ResultRecord::NormaliseSurname(Cp1251::fromUnicode(QStringLiteral("Иванов")));
    for (const PageQuestion &q : Questions) {
        SubjectAnswers page(*q.question);
        for (int position = 1; position <= page.rowCount(); ++position)
            page.answer(position, 0, classNumber);
        sheet.*q.segment = page.segment(classNumber);
    }
    sheet.FavouriteText = sheet.DemandingText = TeacherChoice::teacherCode(1).repeated(TeacherChoice::MaxSelected);
    return sheet;
}

} // namespace

class TestReportAnswers : public QObject
{
    Q_OBJECT

private slots:
    void subjectAnswers_data();
    void subjectAnswers();
    void teachers();
    void sexes();
    void classesAndStreams();
};

void TestReportAnswers::subjectAnswers_data()
{
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("option");
    QTest::addColumn<QByteArray>("classNumber");
    for (int q = 0; q < int(std::size(Questions)); ++q) {
        for (int o = 0; o < int(Questions[q].question->options.size()); ++o) {
            // Class 5 studies neither physics nor chemistry: their rows store the page's text for that.
            for (const QByteArray classNumber : { "5", "11" })
                QTest::addRow("%s, %s, class %s", Questions[q].name, Questions[q].question->options[o].caption,
                    classNumber.constData())
                    << q << o << classNumber;
        }
    }
}

// Every row of the page answered with the option: the record reads back, each
// field the number the stored text starts with ("нет": no grade), a subject the
// class does not study the number of the page's text for it.
void TestReportAnswers::subjectAnswers()
{
    QFETCH(int, question);
    QFETCH(int, option);
    QFETCH(QByteArray, classNumber);
    const PageQuestion &q = Questions[question];
    AnswerSheet sheet = answered(classNumber);
    SubjectAnswers page(*q.question);
    for (int position = 1; position <= page.rowCount(); ++position)
        page.answer(position, option, classNumber);
    sheet.*q.segment = page.segment(classNumber);

    Record r;
    QCOMPARE(parseRecord(ResultRecord::AssembleRecord(sheet).text, r), QString());
    const QList<QByteArray> stored = page.answers();
    const std::vector<int> values = numbersOf(r, q.segment);
    QCOMPARE(qsizetype(values.size()), stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QString text = Cp1251::toUnicode(stored[i]);
        if (text == QStringLiteral("нет")) {
            QCOMPARE(values[size_t(i)], int(NoGrade));
            continue;
        }
        qsizetype digits = 0;
        while (digits < text.size() && text.at(digits).isDigit())
            ++digits;
        QVERIFY2(digits > 0, qPrintable(text));
        QCOMPARE(values[size_t(i)], text.left(digits).toInt());
    }
}

// Any three teachers the pages let a pupil of any class mark read back as their subjects.
void TestReportAnswers::teachers()
{
    for (const QByteArray classNumber : { "5", "11" }) {
        for (int first = 1; first <= SubjectCatalogue::SubjectCount; ++first) {
            TeacherChoice choice;
            choice.applyClass(classNumber);
            QList<int> marked;
            for (int s = first; marked.size() < TeacherChoice::MaxSelected;
                 s = s % SubjectCatalogue::SubjectCount + 1) {
                if (choice.toggle(s))
                    marked << s;
            }
            AnswerSheet sheet = answered(classNumber);
            sheet.FavouriteText = choice.segment();
            std::reverse(marked.begin(), marked.end());
            TeacherChoice reversed;
            reversed.applyClass(classNumber);
            for (int s : marked)
                reversed.toggle(s);
            sheet.DemandingText = reversed.segment();
            Record r;
            QCOMPARE(parseRecord(ResultRecord::AssembleRecord(sheet).text, r), QString());
            QCOMPARE(QList<int>(r.demanding.begin(), r.demanding.end()), marked);
            std::reverse(marked.begin(), marked.end());
            QCOMPARE(QList<int>(r.favourite.begin(), r.favourite.end()), marked);
        }
    }
}

void TestReportAnswers::sexes()
{
    for (int i = 0; i < int(Coordinates::Sexes.size()); ++i) {
        AnswerSheet sheet = answered("9");
        Coordinates(sheet).chooseSex(i);
        Record r;
        QCOMPARE(parseRecord(ResultRecord::AssembleRecord(sheet).text, r), QString());
        QCOMPARE(r.male, Coordinates::Sexes[size_t(i)].digit == '1');
    }
}

// Every class and stream the coordinates page lets a pupil choose names a
// results file the report takes for that class, shown with the page's letter.
void TestReportAnswers::classesAndStreams()
{
    for (int c = Coordinates::FirstUsableClass; c < int(Coordinates::ClassCaptions.size()); ++c) {
        for (int s = 0; s < int(Coordinates::Streams.size()); ++s) {
            AnswerSheet sheet;
            sheet.SavePrefix = "Школа/";
            Coordinates coordinates(sheet);
            coordinates.chooseClass(c);
            coordinates.chooseStream(s);
            coordinates.confirm();
            const std::optional<ClassId> id = classFromFileName(Cp1251::fileName(ResultRecord::ResultsFileName(sheet)));
            QVERIFY2(id, ResultRecord::ResultsFileName(sheet).constData());
            QCOMPARE(id->number, QByteArray(Coordinates::ClassCaptions[size_t(c)]).toInt());
            QCOMPARE(QByteArray::number(id->stream), QByteArray(Coordinates::Streams[size_t(s)].code));
            const char *letter = Coordinates::Streams[size_t(s)].letter;
            QCOMPARE(className(*id),
                letter ? QString::fromUtf8(Coordinates::ClassCaptions[size_t(c)]) + QString::fromUtf8(letter)
                       : QStringLiteral("%1 (другой)").arg(Coordinates::ClassCaptions[size_t(c)]));
        }
    }
}

QTEST_APPLESS_MAIN(TestReportAnswers)
#include "tst_reportanswers.moc"
