#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/platform/PresenceActivity.h"
#include "engine/platform/PresenceClientResult.h"

namespace engine {

// The rich-presence client. This system has no presence service: Create throws
// PlatformUnavailableError, as the real binding does when its native library is missing, so
// presence stays off. Tests install a factory of fakes. Callbacks arrive on the main thread in a
// later frame. Destroying the client releases it.
class PresenceClient {
public:
    using UpdateCallback = std::function<void(const PresenceClientResult&)>;
    using Factory = std::function<std::unique_ptr<PresenceClient>()>;

    virtual ~PresenceClient() = default;

    virtual void SetApplicationId(uint64_t applicationId) = 0;
    // Names the store application that launches the program. False when the service refused it.
    virtual bool RegisterLaunchSteamApplication(uint64_t applicationId, uint32_t steamApplicationId) = 0;
    virtual void UpdateRichPresence(const PresenceActivity& activity, UpdateCallback callback) = 0;
    virtual void ClearRichPresence() = 0;

    static std::unique_ptr<PresenceClient> Create();
    // An empty factory brings back the default (no service).
    static void SetFactory(Factory factory);
};

} // namespace engine
