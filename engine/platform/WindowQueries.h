#pragma once
#include <cstdint>
#include <memory>

namespace engine {

// The window manager's answers about the program's own window: which window is active, whether
// it is maximised, and showing it maximised. The window backend installs its own; the default
// knows no window, so nothing counts as maximised and showing does nothing.
class WindowQueries {
public:
    using Handle = uintptr_t;
    static constexpr Handle kNoWindow = 0;
    // ShowWindow commands.
    static constexpr int SW_MAXIMIZE = 3;

    virtual ~WindowQueries() = default;
    // The program's window when it is the active one; kNoWindow otherwise.
    virtual Handle GetActiveWindow() = 0;
    // True when the window is maximised.
    virtual bool IsZoomed(Handle window) = 0;
    // False when the window is unknown or the command was not carried out.
    virtual bool ShowWindow(Handle window, int command) = 0;

    static WindowQueries& Get();
    // Null brings back the default.
    static void Set(std::shared_ptr<WindowQueries> queries);
};

} // namespace engine
