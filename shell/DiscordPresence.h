#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/platform/PresenceClient.h"

namespace mireholt {

// Rich presence in the chat client: two lines (details and state) and the time the program's
// presence started, published through one static call any screen may make. Lives on a
// persistent object that the start-up hook creates when a presence application id is
// configured (AppSettings::DiscordApplicationId, 0 = off). Without an id, or after a failed
// set-up (no presence service here), every call is a silent no-op; nothing is retried.
// Main thread only; the client's callbacks arrive on the main thread.
class DiscordPresence : public engine::MonoBehaviour {
public:
    static constexpr std::string_view DiscordPresenceObjectName = "DiscordPresence";
    // The store application that launches the program, registered with the client. This build
    // has no store listing (0): no launcher is registered.
    static constexpr uint32_t SteamApplicationId = 0;

    static constexpr std::string_view NotConfiguredWarning =
        "DiscordPresence: no presence application id is configured; presence stays off";
    static constexpr std::string_view SetupWarningPrefix = "DiscordPresence: the presence client did not start: ";
    static constexpr std::string_view PresenceWarningPrefix = "DiscordPresence: the presence could not be published: ";
    static constexpr std::string_view ClearWarningPrefix = "DiscordPresence: the presence could not be cleared: ";

    // The start-up hook: the persistent object, when configured and none exists.
    static void EnsureInstance();

    void Awake() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // An application id is configured; the first "no" logs one warning per run.
    static bool IsConfigured();
    // Configured, and the client is set up.
    static bool IsReady();
    // Publishes the trimmed pair unless it is the one published last. Blank details are
    // ignored; a blank or missing state publishes the details alone.
    static void SetPresence(std::string_view details, std::optional<std::string_view> state);
    // Removes the presence while ready; forgets the last pair in any case.
    static void ClearPresence();
    // Creates and configures the client, once per run (until a shutdown).
    static void Initialize();
    // Clears the presence and releases the client.
    static void Shutdown();
    // Unix seconds at which presence started: taken at the first call after a shutdown.
    static int64_t SessionStartSeconds();
    // The client's answer to an update: a failure is logged.
    static void OnPresenceUpdated(const engine::PresenceClientResult& result);

    static engine::Ref<DiscordPresence> Instance();
    static bool Initialized();
    // The pair published last (none after a clear or shutdown).
    static const std::optional<std::string>& LastDetails();
    static const std::optional<std::string>& LastState();

    // Tests: forgets everything, the not-configured warning included, and releases the client.
    static void Reset();
};

} // namespace mireholt
