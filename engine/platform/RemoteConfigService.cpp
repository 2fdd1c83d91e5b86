/*
 * Starts a configuration fetch on the current platform and hands the reply to
 * ServiceTask::CompleteLater, which stores the values, raises the event and finishes the task in a
 * later main-thread step.
 */
#include "engine/platform/RemoteConfigService.h"

#include "engine/platform/GameServices.h"
#include "engine/platform/GameServicesPlatform.h"

namespace engine {

RemoteConfigService& RemoteConfigService::Instance() {
    static RemoteConfigService instance;
    return instance;
}

std::shared_ptr<ServiceTask> RemoteConfigService::FetchConfigs() {
    auto task = std::make_shared<ServiceTask>();
    if (GameServices::state() != ServicesInitializationState::Initialized) {
        ServiceTask::CompleteLater(task, "the game services are not initialised");
        return task;
    }
    // Captured before the call: a reply that lands after the generation has changed leaves the
    // values alone and raises no event.
    int generation = GameServices::generation();
    GameServicesPlatform::Get().FetchConfigs([this, task, generation](const ConfigResponse& response,
                                                                      const std::string& error) {
        ServiceTask::CompleteLater(task, error, [this, response, generation] {
            if (generation != GameServices::generation()) return;
            // Stored before the event, so listeners reading appConfig() already see the new
            // values.
            appConfig_ = RuntimeConfig(response.configs);
            FetchCompleted.Invoke(response);
        });
    });
    return task;
}

void RemoteConfigService::Reset() {
    FetchCompleted = Event<const ConfigResponse&>();
    appConfig_ = RuntimeConfig();
}

} // namespace engine
