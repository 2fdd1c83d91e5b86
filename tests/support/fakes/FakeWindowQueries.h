#pragma once
#include <utility>
#include <vector>

#include "engine/platform/WindowQueries.h"

namespace engine {

// A window for tests: active and maximised as the test sets; ShowWindow with SW_MAXIMIZE
// maximises it and every command is recorded.
class FakeWindowQueries : public WindowQueries {
public:
    static constexpr Handle kWindow = 0x51;

    bool active = true;
    bool maximized = false;
    std::vector<std::pair<Handle, int>> shown;

    Handle GetActiveWindow() override { return active ? kWindow : kNoWindow; }
    bool IsZoomed(Handle window) override { return window == kWindow && maximized; }
    bool ShowWindow(Handle window, int command) override {
        shown.emplace_back(window, command);
        if (window != kWindow) return false;
        if (command == SW_MAXIMIZE) maximized = true;
        return true;
    }
};

} // namespace engine
