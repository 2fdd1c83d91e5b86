#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/MonoBehaviour.h"

namespace mireholt {

// The store platform's client API for the program's lifetime, and its rich presence (a status
// and a details text). The whole integration is switched by AppSettings::SteamBuild, off in this
// build: then no object is created, a SteamSession placed in a scene destroys itself and every
// call is a no-op or false. Main thread only.
class SteamSession : public engine::MonoBehaviour {
public:
    static constexpr std::string_view SteamSessionObjectName = "SteamSession";
    static constexpr std::string_view SteamStatusKey = "status";
    static constexpr std::string_view SteamDetailsKey = "details";
    static constexpr std::string_view SteamDisplayKey = "steam_display";
    static constexpr std::string_view SteamDisplayStatusOnly = "#StatusOnly";
    static constexpr std::string_view SteamDisplayStatusAndDetails = "#StatusWithDetails";

    // The start-up hook: the persistent object, when the integration is on and none exists.
    static void EnsureInstance();

    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // The build constant (or the test switch).
    static bool IsEnabled();
    // On, and the API is up: what the save code asks before a cloud write batch.
    static bool IsInitialized();
    // Publishes the pair unless it is the last one published. A blank status is ignored; the
    // status is sent as given, the details trimmed (blank details show the status alone).
    static void SetRichPresence(std::string_view status, std::optional<std::string_view> details);
    // Empties the three keys while the API is up; forgets the last pair in any case.
    static void ClearRichPresence();
    // Starts the API once per run; a failure is logged once and leaves the integration off.
    static void Initialize();
    static void Shutdown();

    static engine::Ref<SteamSession> Instance();

    // Tests only: runs the integration as if the build constant were set, and forgets the state.
    static void SetEnabledForTests(bool enabled);
    static void Reset();
};

} // namespace mireholt
