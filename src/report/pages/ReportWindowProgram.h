#pragma once

namespace Report
{

// The report's window program, anketa-report-window [ПАПКА_ОПРОСА], given its
// command line as main() has it: the folder, when given, is the one the window
// opens with until another is used. Returns the program's exit code.
int runWindowProgram(int argc, char **argv);

} // namespace Report
