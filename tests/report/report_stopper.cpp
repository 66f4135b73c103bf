// report_stopper RENAMES REPORT-ARGUMENTS...
// The report program, given REPORT-ARGUMENTS, stopped at once (exit code 70)
// as a power cut would stop it: right after the RENAMES-th file it puts in
// place, or with 0 just before the first, when every output is written and on
// the disk. The stop is planted in the file layer's rename, the one call that
// puts the outputs in place.
#include "os/SystemCalls.h"
#include "report/ReportProgram.h"

#include <cstdlib>
#include <vector>

namespace
{

int renamesBeforeStop = 0;
int renames = 0;

Os::Status renameThenStop(const Os::NativePath &from, const Os::NativePath &to)
{
    if (renamesBeforeStop == 0)
        std::_Exit(70);
    const Os::Status s = Os::System::systemCalls().rename(from, to);
    if (++renames == renamesBeforeStop)
        std::_Exit(70);
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 64;
    renamesBeforeStop = std::atoi(argv[1]);
    Os::System::calls().rename = renameThenStop;
    // The report's command line, its program name in front.
    std::vector<char *> reportArgs { argv[0] };
    reportArgs.insert(reportArgs.end(), argv + 2, argv + argc);
    reportArgs.push_back(nullptr);
    const int code = Report::runProgram(argc - 1, reportArgs.data());
    Os::System::calls() = Os::System::systemCalls();
    return code;
}
