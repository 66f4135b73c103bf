// Written as SVG text here, as the sociograms are: a few dots and lines on fixed scales.
#include "DynamicsCharts.h"

#include "HtmlText.h"
#include "SubjectNames.h"
#include "TargetSociogram.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace Report
{

namespace
{

// Then colours the earlier dot and a line that barely moved, Now the current dot, and Worse and
// Better the lines that fell or rose.
constexpr char Then[] = "#94a3b8";
constexpr char Now[] = "#1d4ed8";
constexpr char Worse[] = "#b91c1c";
constexpr char Better[] = "#15803d";

// Opens an <svg> whose viewBox matches its width and height, so one unit is one pixel. The escaped
// title goes both into <title> and onto a bold heading at (8, 18). The caller appends the rest and
// the closing </svg>.
QString head(double width, double height, const QString &title)
{
    return QStringLiteral("<svg class=\"change\" xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                          "viewBox=\"0 0 %1 %2\" font-family=\"Liberation Sans, Arial, sans-serif\" font-size=\"11\" "
                          "role=\"img\">\n<title>%3</title>\n<text x=\"8\" y=\"18\" font-size=\"14\" "
                          "font-weight=\"bold\" fill=\"#1f2933\">%3</text>\n")
        .arg(svgNumber(width), svgNumber(height), esc(title));
}

// One panel of the subjects chart: a scale from low to high across the panel's width.
struct Panel {
    // A UTF-8 literal, turned into a QString with fromUtf8 where it is written.
    const char *title;
    double low, high;
    double left, width;
    // Maps a value linearly onto the panel. For the grade panel (2 to 5, left 160, width 220), 3.5
    // gives 160 + 1.5 / 3 × 220 = 270.
    double x(double v) const { return left + (v - low) / (high - low) * width; }
};

} // namespace

// Reads both c.then and c.now, so a matched class must have both set.
QString subjectsChart(const ClassChange &c)
{
    std::vector<int> shown;
    // A subject gets a row when either survey gives it a mean interest. A subject with only a mean
    // grade is not drawn.
    for (int i = 0; i < SubjectCount; ++i) {
        const SubjectSummary &a = c.then->subjects[size_t(i)], &b = c.now->subjects[size_t(i)];
        if (!std::isnan(a.meanInterest) || !std::isnan(b.meanInterest))
            shown.push_back(i);
    }
    // Rows are 20 px tall and start at y 58, below the heading and the panel titles. Subject names
    // take the first 150 px.
    const double rowHeight = 20, top = 58, labelWidth = 150;
    // The grade panel runs from 160 to 380 and the interest panel from 430 to 650. With a width of
    // 670, that leaves a 20 px right margin.
    const Panel panels[]
        = { { "Средняя оценка", 2, 5, labelWidth + 10, 220 }, { "Интерес", 0, 9, labelWidth + 280, 220 } };
    // The 34 px under the rows hold the tick numbers and the legend. Five subjects give 58 + 100 +
    // 34 = 192.
    const double width = labelWidth + 520, height = top + rowHeight * double(shown.size()) + 34;
    QString svg
        = head(width, height, QStringLiteral("Класс %1: предметы раньше (%2) и сейчас").arg(c.now->name, c.then->name));
    for (const Panel &p : panels) {
        svg += QStringLiteral("<text x=\"%1\" y=\"40\" font-weight=\"bold\" fill=\"#1f2933\">%2</text>\n")
                   .arg(svgNumber(p.left), QString::fromUtf8(p.title));
        // Draws a gridline and a number at each whole value: four on the grade scale (2 to 5) and
        // ten on the interest scale (0 to 9). Each runs from just above the first row down to 30
        // px above the bottom.
        for (double v = p.low; v <= p.high; v += 1) {
            const double x = p.x(v);
            svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%1\" y2=\"%3\" stroke=\"#e5e7eb\"/>"
                                  "<text x=\"%1\" y=\"%4\" text-anchor=\"middle\" fill=\"#52606d\">%5</text>\n")
                       .arg(svgNumber(x), svgNumber(top - 10), svgNumber(height - 30), svgNumber(height - 18))
                       .arg(v);
        }
    }
    for (size_t r = 0; r < shown.size(); ++r) {
        const int i = shown[r];
        // Gives the centre of row r. The label's baseline sits 4 px lower so the text looks
        // centred on the dots.
        const double y = top + rowHeight * double(r) + rowHeight / 2;
        // The subject's name gets the lower and the higher class number of the pair, because the
        // two classes may be different grades, such as 8 then and 9 now.
        svg += QStringLiteral("<text x=\"8\" y=\"%1\" fill=\"#1f2933\">%2</text>\n")
                   .arg(svgNumber(y + 4),
                       esc(subjectName(i, std::min(c.then->id.number, c.now->id.number),
                           std::max(c.then->id.number, c.now->id.number))));
        const SubjectSummary &a = c.then->subjects[size_t(i)], &b = c.now->subjects[size_t(i)];
        // Row k holds the values for panel k: 0 is grades, 1 is interest. Column 0 is then and
        // column 1 is now.
        const double values[2][2] = { { a.meanGrade, b.meanGrade }, { a.meanInterest, b.meanInterest } };
        for (int k = 0; k < 2; ++k) {
            const Panel &p = panels[k];
            const double then = values[k][0], now = values[k][1];
            // A joining line needs both values. It is red when the value fell by more than 0.05
            // and green when it rose by more than 0.05, on either scale. For example, 4.10 → 4.20
            // is green and 4.10 → 4.14 stays grey.
            if (!std::isnan(then) && !std::isnan(now))
                svg += QStringLiteral(
                    "<line x1=\"%1\" y1=\"%3\" x2=\"%2\" y2=\"%3\" stroke=\"%4\" stroke-width=\"2\"/>")
                           .arg(svgNumber(p.x(then)), svgNumber(p.x(now)), svgNumber(y),
                               QLatin1String(now < then - 0.05 ? Worse
                                       : now > then + 0.05     ? Better
                                                               : Then));
            // The line is written before the dots, so the dots cover its ends. The hollow earlier
            // dot comes before the filled current one, so an unchanged value shows as filled.
            if (!std::isnan(then))
                svg += QStringLiteral("<circle class=\"then\" cx=\"%1\" cy=\"%2\" r=\"4.5\" fill=\"#ffffff\" "
                                      "stroke=\"%3\" stroke-width=\"2\"/>")
                           .arg(svgNumber(p.x(then)), svgNumber(y), QLatin1String(Then));
            if (!std::isnan(now))
                svg += QStringLiteral("<circle class=\"now\" cx=\"%1\" cy=\"%2\" r=\"4.5\" fill=\"%3\"/>")
                           .arg(svgNumber(p.x(now)), svgNumber(y), QLatin1String(Now));
            svg += QLatin1Char('\n');
        }
    }
    // The legend sits in the bottom strip reserved by the height.
    svg += QStringLiteral("<g fill=\"#1f2933\"><circle cx=\"14\" cy=\"%1\" r=\"4.5\" fill=\"#ffffff\" stroke=\"%2\" "
                          "stroke-width=\"2\"/><text x=\"24\" y=\"%3\">раньше</text><circle cx=\"84\" cy=\"%1\" "
                          "r=\"4.5\" fill=\"%4\"/><text x=\"94\" y=\"%3\">сейчас; красная линия — ниже, зелёная — "
                          "выше</text></g>\n</svg>\n")
               .arg(svgNumber(height - 8), QLatin1String(Then), svgNumber(height - 4), QLatin1String(Now));
    return svg;
}

// Only pupils who are comparable and have both status indexes are drawn. The rest of the class is
// left off the chart.
QString choicesChart(const ClassChange &c, bool noNames)
{
    // The status index rather than the choices: their number follows the class's size and who answered.
    double most = 0.1;
    std::vector<size_t> both;
    for (size_t k = 0; k < c.pupils.size(); ++k) {
        const PupilChange &p = c.pupils[k];
        if (!p.comparable() || std::isnan(p.indexThen) || std::isnan(p.indexNow))
            continue;
        both.push_back(k);
        most = std::max({ most, p.indexThen, p.indexNow });
    }
    // Ticks are 0.1 apart above 0.5 and 0.05 apart otherwise, and the top is rounded up to whole
    // ticks. For 0.37: 7.4 rounds up to 8, giving 0.40. The 1e-9 keeps an exact 0.40 at 0.40
    // rather than 0.45.
    const double tick = most > 0.5 ? 0.1 : 0.05;
    most = std::ceil(most / tick - 1e-9) * tick;
    const double top = 44, plot = 300, left = 70, right = 330, width = 660, height = top + plot + 40;
    // Index 0 sits at the bottom (y 344) and the top value at y 44.
    auto y = [&](double v) { return top + plot - plot * v / most; };
    QString svg = head(width, height,
        QStringLiteral("Класс %1: индекс статуса — раньше (%2) и сейчас").arg(c.now->name, c.then->name));
    for (const auto &[x, label] : { std::pair { left, QStringLiteral("раньше") }, { right, QStringLiteral("сейчас") } })
        svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%1\" y2=\"%3\" stroke=\"#94a3b8\"/><text x=\"%1\" "
                              "y=\"%4\" text-anchor=\"middle\" fill=\"#52606d\">%5</text>\n")
                   .arg(svgNumber(x), svgNumber(top), svgNumber(top + plot), svgNumber(top + plot + 16), label);
    // The 1e-9 lets the top tick through despite floating error in i × tick.
    for (int i = 0; i * tick <= most + 1e-9; ++i)
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"end\" fill=\"#52606d\">%3</text>\n")
                   .arg(svgNumber(left - 8), svgNumber(y(i * tick) + 4), decimal(i * tick));
    // Unmarked lines are gathered apart and written first, inside one grey group, so the red and
    // green lines are drawn over them.
    QString plain, marked;
    auto among = [](const std::vector<size_t> &v, size_t k) { return std::find(v.begin(), v.end(), k) != v.end(); };
    for (size_t k : both) {
        const PupilChange &p = c.pupils[k];
        // Isolated now, whether newly or still, counts as worse and leaving isolation as better.
        // Joining or leaving a group of friends does not mark a line.
        const bool worse = among(c.becameIsolated, k) || among(c.stayedIsolated, k);
        const bool better = among(c.leftIsolation, k);
        const QString line
            = QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"")
                  .arg(svgNumber(left), svgNumber(y(p.indexThen)), svgNumber(right), svgNumber(y(p.indexNow)));
        if (!worse && !better) {
            plain += line + QStringLiteral("/>\n");
            continue;
        }
        // With noNames only the list number is shown. Otherwise the number and the short name are
        // shown.
        const QString name = noNames ? QStringLiteral("№ %1").arg(p.number)
                                     : QStringLiteral("%1. %2").arg(p.number).arg(shortName(p.fullName));
        // A marked line carries its own class, colour and width 3, with its label just right of
        // the "сейчас" axis at the pupil's current height.
        marked += line
            + QStringLiteral(" class=\"%1\" stroke=\"%2\" stroke-width=\"3\"/><text x=\"%3\" y=\"%4\" fill=\"%2\">"
                             "%5 — %6</text>\n")
                  .arg(worse ? QStringLiteral("isolated") : QStringLiteral("left-isolation"),
                      QLatin1String(worse ? Worse : Better), svgNumber(right + 8), svgNumber(y(p.indexNow) + 4),
                      esc(name), esc(changeText(p)));
    }
    svg += QStringLiteral("<g stroke=\"%1\" stroke-width=\"1.3\" stroke-opacity=\"0.7\">\n").arg(QLatin1String(Then))
        + plain + QStringLiteral("</g>\n") + marked;
    // The caption explains the index and the two colours.
    svg += QStringLiteral("<text x=\"8\" y=\"%1\" fill=\"#52606d\">Индекс статуса — доля одноклассников, выбравших "
                          "ученика; красным — изолирован(а) сейчас, зелёным — вышел(а) из изоляции.</text>\n</svg>\n")
               .arg(svgNumber(height - 6));
    return svg;
}

} // namespace Report
