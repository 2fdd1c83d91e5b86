/*
 * Defines the storage behind the hand-over texts and registers Clear with the engine's static
 * reset during static initialization, so a reset leaves nothing pending.
 */
#include "shell/SceneHandoff.h"

#include "engine/core/StaticReset.h"

namespace mireholt {

std::optional<std::string> SceneHandoff::PendingSave;
std::optional<std::string> SceneHandoff::PendingLoadError;
std::optional<std::string> SceneHandoff::PendingStartOption;

void SceneHandoff::Clear() {
    PendingSave.reset();
    PendingLoadError.reset();
    PendingStartOption.reset();
}

} // namespace mireholt

[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register(&mireholt::SceneHandoff::Clear);
