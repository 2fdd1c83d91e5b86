/*
 * Holds the initialisation state that sign-in depends on and moves it from Uninitialized through
 * Initializing to Initialized or back. The platform may answer at once or later, but the state
 * change and the task's completion are both posted to the main thread. A generation counter
 * separates answers to the current run from those to a run that Reset ended.
 */
#include "engine/platform/GameServices.h"
#include "engine/core/StaticReset.h"

#include "engine/platform/AuthenticationService.h"
#include "engine/platform/EndUserConsent.h"
#include "engine/platform/GameServicesPlatform.h"
#include "engine/platform/RemoteConfigService.h"

namespace engine {
namespace {
ServicesInitializationState g_state = ServicesInitializationState::Uninitialized;
int g_generation = 0;
} // namespace

std::shared_ptr<ServiceTask> GameServices::InitializeAsync() {
    auto task = std::make_shared<ServiceTask>();
    if (g_state == ServicesInitializationState::Initialized) {
        ServiceTask::CompleteLater(task, "");
        return task;
    }
    g_state = ServicesInitializationState::Initializing;
    // Compared again when the answer is handled, because Reset may have run in between.
    int generation = g_generation;
    GameServicesPlatform::Get().Initialize([task, generation](const std::string& error) {
        MainThread::Post([task, generation, error] {
            // An answer from before a Reset must not alter the new state; its task is still
            // completed, so whoever waits on it is released.
            if (generation == g_generation)
                g_state = error.empty() ? ServicesInitializationState::Initialized
                                        : ServicesInitializationState::Uninitialized;
            if (error.empty()) task->SetResult();
            else task->SetException(error);
        });
    });
    return task;
}

ServicesInitializationState GameServices::state() { return g_state; }

void GameServices::Reset() {
    // Raised first, so that answers still under way no longer match once the state is cleared.
    ++g_generation;
    g_state = ServicesInitializationState::Uninitialized;
    AuthenticationService::Instance().Reset();
    RemoteConfigService::Instance().Reset();
    EndUserConsent::SetConsentState(ConsentState{});
}

int GameServices::generation() { return g_generation; }

} // namespace engine

[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register(&engine::GameServices::Reset);
