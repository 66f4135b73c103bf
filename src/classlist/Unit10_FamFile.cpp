/*
 * A page where the pupil picks their own surname from the class list. With no class list it goes
 * straight to the grades page. Otherwise it fills its own cells, plus the classmates page's
 * per-question cells when that page exists, and shows the names in the grid. Pressing a name fills
 * the disabled box, the completion page's box of the same object name, and the session's surname
 * as bytes. It then shows the continue button, which leads to the grades page.
 */
#include "Unit10_FamFile.h"

#include "Unit_Psychology1.h"
#include "flow/AnswerSheet.h"
#include "flow/Cp1251.h"
#include "flow/PageSequence.h"
#include "ui/ClassListGrid.h"
#include "ui/Controls.h"
#include "ui/GlassButton.h"
#include "ui/GlowLabel.h"
#include "ui/GradientPanel.h"
#include "ui/Messages.h"

#include <QLineEdit>

TForm_FamFile::TForm_FamFile(Session &session)
    : PageBase(
        session, PageId::Surname, QStringLiteral("Form_FamFile"), QSize(1023, 738), Frame::Dialog, CloseRule::HidesPage)
{
    auto *shader = new GradientPanel(this, "Shader1", QRect(0, 1, 1022, 735), QColor(0x24, 0x33, 0x3E), Qt::black, 20);

    new GlowLabel(shader, "sLabelFX3",
        QStringLiteral("  Выделите свою фамилию в таблице, \nотметив свое участие в исследованиях."),
        QRect(177, 16, 601, 92), Controls::font(QStringLiteral("Arial"), 27, true, true), QColor(0x00, 0x80, 0x80), 14);

    m_nameBox = new QLineEdit(shader);
    m_nameBox->setObjectName(QStringLiteral("Edit1"));
    m_nameBox->setGeometry(344, 224, 225, 35);
    m_nameBox->setFont(Controls::font(QStringLiteral("Arial"), 24));
    m_nameBox->setEnabled(false);
    // Only a grid press fills the disabled box. Setting these colours in every group keeps its
    // text black on white rather than greyed.
    QPalette p = m_nameBox->palette();
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        p.setColor(group, QPalette::Base, Qt::white);
        p.setColor(group, QPalette::Text, Qt::black);
    }
    m_nameBox->setPalette(p);

    m_grid
        = new ClassListGrid(shader, "AdvStringGrid1", QRect(825, 32, 154, 665), 1, Qt::AlignHCenter, Qt::AlignHCenter);
    connect(m_grid, &ClassListGrid::namePressed, this, &TForm_FamFile::AdvStringGrid1ButtonClick);

    m_continue = new GlassButton(shader, "AdvGlassButton1", QStringLiteral("Продолжить"), QRect(316, 628, 280, 37),
        Controls::font(QStringLiteral("Arial"), 21, true));
    // Hidden until a surname is chosen.
    m_continue->hide();
    connect(m_continue, &QPushButton::clicked, this, &TForm_FamFile::AdvGlassButton1Click);
}

void TForm_FamFile::pageActivated()
{
    if (!session().pages.ClassListExists()) {
        session().pages.ShowPage(PageId::Grades);
        return;
    }
    // Set on every activation that finds a class list.
    session().sheet.SurnameFromList = true;
    LoadClassList();
}

void TForm_FamFile::LoadClassList()
{
    const std::optional<ClassListReader::ClassList> list = readClassList(*this, m_loading);
    if (!list)
        return;
    auto *classmates = qobject_cast<TForm_Psychology1 *>(session().pages.page(PageId::Classmates));
    // The entries stay null when the classmates page is missing.
    std::array<ClassListCells *, 4> targets {};
    if (classmates) {
        for (int q = 0; q < ClassmateChoice::Questions; ++q)
            targets[size_t(q)] = &classmates->choice().cells(q);
    }
    ClassListLoad::fillFromList(*list, m_cells, targets);
    showCells();
    if (classmates)
        classmates->showChoice();
    // A name picked on an earlier visit stays in the box, so the button comes back with it.
    if (!m_nameBox->text().isEmpty())
        m_continue->show();
}

void TForm_FamFile::showCells()
{
    m_grid->setRowCount(m_cells.rowCount());
    for (int row = 0; row < m_cells.rowCount(); ++row)
        m_grid->setName(row, Cp1251::toUnicode(m_cells.names.at(row)));
}

void TForm_FamFile::AdvStringGrid1ButtonClick(int row)
{
    // The session keeps the raw bytes, and the boxes get the Unicode text.
    const QByteArray name = m_cells.name(row);
    const QString text = Cp1251::toUnicode(name);
    m_nameBox->setText(text);
    if (PageBase *completion = session().pages.page(PageId::Completion)) {
        if (auto *box = completion->findChild<QLineEdit *>(QStringLiteral("Edit1")))
            box->setText(text);
    }
    session().sheet.Surname = name;
    m_continue->show();
}

void TForm_FamFile::AdvGlassButton1Click()
{
    session().pages.ShowPage(PageId::Grades);
}
