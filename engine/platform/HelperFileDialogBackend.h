#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/ChildProcess.h"
#include "engine/platform/FileDialogBackend.h"

namespace engine {

// The desktop's own file dialog, shown by a helper program: zenity, or kdialog (first on a KDE
// desktop). Every text goes to the helper as an argument of its own, never through a shell.
// The helper's output counts as the chosen path only when it is exactly one absolute path
// without NUL (its trailing newline removed). A cancel (exit code 1 with no output) is
// Cancelled; anything else that went wrong is Failed with a reason.
class HelperFileDialogBackend : public FileDialogBackend {
public:
    enum class Helper { Zenity, KDialog };

    struct Options {
        // Tried in order; the first one found in `searchPath` runs the dialog.
        std::vector<Helper> helpers;
        std::string searchPath;
        // Runs with the helper's process id once it started (tests close the dialog with it).
        std::function<void(pid_t)> onStarted;
    };

    // The order for this desktop and the PATH of this process.
    static Options DefaultOptions();

    HelperFileDialogBackend() : HelperFileDialogBackend(DefaultOptions()) {}
    explicit HelperFileDialogBackend(Options options) : options_(std::move(options)) {}

    FileDialogResult Run(const FileDialogRequest& request) override;

    // The helper's command line for the request (the program's name first).
    static std::vector<std::string> BuildArguments(Helper helper, const FileDialogRequest& request);
    // What a finished helper's outcome means.
    static FileDialogResult Interpret(const ChildProcess::Outcome& outcome);
    static const char* ProgramName(Helper helper);

private:
    Options options_;
};

} // namespace engine
