#pragma once

#include "report/ReportRun.h"

#include <QDate>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSettings;
class QThread;
class QTreeWidget;

// «Отчёт по анкетам»: the report for the people who read it. They choose the
// survey's folder (and, if they like, an earlier survey and where else class
// lists lie), see the classes found before anything is written, tick the
// classes the report is for, and build it with a progress bar and a cancel;
// then they open the page, the workbook or the folder. The report goes into
// the login's own documents unless they choose another folder, and a folder
// other logins may read is written into only when they say so.
namespace Report
{

class ReportWindow : public QWidget
{
    Q_OBJECT

public:
    struct Setup {
        QString surveyFolder; // preset when nothing was used before (the installer's class folder)
        QString documents; // the login's documents, where reports go by default
        QSettings *settings = nullptr; // what is remembered between starts; none: nothing
        std::function<QDate()> today = [] { return QDate::currentDate(); };
    };

    explicit ReportWindow(Setup setup, QWidget *parent = nullptr);
    ~ReportWindow() override;

    // The folder a report of this survey goes into when none was chosen; a report of some
    // classes has their names at the end.
    static QString defaultReportFolder(
        const QString &documents, const QString &surveyFolder, QDate day, const QStringList &classes = {});

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Busy { No, Reading, Writing };

    void build();
    void restore();
    void remember() const;
    void readAgain();
    void startRead(bool keepDone = false);
    void startWrite();
    void readEnded(const RunResult &result);
    void writeEnded(const RunResult &result);
    void showProgress(ReportRun::Stage stage, int done, int total);
    void showFound();
    void showProblems();
    void setBusy(Busy busy);
    void stopRun();
    void chooseFolder(QLineEdit *edit, const QString &title);
    void addEarlier();
    void surveyChanged();
    // Whether the survey's or the lists' field holds the folder the last reading was given.
    bool asRead(const QLineEdit *field) const;
    void fail(const QString &message);
    bool mayWriteInto(const QString &folder);
    QStringList chosenClasses() const;
    void open(const QString &path);
    void start(std::function<RunResult()> work, std::function<void(const RunResult &)> ended);

    Setup m_setup;
    QLineEdit *m_survey = nullptr;
    QListWidget *m_earlier = nullptr;
    QLineEdit *m_lists = nullptr;
    QTreeWidget *m_found = nullptr;
    QLabel *m_foundSummary = nullptr;
    QPushButton *m_showProblems = nullptr;
    QCheckBox *m_noNames = nullptr;
    QCheckBox *m_noTeacherNames = nullptr;
    QCheckBox *m_withHasty = nullptr;
    QLineEdit *m_reportFolder = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_progressText = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_build = nullptr;
    QLabel *m_done = nullptr;
    QWidget *m_openButtons = nullptr;
    QList<QWidget *> m_inputs; // disabled while a run works
    QPointer<QWidget> m_focusBefore; // the focus when a run began

    std::shared_ptr<ReportRun> m_run; // the last read, and the run at work
    QThread *m_thread = nullptr;
    Busy m_busy = Busy::No;
    bool m_readPending = false; // the folders changed while a run worked
    bool m_readOk = false;
    bool m_firstRead = true; // the read of the folder the window opened with
    bool m_closing = false;
    QString m_defaultReport; // the report's folder made from the survey's; another was chosen
    QString m_written; // the folder the last report went into
    QSet<QString> m_unticked; // classes unticked, kept so through a new reading
};

} // namespace Report
