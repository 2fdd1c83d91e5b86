#pragma once
#include <optional>
#include <string>

namespace mireholt {

// The two texts the menu hands to the next scene. Plain static values, so they survive scene
// changes; only the clear operations empty them. Main thread only.
class SceneHandoff {
public:
    // The save slot the editor opens when it starts; none when nothing is pending.
    static std::optional<std::string> PendingSave;
    // Why the editor could not open the pending save, for the menu to show; none when it could.
    static std::optional<std::string> PendingLoadError;
    // The preview scene's start option (shown as its presence state).
    static std::optional<std::string> PendingStartOption;

    // Neither none nor empty.
    static bool HasPendingSave() { return PendingSave.has_value() && !PendingSave->empty(); }
    static void SetPendingSave(std::optional<std::string> name) { PendingSave = std::move(name); }
    static void ClearPendingSave() { PendingSave.reset(); }

    static bool HasPendingLoadError() { return PendingLoadError.has_value() && !PendingLoadError->empty(); }
    static void SetPendingLoadError(std::optional<std::string> message) { PendingLoadError = std::move(message); }
    static void ClearPendingLoadError() { PendingLoadError.reset(); }

    static bool HasPendingStartOption() { return PendingStartOption.has_value() && !PendingStartOption->empty(); }
    static void SetPendingStartOption(std::optional<std::string> option) { PendingStartOption = std::move(option); }
    static void ClearPendingStartOption() { PendingStartOption.reset(); }

    // Empties all three.
    static void Clear();
};

} // namespace mireholt
