/*
 * Lets the user pick a survey folder, earlier survey folders and a folder of class lists, reads
 * them on a worker thread, shows the classes found with ticks, and then writes the report for the
 * ticked classes into a chosen folder. Edits, choices and drops go through surveyChanged or
 * readAgain to startRead, and then through start to readEnded and showFound. The build button goes
 * through startWrite and mayWriteInto to start again, and ends in writeEnded. The window and the
 * worker share m_run; m_busy, m_readOk and m_readPending decide what may run next. Only one thread
 * runs at a time, a write needs a successful read first, and a read asked for while busy is
 * started from the end handler once the current run has stopped.
 */
#include "ReportWindow.h"

#include "os/FileSystem.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <set>

namespace Report
{

namespace
{

// Used both as the window's title and as the title of every message box the window opens.
const QString Title = QStringLiteral("Отчёт по анкетам");

// The names the settings keep things under.
namespace Key
{
// restore() reads these keys and remember() writes them; renaming one loses what earlier sessions
// saved under it.
const QString Survey = QStringLiteral("survey");
const QString Earlier = QStringLiteral("earlier");
const QString Lists = QStringLiteral("lists");
const QString NoNames = QStringLiteral("noNames");
const QString NoTeacherNames = QStringLiteral("noTeacherNames");
const QString WithHasty = QStringLiteral("withHasty");
const QString ReportFolder = QStringLiteral("reportFolder");
} // namespace Key

// The columns of the classes found.
enum Column { ClassColumn, RecordsColumn, ListColumn, ColumnCount };

// Ready and NoAnswers both count as a list being present. NoList, FromRecords and any value not
// listed fall through to «нет».
QString listState(const ClassSummary &c)
{
    using State = ClassSociometry::State;
    switch (c.sociometry.state) {
    case State::Ready:
    case State::NoAnswers:
        return QStringLiteral("есть");
    case State::ListUnreadable:
        return QStringLiteral("не читается");
    case State::NoList:
    case State::FromRecords:
        break;
    }
    return QStringLiteral("нет");
}

// Paths in the fields are kept in this form, so comparisons such as text against m_defaultReport
// only hold when both sides went through shown().
QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The object name lets findChild find the button later, as writeEnded does for «openReport».
QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Enter on a button with the focus presses that button, not «Построить отчёт».
    b->setAutoDefault(true);
    return b;
}

// Gives false when Os::info fails, when the path is missing, or when it names a file.
bool isFolder(const QString &path)
{
    const Os::Result<Os::Info> i = Os::info(Os::nativePath(path));
    return i.ok() && i.value.kind == Os::Kind::Folder;
}

} // namespace

// Example: a survey folder ending in «Весна» with classes 9Б and 10А gives «Отчёты по
// анкетам/Весна <day as yyyy-MM-dd> 9Б 10А» inside the documents folder; with no classes the class
// suffix is left off.
QString ReportWindow::defaultReportFolder(
    const QString &documents, const QString &surveyFolder, QDate day, const QStringList &classes)
{
    // cleanPath drops a trailing separator, so «…/Весна/» still yields «Весна» rather than an
    // empty name.
    QString name = QFileInfo(QDir::cleanPath(surveyFolder)).fileName();
    // A drive's root or a share's has no name of its own.
    if (name.isEmpty() || name.contains(QLatin1Char(':')))
        name = QStringLiteral("опрос");
    QString folder = QStringLiteral("Отчёты по анкетам/%1 %2").arg(name, day.toString(QStringLiteral("yyyy-MM-dd")));
    // A report of some classes goes beside the whole school's, not over it.
    if (!classes.isEmpty())
        folder += QLatin1Char(' ') + classes.join(QLatin1Char(' '));
    return QDir(documents).filePath(folder);
}

// build() must come before restore(), which fills its widgets. setBusy(Busy::No) then sets the
// enabled states; the build button stays disabled because m_readOk is still false.
ReportWindow::ReportWindow(Setup setup, QWidget *parent)
    : QWidget(parent)
    , m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("reportWindow"));
    setWindowTitle(Title);
    setAcceptDrops(true);
    build();
    restore();
    setBusy(Busy::No);
    // The folder is read once the window is up, so that it is on screen first.
    QTimer::singleShot(0, this, &ReportWindow::readAgain);
}

// Without the disconnect, the focus loss during destruction would run the editingFinished handlers
// and start a new read. The wait blocks until the worker returns, so the thread is never deleted
// while it is still running.
ReportWindow::~ReportWindow()
{
    // The fields tell that editing is finished when they lose the focus as the window goes.
    for (QLineEdit *field : { m_survey, m_lists })
        disconnect(field, nullptr, this, nullptr);
    stopRun();
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

// Creates every widget, collects the inputs that setBusy toggles, and wires each signal to the
// read or write path.
void ReportWindow::build()
{
    auto *layout = new QVBoxLayout(this);

    // What to read.
    auto *what = new QGroupBox(QStringLiteral("Что читать"), this);
    auto *grid = new QGridLayout(what);
    m_survey = new QLineEdit(what);
    m_survey->setObjectName(QStringLiteral("surveyFolder"));
    m_survey->setPlaceholderText(
        QStringLiteral("папка с файлами результатов (*.14c) — та, что в первой строке Save.txt"));
    auto *surveyLabel = new QLabel(QStringLiteral("Папка &опроса:"), what);
    surveyLabel->setBuddy(m_survey);
    auto *chooseSurvey = button(QStringLiteral("Выбрать…"), "chooseSurvey", what);
    chooseSurvey->setAccessibleName(QStringLiteral("Выбрать папку опроса"));
    grid->addWidget(surveyLabel, 0, 0);
    grid->addWidget(m_survey, 0, 1);
    grid->addWidget(chooseSurvey, 0, 2);

    m_earlier = new QListWidget(what);
    m_earlier->setObjectName(QStringLiteral("earlierFolders"));
    // Keeps the list about four text lines tall.
    m_earlier->setMaximumHeight(m_earlier->fontMetrics().height() * 4);
    auto *earlierLabel = new QLabel(QStringLiteral("П&рошлый опрос\nдля сравнения:"), what);
    earlierLabel->setBuddy(m_earlier);
    m_earlier->setAccessibleName(QStringLiteral("Папки прошлого опроса для сравнения"));
    auto *earlierButtons = new QVBoxLayout;
    auto *addEarlier = button(QStringLiteral("Добавить…"), "addEarlier", what);
    addEarlier->setAccessibleName(QStringLiteral("Добавить папку прошлого опроса"));
    auto *removeEarlier = button(QStringLiteral("Убрать"), "removeEarlier", what);
    removeEarlier->setAccessibleName(QStringLiteral("Убрать выбранную папку прошлого опроса"));
    earlierButtons->addWidget(addEarlier);
    earlierButtons->addWidget(removeEarlier);
    earlierButtons->addStretch();
    grid->addWidget(earlierLabel, 1, 0, Qt::AlignTop);
    grid->addWidget(m_earlier, 1, 1);
    grid->addLayout(earlierButtons, 1, 2);

    m_lists = new QLineEdit(what);
    m_lists->setObjectName(QStringLiteral("listsFolder"));
    m_lists->setPlaceholderText(QStringLiteral("не обязательно: списки ищутся и рядом с файлами результатов"));
    auto *listsLabel = new QLabel(QStringLiteral("Где ещё лежат\nсписки &классов:"), what);
    listsLabel->setBuddy(m_lists);
    auto *chooseLists = button(QStringLiteral("Выбрать…"), "chooseLists", what);
    chooseLists->setAccessibleName(QStringLiteral("Выбрать папку списков классов"));
    grid->addWidget(listsLabel, 2, 0);
    grid->addWidget(m_lists, 2, 1);
    grid->addWidget(chooseLists, 2, 2);
    layout->addWidget(what);

    // What was found.
    auto *found = new QGroupBox(QStringLiteral("Что найдено"), this);
    auto *foundLayout = new QVBoxLayout(found);
    m_foundSummary = new QLabel(found);
    m_foundSummary->setObjectName(QStringLiteral("foundSummary"));
    m_foundSummary->setWordWrap(true);
    m_foundSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_found = new QTreeWidget(found);
    m_found->setObjectName(QStringLiteral("foundClasses"));
    m_found->setAccessibleName(QStringLiteral("Найденные классы: отметьте те, для которых нужен отчёт"));
    m_found->setRootIsDecorated(false);
    m_found->setColumnCount(ColumnCount);
    m_found->setHeaderLabels({ QStringLiteral("Класс"), QStringLiteral("Записей"), QStringLiteral("Список класса") });
    m_found->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_showProblems = button(QStringLiteral("Показать проблемы…"), "showProblems", found);
    auto *foundRow = new QHBoxLayout;
    foundRow->addWidget(m_foundSummary, 1);
    foundRow->addWidget(m_showProblems, 0, Qt::AlignTop);
    foundLayout->addLayout(foundRow);
    foundLayout->addWidget(m_found);
    auto *tickHint = new QLabel(
        QStringLiteral("Отчёт строится по отмеченным классам. Для одного класса оставьте отмеченным только его."),
        found);
    tickHint->setWordWrap(true);
    foundLayout->addWidget(tickHint);
    layout->addWidget(found, 1);

    // How to build it.
    auto *how = new QGroupBox(QStringLiteral("Как построить"), this);
    auto *howGrid = new QGridLayout(how);
    m_noNames = new QCheckBox(QStringLiteral("&Номера по списку класса вместо фамилий"), how);
    m_noNames->setObjectName(QStringLiteral("noNames"));
    m_noTeacherNames
        = new QCheckBox(QStringLiteral("&Учителя под номерами («Учитель 1», «Учитель 2»…) вместо имён"), how);
    m_noTeacherNames->setObjectName(QStringLiteral("noTeacherNames"));
    m_withHasty = new QCheckBox(QStringLiteral("У&читывать в средних торопливые записи (тест быстрее 2 минут)"), how);
    m_withHasty->setObjectName(QStringLiteral("withHasty"));
    m_reportFolder = new QLineEdit(how);
    m_reportFolder->setObjectName(QStringLiteral("reportFolder"));
    auto *reportLabel = new QLabel(QStringLiteral("Папка о&тчёта:"), how);
    reportLabel->setBuddy(m_reportFolder);
    auto *chooseReport = button(QStringLiteral("Выбрать…"), "chooseReport", how);
    chooseReport->setAccessibleName(QStringLiteral("Выбрать папку отчёта"));
    howGrid->addWidget(m_noNames, 0, 0, 1, 3);
    howGrid->addWidget(m_noTeacherNames, 1, 0, 1, 3);
    howGrid->addWidget(m_withHasty, 2, 0, 1, 3);
    howGrid->addWidget(reportLabel, 3, 0);
    howGrid->addWidget(m_reportFolder, 3, 1);
    howGrid->addWidget(chooseReport, 3, 2);
    layout->addWidget(how);

    // The work, and what came of it.
    auto *workRow = new QHBoxLayout;
    m_progressText = new QLabel(this);
    m_progressText->setObjectName(QStringLiteral("progressText"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setAccessibleName(QStringLiteral("Ход построения отчёта"));
    m_cancel = button(QStringLiteral("Отмена"), "cancel", this);
    m_cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    // The focus lands here when «Построить отчёт» is disabled by its own press: Enter pressed twice
    // must not stop the report it started. Esc stops it.
    m_cancel->setAutoDefault(false);
    workRow->addWidget(m_progressText);
    workRow->addWidget(m_progress, 1);
    workRow->addWidget(m_cancel);
    layout->addLayout(workRow);

    m_done = new QLabel(this);
    m_done->setObjectName(QStringLiteral("doneText"));
    m_done->setWordWrap(true);
    m_done->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_done);

    auto *bottom = new QHBoxLayout;
    m_openButtons = new QWidget(this);
    auto *openRow = new QHBoxLayout(m_openButtons);
    openRow->setContentsMargins(0, 0, 0, 0);
    auto *openReport = button(QStringLiteral("Открыть отчёт"), "openReport", m_openButtons);
    auto *openTable = button(QStringLiteral("Открыть таблицу"), "openTable", m_openButtons);
    auto *openFolder = button(QStringLiteral("Открыть папку"), "openFolder", m_openButtons);
    openRow->addWidget(openReport);
    openRow->addWidget(openTable);
    openRow->addWidget(openFolder);
    bottom->addWidget(m_openButtons);
    bottom->addStretch();
    m_build = new QPushButton(QStringLiteral("&Построить отчёт"), this);
    m_build->setObjectName(QStringLiteral("buildReport"));
    m_build->setDefault(true);
    bottom->addWidget(m_build);
    layout->addLayout(bottom);

    // setBusy enables or disables all of these together. m_build and m_cancel are left out because
    // setBusy sets them by their own rules.
    m_inputs = { m_survey, chooseSurvey, m_earlier, addEarlier, removeEarlier, m_lists, chooseLists, m_found,
        m_showProblems, m_noNames, m_noTeacherNames, m_withHasty, m_reportFolder, chooseReport };
    // A folder dropped on a field is the window's to place, not text to insert.
    for (QLineEdit *field : { m_survey, m_lists, m_reportFolder })
        field->setAcceptDrops(false);

    connect(chooseSurvey, &QPushButton::clicked, this,
        [this] { chooseFolder(m_survey, QStringLiteral("Папка опроса: где лежат файлы результатов")); });
    // A folder typed is read when the field is left or Enter is pressed in it, unless it was read already.
    connect(m_survey, &QLineEdit::editingFinished, this, [this] {
        // m_readOk is false when no read has succeeded yet. asRead is false when the text differs
        // from what the current run read. Example: leaving an unchanged field after a good read
        // does nothing, while a new folder typed in starts a read.
        if (!m_readOk || !asRead(m_survey))
            surveyChanged();
    });
    connect(addEarlier, &QPushButton::clicked, this, &ReportWindow::addEarlier);
    // Only the first selected entry is removed, and the folders are then read again without it.
    connect(removeEarlier, &QPushButton::clicked, this, [this] {
        if (m_earlier->selectedItems().isEmpty())
            return;
        delete m_earlier->selectedItems().front();
        readAgain();
    });
    connect(chooseLists, &QPushButton::clicked, this,
        [this] { chooseFolder(m_lists, QStringLiteral("Где ещё лежат списки классов")); });
    connect(m_lists, &QLineEdit::editingFinished, this, [this] {
        if (!m_readOk || !asRead(m_lists))
            readAgain();
    });
    // withHasty is part of the read request, so toggling it needs a fresh read.
    connect(m_withHasty, &QCheckBox::toggled, this, &ReportWindow::readAgain);
    connect(chooseReport, &QPushButton::clicked, this,
        [this] { chooseFolder(m_reportFolder, QStringLiteral("Куда записать отчёт")); });
    // Toggling a tick keeps the busy state but re-counts the ticks, so the build button turns off
    // when none is left. showFound blocks this signal while it fills the tree.
    connect(m_found, &QTreeWidget::itemChanged, this, [this] { setBusy(m_busy); });
    connect(m_showProblems, &QPushButton::clicked, this, &ReportWindow::showProblems);
    connect(m_cancel, &QPushButton::clicked, this, &ReportWindow::stopRun);
    connect(m_build, &QPushButton::clicked, this, &ReportWindow::startWrite);
    // m_written is set only by a successful write, and these buttons are shown only after one.
    connect(openReport, &QPushButton::clicked, this,
        [this] { open(QDir(m_written).filePath(QStringLiteral("index.html"))); });
    connect(openTable, &QPushButton::clicked, this,
        [this] { open(QDir(m_written).filePath(QStringLiteral("results.xlsx"))); });
    connect(openFolder, &QPushButton::clicked, this, [this] { open(m_written); });

    resize(760, 620);
}

// The survey folder saved last time wins only if it is non-empty and still a folder. A report
// folder is stored only when the user chose it, so an empty one is rebuilt from the survey and
// today's day.
void ReportWindow::restore()
{
    QString survey = m_setup.surveyFolder;
    if (m_setup.settings) {
        QSettings &s = *m_setup.settings;
        // The folder last used, while it is there; else the one the window was started with.
        const QString last = s.value(Key::Survey).toString();
        if (!last.isEmpty() && isFolder(last))
            survey = last;
        for (const QString &f : s.value(Key::Earlier).toStringList())
            m_earlier->addItem(f);
        m_lists->setText(s.value(Key::Lists).toString());
        m_noNames->setChecked(s.value(Key::NoNames, false).toBool());
        m_noTeacherNames->setChecked(s.value(Key::NoTeacherNames, false).toBool());
        m_withHasty->setChecked(s.value(Key::WithHasty, false).toBool());
        const QString report = s.value(Key::ReportFolder).toString();
        m_reportFolder->setText(report);
    }
    m_survey->setText(survey);
    // Computed without classes; startWrite adds the ticked classes to it at write time.
    m_defaultReport = shown(defaultReportFolder(m_setup.documents, survey, m_setup.today()));
    if (m_reportFolder->text().isEmpty())
        m_reportFolder->setText(m_defaultReport);
}

// Called after a successful write and when the window closes.
void ReportWindow::remember() const
{
    if (!m_setup.settings)
        return;
    QSettings &s = *m_setup.settings;
    s.setValue(Key::Survey, m_survey->text().trimmed());
    QStringList earlier;
    for (int i = 0; i < m_earlier->count(); ++i)
        earlier << m_earlier->item(i)->text();
    s.setValue(Key::Earlier, earlier);
    s.setValue(Key::Lists, m_lists->text().trimmed());
    s.setValue(Key::NoNames, m_noNames->isChecked());
    s.setValue(Key::NoTeacherNames, m_noTeacherNames->isChecked());
    s.setValue(Key::WithHasty, m_withHasty->isChecked());
    // A folder made from the survey's name and the day is made anew; one chosen is kept.
    if (m_reportFolder->text() != m_defaultReport)
        s.setValue(Key::ReportFolder, m_reportFolder->text().trimmed());
    else
        s.remove(Key::ReportFolder);
}

// value(0) yields an empty string for an empty list, so an empty lists field matches a request
// that has no lists. Any field other than m_survey is checked against the lists.
bool ReportWindow::asRead(const QLineEdit *field) const
{
    if (!m_run)
        return false;
    const QStringList &read = field == m_survey ? m_run->request().folders : m_run->request().lists;
    return read.value(0) == field->text().trimmed();
}

// The flag is taken before m_defaultReport is recomputed. Otherwise the old default in the field
// would not match the new one and would count as a folder the user chose.
void ReportWindow::surveyChanged()
{
    // Classes unticked in one survey are no choice for another.
    if (!asRead(m_survey))
        m_unticked.clear();
    // The report's folder follows the survey's unless another was chosen.
    const bool chosen = m_reportFolder->text() != m_defaultReport;
    m_defaultReport = shown(defaultReportFolder(m_setup.documents, m_survey->text().trimmed(), m_setup.today()));
    if (!chosen)
        m_reportFolder->setText(m_defaultReport);
    readAgain();
}

// The dialog starts at the field's current text. A cancelled dialog returns an empty string and
// changes nothing. The report folder is not part of a read, so choosing it starts none.
void ReportWindow::chooseFolder(QLineEdit *edit, const QString &title)
{
    const QString folder = QFileDialog::getExistingDirectory(this, title, edit->text().trimmed());
    if (folder.isEmpty())
        return;
    edit->setText(shown(folder));
    if (edit == m_reportFolder)
        return;
    if (edit == m_survey)
        surveyChanged();
    else
        readAgain();
}

// The dialog starts in the parent of the survey folder. A folder already in the list is added
// again as another entry.
void ReportWindow::addEarlier()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Папка прошлого опроса"), QFileInfo(m_survey->text().trimmed()).path());
    if (folder.isEmpty())
        return;
    m_earlier->addItem(shown(folder));
    readAgain();
}

// While a run works, that run is asked to stop and the read is only marked as pending. readEnded
// or writeEnded then starts it with the fields as they are at that moment.
void ReportWindow::readAgain()
{
    if (m_busy != Busy::No) {
        m_readPending = true;
        stopRun();
        return;
    }
    startRead();
}

// keepDone keeps the last write's message and open buttons; writeEnded passes true when it
// re-reads only because the write cut the data.
void ReportWindow::startRead(bool keepDone)
{
    m_readPending = false;
    m_readOk = false;
    // The classes unticked stay so when the folder is read again.
    for (int i = 0; i < m_found->topLevelItemCount(); ++i) {
        if (m_found->topLevelItem(i)->checkState(ClassColumn) != Qt::Checked)
            m_unticked.insert(m_found->topLevelItem(i)->text(ClassColumn));
        else
            m_unticked.remove(m_found->topLevelItem(i)->text(ClassColumn));
    }
    m_found->clear();
    if (!keepDone) {
        m_done->clear();
        m_openButtons->hide();
    }
    m_showProblems->hide();
    ReportRequest request;
    const QString survey = m_survey->text().trimmed();
    // No run is started and m_readOk stays false, so the build button stays off until a folder is
    // given.
    if (survey.isEmpty()) {
        m_foundSummary->setText(QStringLiteral("Укажите папку опроса: кнопкой «Выбрать…», вписав её или перетащив "
                                               "папку на это окно."));
        setBusy(Busy::No);
        return;
    }
    request.folders = { survey };
    for (int i = 0; i < m_earlier->count(); ++i)
        request.earlier << m_earlier->item(i)->text();
    if (const QString lists = m_lists->text().trimmed(); !lists.isEmpty()) {
        // A lists folder that is not there stops the read before it begins, rather than silently
        // reading without lists.
        if (!isFolder(lists)) {
            m_foundSummary->setText(QStringLiteral("Папка списков классов «%1» не найдена. Укажите папку, в которой "
                                                   "лежат списки (9Б.xls и другие), или очистите это поле.")
                                        .arg(lists));
            setBusy(Busy::No);
            return;
        }
        request.lists = { lists };
    }
    request.withHasty = m_withHasty->isChecked();
    // Each read gets a new ReportRun, and a later write uses this same object, carrying what was
    // read.
    m_run = std::make_shared<ReportRun>(std::move(request));
    m_foundSummary->setText(QStringLiteral("Читаются файлы результатов…"));
    setBusy(Busy::Reading);
    // The worker's lambda keeps its own copy, so the run stays alive even if m_run is replaced
    // while it works.
    std::shared_ptr<ReportRun> run = m_run;
    start([run] { return run->read(); }, [this](const RunResult &r) { readEnded(r); });
}

// Runs on the window's thread after start has cleared m_thread and set m_busy to No, so starting
// another run from here is allowed.
void ReportWindow::readEnded(const RunResult &result)
{
    // first is consumed even when the window is closing or a read is pending, so only the window's
    // opening read is treated as the first.
    const bool first = m_firstRead;
    m_firstRead = false;
    if (m_closing)
        return;
    // The fields changed while this read worked, so its result is dropped and the read is started
    // again.
    if (m_readPending) {
        startRead();
        return;
    }
    if (result.end == RunEnd::Stopped) {
        m_foundSummary->setText(QStringLiteral("Чтение остановлено. Чтобы прочитать файлы заново, нажмите Enter в поле "
                                               "«Папка опроса»."));
        return;
    }
    if (!result.ok()) {
        m_foundSummary->setText(result.message);
        // What is wrong with the folder the window opened with is said in the window, not in a box.
        if (!first)
            fail(result.message);
        return;
    }
    m_readOk = true;
    showFound();
    // setBusy is called here rather than left to start, so that the build button's enabled state
    // is up to date for the focus check. Calling it first also means the focus it restores is then
    // overridden by the build button.
    setBusy(Busy::No);
    // The folder the window opened with is read: Enter builds the report.
    if (first && m_build->isEnabled())
        m_build->setFocus();
    // Files found, none read: most often a folder or files this login may not read.
    const School &school = m_run->school();
    // A read counts as successful even when every file failed, so this case is reported
    // separately. Example: 12 problems, the first one in file F, gives «…(проблем: 12). Первая:
    // «F»: <cause>…».
    if (school.classes.empty() && !school.problems.empty()) {
        const Problem &p = school.problems.front();
        const QString message
            = QStringLiteral("Ни один файл результатов не прочитан (проблем: %1). Первая: %2%3. Проверьте, что у вас "
                             "есть право читать папку опроса и файлы в ней, или укажите другую папку; все проблемы "
                             "показывает кнопка «Показать проблемы…».")
                  .arg(school.problems.size())
                  .arg(p.file.isEmpty() ? QString() : QStringLiteral("«%1»: ").arg(shown(p.file)), p.cause);
        m_foundSummary->setText(message);
        if (!first)
            fail(message);
    }
}

// The blocker keeps itemChanged from calling setBusy once per item added. Every class starts
// ticked unless its name is in m_unticked.
void ReportWindow::showFound()
{
    const School &school = m_run->school();
    const QSignalBlocker quiet(m_found);
    m_found->clear();
    for (const ClassSummary &c : school.classes) {
        auto *item = new QTreeWidgetItem(m_found);
        item->setText(ClassColumn, c.name);
        item->setText(RecordsColumn, QString::number(c.records.size()));
        item->setText(ListColumn, listState(c));
        item->setTextAlignment(RecordsColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ClassColumn, m_unticked.contains(c.name) ? Qt::Unchecked : Qt::Checked);
    }
    QString text = QStringLiteral("Файлов результатов: %1, классов: %2, записей: %3, проблем в файлах: %4.")
                       .arg(m_run->filesFound())
                       .arg(school.classes.size())
                       .arg(school.pupils())
                       .arg(school.problems.size());
    if (m_run->withEarlier())
        text += QStringLiteral(" Прошлый опрос: классов %1, записей %2.")
                    .arg(m_run->earlierSchool().classes.size())
                    .arg(m_run->earlierSchool().pupils());
    m_foundSummary->setText(text);
    m_showProblems->setVisible(!school.problems.empty());
}

// Each problem becomes one line: just the cause when there is no file, «file: cause» when the line
// is 0, and otherwise «file, строка N: cause».
void ReportWindow::showProblems()
{
    if (!m_run)
        return;
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Проблемы в файлах результатов"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *text = new QPlainTextEdit(&dialog);
    text->setObjectName(QStringLiteral("problemsText"));
    text->setReadOnly(true);
    QStringList lines;
    for (const Problem &p : m_run->school().problems) {
        if (p.file.isEmpty())
            lines << p.cause;
        else if (p.line == 0)
            lines << QStringLiteral("%1: %2").arg(shown(p.file), p.cause);
        else
            lines << QStringLiteral("%1, строка %2: %3").arg(shown(p.file)).arg(p.line).arg(p.cause);
    }
    text->setPlainText(lines.join(QLatin1Char('\n')));
    layout->addWidget(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(700, 400);
    dialog.exec();
}

// Example: with three classes, ticking two returns those two, and ticking all three returns an
// empty list, which means the whole school. With none ticked the list is also empty, but the build
// button is then disabled, so startWrite never gets that far.
QStringList ReportWindow::chosenClasses() const
{
    QStringList chosen;
    for (int i = 0; i < m_found->topLevelItemCount(); ++i) {
        if (m_found->topLevelItem(i)->checkState(ClassColumn) == Qt::Checked)
            chosen << m_found->topLevelItem(i)->text(ClassColumn);
    }
    // Every class ticked: the whole school's report.
    return chosen.size() == m_found->topLevelItemCount() ? QStringList() : chosen;
}

// Returns without doing anything unless the window is idle, the last read succeeded and the build
// button is enabled. Enter and a click both come here.
void ReportWindow::startWrite()
{
    if (m_busy != Busy::No || !m_readOk || !m_build->isEnabled())
        return;
    // A folder typed but not yet read (the build's key pressed in its field) is read first.
    if (!asRead(m_survey) || !asRead(m_lists)) {
        surveyChanged();
        return;
    }
    // An unchanged default is rebuilt from the survey that was actually read plus the ticked
    // classes, so a report for some classes lands beside the whole school's.
    QString out = m_reportFolder->text().trimmed();
    if (out == m_defaultReport)
        out = shown(defaultReportFolder(
            m_setup.documents, m_run->request().folders.value(0), m_setup.today(), chosenClasses()));
    // A folder named alone is one of the documents', never the program's working folder.
    else if (QDir::isRelativePath(out))
        out = shown(QDir(m_setup.documents).filePath(out));
    if (out.isEmpty()) {
        fail(QStringLiteral("Не указана папка отчёта. Впишите её или выберите кнопкой «Выбрать…» рядом с полем "
                            "«Папка отчёта»."));
        return;
    }
    // m_run is captured before the question. Comparing it afterwards catches a read started while
    // the box was open.
    const std::shared_ptr<ReportRun> asked = m_run;
    // The question box lets the window's events run: what it read may have changed meanwhile.
    if (!mayWriteInto(out) || m_busy != Busy::No || !m_readOk || asked != m_run)
        return;
    // The options go into the same run that did the reading, and request().classes lets writeEnded
    // name the classes afterwards.
    ReportRequest &request = m_run->request();
    request.out = out;
    request.howToChoose = QStringLiteral("в поле «Папка отчёта»");
    request.noNames = m_noNames->isChecked();
    request.noTeacherNames = m_noTeacherNames->isChecked();
    request.classes = chosenClasses();
    m_done->clear();
    m_openButtons->hide();
    setBusy(Busy::Writing);
    std::shared_ptr<ReportRun> run = m_run;
    // This may be called off the window's thread, so the text is set through a queued call on the
    // window.
    run->waiting = [this, out] {
        QMetaObject::invokeMethod(
            this,
            [this, out] {
                m_progressText->setText(QStringLiteral("Ждёт другой отчёт, который пишет в «%1»…").arg(out));
            },
            Qt::QueuedConnection);
    };
    start([run] { return run->write(); }, [this](const RunResult &r) { writeEnded(r); });
}

// Returns true when the folder is not there yet. It also returns true when it cannot tell whether
// others may read the folder, or when they may not. Only a folder others can read brings up a
// question, and No is preselected there.
bool ReportWindow::mayWriteInto(const QString &folder)
{
    // A folder not there yet is made for this login alone; a file in its place fails to open.
    if (!isFolder(folder))
        return true;
    const Os::Result<bool> others = Os::othersMayRead(Os::nativePath(folder));
    if (!others.ok() || !others.value)
        return true;
    QMessageBox box(QMessageBox::Question, Title,
        QStringLiteral("Папку «%1» могут открыть и другие пользователи этого компьютера, а в отчёте — данные учеников: "
                       "оценки, фамилии, выборы одноклассников. Всё равно записать отчёт в неё?\n\nНадёжнее выбрать "
                       "папку в своих «Документах»: нажмите «Нет» и выберите её рядом с полем «Папка отчёта».")
            .arg(folder),
        QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("othersMayRead"));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// start has already set m_busy to No. setBusy here re-enables the inputs and restores the old
// focus before the focus moves to «Открыть отчёт».
void ReportWindow::writeEnded(const RunResult &result)
{
    setBusy(Busy::No);
    if (m_closing)
        return;
    if (result.ok()) {
        // Stored with forward slashes so that QDir::filePath builds the paths of index.html and
        // results.xlsx.
        m_written = QDir::fromNativeSeparators(m_run->request().out);
        const QStringList classes = m_run->request().classes;
        m_done->setText(
            QStringLiteral("Отчёт записан в папку «%1»%2. В нём данные учеников: храните его там, где его "
                           "не прочтут посторонние.")
                .arg(shown(m_written),
                    classes.isEmpty() ? QString()
                                      : QStringLiteral(" (классы: %1)").arg(classes.join(QStringLiteral(", ")))));
        m_openButtons->show();
        m_openButtons->findChild<QPushButton *>(QStringLiteral("openReport"))->setFocus();
        // Settings are saved only when a report was actually written, plus on close.
        remember();
    } else {
        // When the run was stopped, its own message explains why; any other failure gets a short
        // line here and the full message in a box below.
        m_done->setText(result.end == RunEnd::Stopped ? result.message : QStringLiteral("Отчёт не записан."));
    }
    // A report of some classes has cut what was read down to them: the whole is read again.
    if (m_readPending || m_run->cut())
        startRead(!m_readPending);
    if (!result.ok() && result.end != RunEnd::Stopped)
        fail(result.message);
}

// openUrl returns false when no program is set for the file type, and that becomes a warning box.
void ReportWindow::open(const QString &path)
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        fail(QStringLiteral("Не удалось открыть «%1»: для него не назначена программа. Откройте этот файл или папку "
                            "сами, например из проводника.")
                 .arg(shown(path)));
}

void ReportWindow::fail(const QString &message)
{
    QMessageBox box(QMessageBox::Warning, Title, message, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("failure"));
    box.exec();
}

// Q_ASSERT checks this only in debug builds. resetStop clears any stop left from the previous run,
// so it cannot end this one at once.
void ReportWindow::start(std::function<RunResult()> work, std::function<void(const RunResult &)> ended)
{
    // One run works at a time: every way here is through an idle window.
    Q_ASSERT(!m_thread);
    std::shared_ptr<ReportRun> run = m_run;
    run->resetStop();
    // Progress is shown at most twenty times a second, and always at the end of a stage.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // Example: calls at 10 and 30 ms with done below total are dropped, a call at 60 ms is shown
    // and restarts the clock, and done equal to total is always shown.
    run->progress = [this, clock](ReportRun::Stage stage, int done, int total) {
        if (done < total && clock->elapsed() < 50)
            return;
        clock->restart();
        QMetaObject::invokeMethod(
            this, [this, stage, done, total] { showProgress(stage, done, total); }, Qt::QueuedConnection);
    };
    // work runs on the new thread, and the end is queued back to the window's thread. There wait
    // returns almost at once, because the worker has only to leave this lambda.
    m_thread = QThread::create([this, work, ended] {
        const RunResult result = work();
        QMetaObject::invokeMethod(
            this,
            [this, result, ended] {
                m_thread->wait();
                delete m_thread;
                m_thread = nullptr;
                // m_busy is cleared before ended, so that ended may start a new run through
                // readAgain or startRead. setBusy(m_busy) then keeps whatever state ended left,
                // for example Reading when it started a new read.
                m_busy = Busy::No;
                ended(result);
                setBusy(m_busy);
            },
            Qt::QueuedConnection);
    });
    m_thread->start();
}

// A progress call queued before the run ended can arrive after it; the idle check drops it. A
// total of 0 sets the range to 0–0, which shows the bar as busy with no fixed end.
void ReportWindow::showProgress(ReportRun::Stage stage, int done, int total)
{
    if (m_busy == Busy::No)
        return;
    // Indexed by the stage's integer value, so the order here must follow the order of
    // ReportRun::Stage. Example: stage 0 with 7 of 30 shows «Прочитано файлов: 7 из 30».
    static const QString texts[] = {
        QStringLiteral("Прочитано файлов: %1 из %2"),
        QStringLiteral("Прочитано файлов прошлого опроса: %1 из %2"),
        QStringLiteral("Нарисовано социограмм: %1 из %2"),
    };
    m_progress->setRange(0, total);
    m_progress->setValue(done);
    m_progressText->setText(texts[int(stage)].arg(done).arg(total));
}

// The focus is saved only on the change from idle to busy, so a change from Reading to Writing
// keeps the first saved widget.
void ReportWindow::setBusy(Busy busy)
{
    // The inputs are disabled while a run works: the focus goes back where it was after.
    if (m_busy == Busy::No && busy != Busy::No)
        m_focusBefore = focusWidget();
    m_busy = busy;
    const bool idle = busy == Busy::No;
    for (QWidget *w : std::as_const(m_inputs))
        w->setEnabled(idle);
    m_cancel->setEnabled(!idle);
    m_progress->setVisible(!idle);
    m_cancel->setVisible(!idle);
    if (idle) {
        m_progressText->clear();
        m_progress->reset();
    } else {
        // A 0–0 range shows the bar as busy with no fixed end until the first progress report sets
        // a real range.
        m_progress->setRange(0, 0);
        m_progressText->setText(
            busy == Busy::Reading ? QStringLiteral("Читаются файлы…") : QStringLiteral("Записывается отчёт…"));
    }
    bool anyTicked = false;
    for (int i = 0; i < m_found->topLevelItemCount(); ++i)
        anyTicked = anyTicked || m_found->topLevelItem(i)->checkState(ClassColumn) == Qt::Checked;
    // The build needs an idle window, a successful read and at least one ticked class.
    m_build->setEnabled(idle && m_readOk && anyTicked);
    if (idle && m_focusBefore) {
        // The saved widget gets the focus back only if it is still enabled and visible; the saved
        // pointer is cleared either way.
        if (m_focusBefore->isEnabled() && m_focusBefore->isVisible())
            m_focusBefore->setFocus();
        m_focusBefore = nullptr;
    }
}

// Does nothing when idle. Disabling Cancel keeps a second press from repeating the stop while the
// run finishes its current step.
void ReportWindow::stopRun()
{
    if (m_run && m_busy != Busy::No) {
        m_run->stop();
        m_progressText->setText(QStringLiteral("Останавливается…"));
        m_cancel->setEnabled(false);
    }
}

// m_closing makes readEnded and writeEnded skip their work once the end call arrives. hide comes
// before the wait so the window disappears while the worker finishes. remember runs after the
// wait, once the run has stopped.
void ReportWindow::closeEvent(QCloseEvent *event)
{
    // The run stops at its next file or class; the window is gone meanwhile.
    m_closing = true;
    stopRun();
    hide();
    if (m_thread)
        m_thread->wait();
    remember();
    event->accept();
}

// Enter only reaches here when no child widget took it. When the build button is disabled, the key
// goes to QWidget's default handling.
void ReportWindow::keyPressEvent(QKeyEvent *event)
{
    // Enter builds the report, as a dialog's default button would; a folder's field has read its folder first.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_build->isEnabled()) {
        m_build->animateClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A drag is accepted only while idle and only when its first URL is a local path.
void ReportWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_busy == Busy::No && event->mimeData()->hasUrls()
        && !event->mimeData()->urls().value(0).toLocalFile().isEmpty())
        event->acceptProposedAction();
}

// The target is the widget under the drop point: the earlier list, the lists field, the report
// field, or else the survey. Example: dropping «…\Весна\9Б.14c» elsewhere sets the survey to
// «…\Весна». Only the first URL is used, and a drop on the report field starts no read.
void ReportWindow::dropEvent(QDropEvent *event)
{
    const QString path = shown(event->mimeData()->urls().value(0).toLocalFile());
    // A results file dropped stands for its folder.
    const QString folder = isFolder(path) ? path : shown(QFileInfo(path).path());
    QWidget *at = childAt(event->position().toPoint());
    auto within = [at](QWidget *w) { return at && (at == w || w->isAncestorOf(at)); };
    if (within(m_earlier)) {
        m_earlier->addItem(folder);
        readAgain();
    } else if (within(m_lists)) {
        m_lists->setText(folder);
        readAgain();
    } else if (within(m_reportFolder)) {
        m_reportFolder->setText(folder);
    } else {
        m_survey->setText(folder);
        surveyChanged();
    }
    event->acceptProposedAction();
}

} // namespace Report
