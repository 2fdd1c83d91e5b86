#pragma once
#include <memory>

#include "engine/core/Event.h"
#include "engine/platform/ConfigResponse.h"
#include "engine/platform/RuntimeConfig.h"
#include "engine/platform/ServiceTask.h"

namespace engine {

// Remote configuration. A successful fetch replaces `appConfig()` and raises FetchCompleted
// (before the fetch's task finishes); a failed one faults the task and raises nothing. Needs
// GameServices initialised first.
class RemoteConfigService {
public:
    static RemoteConfigService& Instance();

    Event<const ConfigResponse&> FetchCompleted;
    const RuntimeConfig& appConfig() const { return appConfig_; }

    // The attributes are the caller's own (empty) records; nothing of them is sent.
    template <class TUserAttributes, class TAppAttributes>
    std::shared_ptr<ServiceTask> FetchConfigsAsync(const TUserAttributes&, const TAppAttributes&) {
        return FetchConfigs();
    }
    std::shared_ptr<ServiceTask> FetchConfigs();

    // Tests (through GameServices::Reset).
    void Reset();

private:
    RuntimeConfig appConfig_;
};

} // namespace engine
