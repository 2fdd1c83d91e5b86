/*
 * Asks the game services platform for an anonymous sign-in and keeps the outcome in one flag. A
 * request made before GameServices is initialised faults its task without reaching the platform.
 */
#include "engine/platform/AuthenticationService.h"

#include "engine/platform/GameServices.h"
#include "engine/platform/GameServicesPlatform.h"

namespace engine {

AuthenticationService& AuthenticationService::Instance() {
    static AuthenticationService instance;
    return instance;
}

std::shared_ptr<ServiceTask> AuthenticationService::SignInAnonymouslyAsync() {
    auto task = std::make_shared<ServiceTask>();
    if (GameServices::state() != ServicesInitializationState::Initialized) {
        ServiceTask::CompleteLater(task, "the game services are not initialised");
        return task;
    }
    // Captured before the call, so an answer that arrives after a GameServices::Reset no longer
    // matches and leaves `signedIn_` false.
    int generation = GameServices::generation();
    GameServicesPlatform::Get().SignInAnonymously([this, task, generation](const std::string& error) {
        ServiceTask::CompleteLater(task, error, [this, generation] {
            if (generation == GameServices::generation()) signedIn_ = true;
        });
    });
    return task;
}

} // namespace engine
