#pragma once

namespace mireholt {

// The process's exit codes. A run the program ends itself (Application::Quit) returns the code it
// was given.
enum ExitCode : int {
    kExitNormal = 0,
    // A bad command line, a script that does not read (checked before the first frame), a log file
    // that cannot be opened, or no display to open a window on.
    kExitUsage = 2,
    // The run failed: a script's expectation or command failed, an exception reached the frame
    // loop during a script, or the --screenshot file could not be written.
    kExitFailed = 3,
};

} // namespace mireholt
