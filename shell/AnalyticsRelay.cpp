/*
 * Holds usage events back until the game services are up, then passes them to a service and method
 * looked up by name. TrackEvent sends directly once initialised; before that it queues the event
 * and starts initialisation, whose end grants consent and empties the queue. All calls share one
 * State without a lock, so they belong on one thread.
 */
#include "shell/AnalyticsRelay.h"
#include "engine/core/StaticReset.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/platform/EndUserConsent.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/ServiceDirectory.h"

namespace mireholt {
namespace {

struct State {
    std::deque<std::string> pending;
    bool initialized = false;
    bool initializing = false;
    bool warnedUnavailable = false;
    int generation = 0;  // a Reset drops the continuation of an initialisation under way
};

State& S() {
    static State state;
    return state;
}

// A getter that throws counts as present: sending reports its error for each event.
bool ServicePresent() {
    try {
        return engine::ServiceDirectory::GetInstance(AnalyticsRelay::UsageServiceTypeName,
                                                     AnalyticsRelay::UsageServiceInstanceMember) != nullptr;
    } catch (const std::exception&) {
        return true;
    }
}

bool IsBlank(std::string_view s) { return s.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos; }

} // namespace

bool AnalyticsRelay::Initialized() { return S().initialized; }
bool AnalyticsRelay::Initializing() { return S().initializing; }
size_t AnalyticsRelay::PendingCount() { return S().pending.size(); }

void AnalyticsRelay::Reset() {
    // The number has to survive the wipe: if it went back to 0 as well, a continuation started at
    // 0 would still match.
    int generation = S().generation + 1;
    S() = State();
    S().generation = generation;
}

void AnalyticsRelay::TrackEvent(std::string_view name) {
    if (IsBlank(name)) return;
    if (S().initialized) {
        SendNow(std::string(name));
        return;
    }
    // Without a service to receive them, queued events would only pile up.
    if (!ServicePresent()) {
        LogUnavailableOnce();
        return;
    }
    S().pending.emplace_back(name);
    // An attempt under way will pick up the new event. After a failed one the flag is clear again,
    // so the next event retries.
    if (!S().initializing) StartInitialization();
}

void AnalyticsRelay::Initialize() {
    if (S().initialized || S().initializing) return;
    StartInitialization();
}

// Initialisation: start the game services; in the main-thread continuation grant analytics
// consent, mark the relay initialised and send the queue in order. A failure keeps the queue
// for the next attempt.
void AnalyticsRelay::StartInitialization() {
    // Set before the call: a continuation that ran at once would clear it, and setting it
    // afterwards would block further attempts.
    S().initializing = true;
    const int generation = S().generation;
    try {
        engine::GameServices::InitializeAsync()->ContinueWith([generation](const engine::ServiceTask& task) {
            if (generation != S().generation) return;
            FinishInitialization(task.isFaulted() ? (task.error().empty() ? "failed" : task.error()) : "");
        });
    } catch (const std::exception& e) {
        FinishInitialization(e.what());
    }
}

void AnalyticsRelay::FinishInitialization(const std::string& error) {
    try {
        // Sends a reported failure down the same path as an exception from the consent call: one
        // warning, with the relay left uninitialised.
        if (!error.empty()) throw std::runtime_error(error);
        GrantConsent();
        S().initialized = true;
        FlushQueue();
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string(InitializationWarningPrefix) + e.what());
    }
    S().initializing = false;
}

void AnalyticsRelay::GrantConsent() {
    engine::ConsentState consent;  // advertising stays undetermined
    consent.AnalyticsIntent = engine::ConsentStatus::Granted;
    engine::EndUserConsent::SetConsentState(consent);
}

void AnalyticsRelay::FlushQueue() {
    while (!S().pending.empty()) {
        // Removed before it is sent, so a queued event gets a single attempt; SendNow logs a
        // failure and does not put it back.
        std::string name = std::move(S().pending.front());
        S().pending.pop_front();
        SendNow(name);
    }
}

std::shared_ptr<engine::NamedService> AnalyticsRelay::GetService() {
    return engine::ServiceDirectory::GetInstance(UsageServiceTypeName, UsageServiceInstanceMember);
}

void AnalyticsRelay::SendNow(const std::string& name) {
    try {
        std::shared_ptr<engine::NamedService> service = GetService();
        engine::NamedService::TextMethod record = service ? service->FindTextMethod(UsageServiceRecordMethod) : nullptr;
        // A missing service and a missing method end alike: the event is dropped, with one warning
        // for all such events.
        if (!record) {
            LogUnavailableOnce();
            return;
        }
        record(name);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string(SendWarningPrefix) + name + std::string(SendWarningMiddle) + e.what());
    }
}

void AnalyticsRelay::LogUnavailableOnce() {
    if (S().warnedUnavailable) return;
    // Part of State, so after a Reset the warning can appear once more.
    S().warnedUnavailable = true;
    engine::Debug::LogWarning(UnavailableWarning);
}

} // namespace mireholt

// Registers Reset during static initialisation. State is created on first use, so it does not
// matter which file is initialised first.
[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register(&mireholt::AnalyticsRelay::Reset);
