// anketa-report: the school's report from the results files (ReportProgram.h).
#include "ReportProgram.h"

int main(int argc, char **argv)
{
    return Report::runProgram(argc, argv);
}
