/*
 * Records presence calls in a log shared between the test and the clients, and fails on request.
 * Install registers a factory whose clients all write to the log it returns, so the test can still
 * read it after a client is destroyed.
 */
#include "support/fakes/FakePresenceClient.h"

#include <stdexcept>

#include "engine/core/MainThread.h"
#include "engine/platform/PlatformUnavailableError.h"

namespace engine {

FakePresenceClient::FakePresenceClient(std::shared_ptr<Log> log) : log_(std::move(log)) {
    ++log_->clientsCreated;
    ++log_->clientsAlive;
}

FakePresenceClient::~FakePresenceClient() {
    log_->calls.push_back("Dispose");
    --log_->clientsAlive;
}

void FakePresenceClient::SetApplicationId(uint64_t applicationId) {
    log_->calls.push_back("SetApplicationId");
    log_->applicationId = applicationId;
}

bool FakePresenceClient::RegisterLaunchSteamApplication(uint64_t applicationId, uint32_t steamApplicationId) {
    log_->calls.push_back("RegisterLaunchSteamApplication");
    log_->launchApplicationId = applicationId;
    log_->launchSteamApplicationId = steamApplicationId;
    return true;
}

void FakePresenceClient::UpdateRichPresence(const PresenceActivity& activity, UpdateCallback callback) {
    log_->calls.push_back("UpdateRichPresence");
    // The call is logged before the throw and the activity after it, so a failed update appears in
    // calls but not in activities.
    if (log_->throwOnUpdate) throw std::runtime_error("presence update failed");
    log_->activities.push_back(activity);
    // The callback is posted, not run inside the call, and carries the result scripted at this
    // moment.
    if (callback) MainThread::Post([callback, result = log_->updateResult] { callback(result); });
}

void FakePresenceClient::ClearRichPresence() {
    log_->calls.push_back("ClearRichPresence");
    if (log_->throwOnClear) throw std::runtime_error("presence clear failed");
}

std::shared_ptr<FakePresenceClient::Log> FakePresenceClient::Install() {
    auto log = std::make_shared<Log>();
    PresenceClient::SetFactory([log]() -> std::unique_ptr<PresenceClient> {
        // The flag is read at each creation, so a test can set it after Install. A refusal leaves
        // clientsCreated unchanged.
        if (log->failCreate) throw PlatformUnavailableError("the fake presence service refused to start");
        return std::make_unique<FakePresenceClient>(log);
    });
    return log;
}

} // namespace engine
