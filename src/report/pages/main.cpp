// anketa-report-window: the report in a window (ReportWindowProgram.h).
#include "ReportWindowProgram.h"

int main(int argc, char **argv)
{
    return Report::runWindowProgram(argc, argv);
}
