#pragma once

namespace Report
{

// The whole report program, anketa-report, given its command line as main()
// has it: returns the program's exit code (0 written, 1 nothing to read, 2 a
// bad command line, 3 not written).
int runProgram(int argc, char **argv);

} // namespace Report
