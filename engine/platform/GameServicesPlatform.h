#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/ConfigResponse.h"

namespace engine {

// What stands behind GameServices, AuthenticationService and RemoteConfigService. Each call
// reports through `done` (an empty error means success), now or later; the services deliver the
// outcome on the main thread in a later frame either way.
// The default is what this system has: initialisation succeeds, anonymous sign-in fails for
// want of a connection, a fetch gives the defaults (origin Default, no values), and the
// connectivity probe answers false. Tests install a FakeGameServices.
class GameServicesPlatform {
public:
    using Done = std::function<void(const std::string& error)>;
    using FetchDone = std::function<void(const ConfigResponse& response, const std::string& error)>;

    virtual ~GameServicesPlatform() = default;
    virtual void Initialize(Done done) = 0;
    virtual void SignInAnonymously(Done done) = 0;
    virtual void FetchConfigs(FetchDone done) = 0;
    virtual bool CheckForInternetConnection() = 0;

    static GameServicesPlatform& Get();
    // Null brings back the default.
    static void Set(std::shared_ptr<GameServicesPlatform> platform);
};

} // namespace engine
