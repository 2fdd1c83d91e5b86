#pragma once
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/NamedService.h"

namespace mireholt {

// Usage events by name, from any screen. Events wait in a queue until the game services are
// initialised and analytics consent is set, then go to the usage-event service, which is looked
// up by name for every event. When that service is not part of the program, events are dropped
// at once with one warning for the whole run. Main thread only.
class AnalyticsRelay {
public:
    // How the usage-event service is found (a type, its static instance member, its record
    // method taking one text).
    static constexpr std::string_view UsageServiceTypeName = "Services.Analytics.UsageEventService";
    static constexpr std::string_view UsageServiceInstanceMember = "Instance";
    static constexpr std::string_view UsageServiceRecordMethod = "RecordEvent";

    static constexpr std::string_view UnavailableWarning =
        "AnalyticsRelay: there is no usage-event service; usage events are dropped for this run";
    static constexpr std::string_view InitializationWarningPrefix = "AnalyticsRelay: the game services did not start: ";
    static constexpr std::string_view SendWarningPrefix = "AnalyticsRelay: the usage event '";
    static constexpr std::string_view SendWarningMiddle = "' was not sent: ";

    // A blank name is ignored. Sent at once once initialised; otherwise queued, and the
    // initialisation is started unless it runs or has finished.
    static void TrackEvent(std::string_view name);
    // Starts the initialisation unless it runs or has finished.
    static void Initialize();

    static bool Initialized();
    static bool Initializing();
    static size_t PendingCount();
    // Tests only: back to the start of a run.
    static void Reset();

private:
    static void StartInitialization();
    static void FinishInitialization(const std::string& error);
    static void GrantConsent();
    static void FlushQueue();
    static void SendNow(const std::string& name);
    static std::shared_ptr<engine::NamedService> GetService();
    static void LogUnavailableOnce();
};

} // namespace mireholt
