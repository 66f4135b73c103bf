#pragma once

#include "report/Dynamics.h"
#include "report/ResultsOnDisk.h"
#include "report/School.h"
#include "report/TeacherTable.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

// One report from folders to written files, in the stages both the console
// program and the window go through: find the results files of this survey
// and of an earlier one, read and summarise them, write the outputs. Each
// stage says what failed in Russian; a run may be stopped from another thread
// while it reads or writes, and a stopped run leaves the report folder as it was.
namespace Report
{

// What to read and where to write.
struct ReportRequest {
    QStringList folders; // the results files' folders, or the files themselves
    QString out; // the report's folder
    QStringList lists; // further folders of class lists
    QStringList earlier; // an earlier survey's folders
    QStringList classes; // the classes the report is for; none: the whole school
    // How a message about the report's folder tells to choose another one.
    QString howToChoose = QStringLiteral("ключом -o");
    bool noNames = false;
    bool withHasty = false;
    // Teachers are staff: named even with noNames, unless this withholds their names too.
    bool noTeacherNames = false;
};

// How a stage ended; the console program's exit codes.
enum class RunEnd {
    Done = 0,
    NothingToRead = 1, // no results file in the folders
    BadRequest = 2, // a folder that is not there, surveys that overlap
    NotWritten = 3,
    Stopped = 4, // stop() was called
};

struct RunResult {
    RunEnd end = RunEnd::Done;
    QString message; // Russian, when not done
    bool ok() const { return end == RunEnd::Done; }
};

class ReportRun
{
public:
    enum class Stage { Reading, ReadingEarlier, Drawing };
    // Told how far a stage is; called on the run's thread.
    using Progress = std::function<void(Stage stage, int done, int total)>;

    explicit ReportRun(ReportRequest request);

    const ReportRequest &request() const { return m_request; }
    // What write() writes, and where, may be changed between reading and writing.
    ReportRequest &request() { return m_request; }
    Progress progress;
    // Told once when another report is writing into the same folder and this one waits for it.
    std::function<void()> waiting;

    // Finds and reads the files of both surveys.
    RunResult read();
    // Writes the outputs of what read() found into the request's folder; with classes
    // chosen, it cuts what was read down to them first, for good (see cut()).
    RunResult write();
    // Whether write() has cut the school down to some classes: another choice reads again.
    bool cut() const { return m_cut; }

    // Asks the run to stop at the next file or class; may be called from any thread.
    void stop() { m_stop = true; }
    // Lets a run stopped once read or write again; called before it is set to work.
    void resetStop() { m_stop = false; }
    bool stopped() const { return m_stop; }

    // What read() found.
    const School &school() const { return m_school; }
    const School &earlierSchool() const { return m_earlierSchool; }
    bool withEarlier() const { return m_withEarlier; }
    int filesFound() const { return int(m_now.size()); }

private:
    RunResult gather(QStringList folders, const QString &whose, std::vector<FoundFile> &found) const;
    RunResult findFiles();
    RunResult stoppedResult() const;

    ReportRequest m_request;
    std::atomic<bool> m_stop = false;
    std::vector<FoundFile> m_now;
    std::vector<FoundFile> m_earlier;
    bool m_sameFiles = false; // the earlier survey's files are this survey's
    School m_school;
    School m_earlierSchool;
    Teachers m_teachers; // of this survey's classes
    Dynamics m_dynamics; // points into both schools
    bool m_withEarlier = false;
    bool m_cut = false;
};

} // namespace Report
