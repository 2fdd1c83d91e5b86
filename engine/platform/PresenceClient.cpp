/*
 * Keeps one factory slot for the whole process and builds presence clients through it; the hook
 * registered at the end empties the slot again on a static reset.
 */
#include "engine/platform/PresenceClient.h"
#include "engine/core/StaticReset.h"

#include "engine/platform/PlatformUnavailableError.h"

namespace engine {
namespace {
PresenceClient::Factory& InstalledFactory() {
    static PresenceClient::Factory factory;
    return factory;
}
} // namespace

std::unique_ptr<PresenceClient> PresenceClient::Create() {
    // Tested first, as calling an empty std::function would throw std::bad_function_call instead.
    if (const Factory& f = InstalledFactory()) return f();
    throw PlatformUnavailableError("the rich-presence service is not available on this system");
}

void PresenceClient::SetFactory(Factory factory) { InstalledFactory() = std::move(factory); }

} // namespace engine

[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register([] { engine::PresenceClient::SetFactory({}); });
