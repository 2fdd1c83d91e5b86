#pragma once
#include "app/CommandLine.h"

namespace mireholt {

// Runs the program for a parsed command line; returns the process exit code
// (0 normal, 2 bad usage or no display, 3 a failed script).
int RunProgram(const CommandLine& cmd);

} // namespace mireholt
