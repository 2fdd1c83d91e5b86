#pragma once
#include "app/CommandLine.h"
#include "app/ExitCodes.h"

namespace mireholt {

// Runs the program for a parsed command line; returns the process exit code, one of ExitCode
// (app/ExitCodes.h) or the code the program quit with.
int RunProgram(const CommandLine& cmd);

} // namespace mireholt
