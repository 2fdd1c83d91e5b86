#pragma once
#include "app/CommandLine.h"
#include "engine/backend/Backend.h"

namespace mireholt {

// The window the program opens, decided before it exists so that it appears as it will stay.
class StartWindow {
public:
    // The saved window state is restored and tracked in this run: a window without --size.
    static bool UsesSavedState(const CommandLine& cmd);
    // The backend's opening size and mode: --size when given; else, for a window, the saved
    // mode (size, full screen, maximised); else 1280 × 720. Reads the preferences, so the data
    // folder must be configured first.
    static engine::BackendOptions Options(const CommandLine& cmd);
};

} // namespace mireholt
