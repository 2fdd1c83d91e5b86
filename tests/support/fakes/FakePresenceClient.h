#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/PresenceClient.h"

namespace engine {

// A presence client for tests. Every client made by the installed factory writes into one shared
// log; update callbacks receive the log's scripted result on the main thread in a later frame.
class FakePresenceClient : public PresenceClient {
public:
    struct Log {
        // Calls in order: "SetApplicationId", "RegisterLaunchSteamApplication", "UpdateRichPresence",
        // "ClearRichPresence", "Dispose".
        std::vector<std::string> calls;
        std::vector<PresenceActivity> activities;
        uint64_t applicationId = 0;
        uint64_t launchApplicationId = 0;
        uint32_t launchSteamApplicationId = 0;
        int clientsCreated = 0;
        int clientsAlive = 0;
        // Scripted behaviour.
        PresenceClientResult updateResult;
        bool failCreate = false;    // Create throws PlatformUnavailableError
        bool throwOnUpdate = false; // UpdateRichPresence throws std::runtime_error
        bool throwOnClear = false;
    };

    explicit FakePresenceClient(std::shared_ptr<Log> log);
    ~FakePresenceClient() override;

    void SetApplicationId(uint64_t applicationId) override;
    bool RegisterLaunchSteamApplication(uint64_t applicationId, uint32_t steamApplicationId) override;
    void UpdateRichPresence(const PresenceActivity& activity, UpdateCallback callback) override;
    void ClearRichPresence() override;

    // Makes PresenceClient::Create hand out fakes writing into the returned log.
    static std::shared_ptr<Log> Install();

private:
    std::shared_ptr<Log> log_;
};

} // namespace engine
