#include "SurnamePage.h"
#include "classlist/ClassListLoad.h"

#include "ClassmatePage.h"
#include "classlist/ClassListState.h"
#include "classlist/pages/ClassListGrid.h"
#include "codec/Cp1251.h"
#include "flow/AnswerSheet.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/FocusFrame.h"
#include "ui/widgets/GlassButton.h"
#include "ui/widgets/GlowLabel.h"
#include "ui/widgets/GradientPanel.h"
#include "ui/widgets/Look.h"

#include <QLineEdit>

SurnamePage::SurnamePage(Session &session)
    : ClassListPage(session, PageId::Surname, QStringLiteral("Form_FamFile"), QSize(1023, 738), Frame::Dialog)
{
    auto *shader
        = new GradientPanel(this, "Shader1", QRect(0, 1, 1022, 735), Look::color(Look::SurnameSlate), Qt::black, 20);

    const QString heading
        = QStringLiteral("  Выделите свою фамилию в таблице, \nотметив свое участие в исследованиях.");
    new GlowLabel(shader, "sLabelFX3", heading, QRect(177, 16, 601, 92), Controls::font(Look::Arial, 27, true, true),
        Look::color(Look::Glow), 14);

    m_nameBox = new QLineEdit(shader);
    m_nameBox->setObjectName(QStringLiteral("Edit1"));
    m_nameBox->setGeometry(344, 224, 225, 35);
    m_nameBox->setFont(Controls::font(Look::Arial, 24));
    m_nameBox->setEnabled(false);
    QPalette p = m_nameBox->palette();
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        p.setColor(group, QPalette::Base, Qt::white);
        p.setColor(group, QPalette::Text, Qt::black);
    }
    m_nameBox->setPalette(p);

    m_grid
        = new ClassListGrid(shader, "AdvStringGrid1", QRect(825, 32, 154, 665), 1, Qt::AlignHCenter, Qt::AlignHCenter);
    connect(m_grid, &ClassListGrid::namePressed, this, &SurnamePage::pickSurname);
    m_grid->setAccessibleName(heading.simplified());
    m_grid->setFocus();

    m_continue = placeContinue(shader,
        { .name = "AdvGlassButton1", .caption = "Продолжить", .rect = { 316, 628, 280, 37 }, .fontPixels = 21 });
    m_continue->hide();
}

void SurnamePage::pageActivated()
{
    LoadClassList();
}

void SurnamePage::LoadClassList()
{
    // A list that cannot be read: the surname is typed at the end.
    const std::optional<ClassListReader::ClassList> list = loadList();
    if (!list)
        return;
    session().sheet.SurnameFromList = true;
    ClassmateChoice &classmates = session().classList.classmates;
    std::array<ClassListCells *, ClassmateChoice::Questions> targets {};
    for (int q = 0; q < ClassmateChoice::Questions; ++q)
        targets[size_t(q)] = &classmates.cells(q);
    ClassListLoad::fillFromList(*list, m_cells, targets);
    showCells();
    if (!m_nameBox->text().isEmpty())
        m_continue->show();
}

void SurnamePage::showCells()
{
    m_grid->setRowCount(m_cells.rowCount());
    for (int row = 0; row < m_cells.rowCount(); ++row)
        m_grid->setName(row, Cp1251::toUnicode(m_cells.names.at(row)));
}

void SurnamePage::pickSurname(int row)
{
    const QByteArray name = m_cells.name(row);
    const QString text = Cp1251::toUnicode(name);
    m_nameBox->setText(text);
    session().classList.pickedSurname = name;
    session().sheet.Surname = name;
    if (!m_continue->isVisibleTo(this)) {
        m_continue->show();
        FocusFrame::offer(m_continue);
    }
}
