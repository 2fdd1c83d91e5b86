/*
 * Turns the command line into the backend's opening options, with Options calling UsesSavedState
 * so that the rule for restoring a saved mode stays in one place.
 */
#include "app/StartWindow.h"

#include "shell/WindowModeSettings.h"

namespace mireholt {

bool StartWindow::UsesSavedState(const CommandLine& cmd) { return !cmd.headless && cmd.width <= 0; }

engine::BackendOptions StartWindow::Options(const CommandLine& cmd) {
    engine::BackendOptions options;
    if (cmd.width > 0 && cmd.height > 0) {
        options.width = cmd.width;
        options.height = cmd.height;
    } else if (UsesSavedState(cmd)) {
        const WindowModeSettings::StartMode saved = WindowModeSettings::SavedStartMode();
        options.width = saved.width;
        options.height = saved.height;
        options.fullScreen = saved.fullscreen;
        options.maximized = saved.maximized;
    }
    // A headless run without a size reaches here with the BackendOptions defaults untouched.
    return options;
}

} // namespace mireholt
