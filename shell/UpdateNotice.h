#pragma once
#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/platform/ConfigResponse.h"
#include "engine/platform/RuntimeConfig.h"
#include "engine/ui/TMP_Text.h"

namespace mireholt {

// The main menu's notice of a published version other than the running one. Shortly after the
// menu starts it brings up the game services, signs in anonymously and fetches the remote
// configuration; a fetch that came from the server and names another version shows the notice
// panel. The services' answers arrive on the main thread in later frames.
class UpdateNotice : public engine::MonoBehaviour {
public:
    // Remote-configuration keys: read on every platform, and (replacing it) on the desktop.
    static constexpr std::string_view LatestVersionKey = "latest_version";
    static constexpr std::string_view LatestDesktopVersionKey = "latest_desktop_version";
    static constexpr std::string_view NoticePrefix = "Version ";
    static constexpr std::string_view NoticeSuffix = " is available.";
    static constexpr std::string_view SignInWarningPrefix = "UpdateNotice: anonymous sign-in failed: ";
    static constexpr std::string_view StartupWarningPrefix = "UpdateNotice: the version check did not run: ";

    // The fetch's user and app attributes: empty.
    struct UserAttributes {};
    struct AppAttributes {};

    // Real seconds to wait before the services start; 0 or less: none.
    float StartDelay = 1.5f;
    // Shown when another version is found (hidden in the scene at first).
    engine::Ref<engine::GameObject> NoticePanel;
    engine::Ref<engine::TMP_Text> NoticeText;

    UpdateNotice() = default;
    // A copy starts unsubscribed.
    UpdateNotice(const UpdateNotice& o)
        : MonoBehaviour(o), StartDelay(o.StartDelay), NoticePanel(o.NoticePanel), NoticeText(o.NoticeText) {}

    // Waits the start delay in real time, then InitializeAsync.
    void Start() override;
    void OnDisable() override { Unsubscribe(); }
    void OnDestroy() override { Unsubscribe(); }

    // Without a connection: nothing. Otherwise starts the services, signs in when not signed in
    // (a failure is logged and the check goes on), subscribes and fetches. Any other failure is
    // logged once and ends the check. Returns at once; the steps run as the answers come.
    void InitializeAsync();
    // Listens to the remote configuration's fetch results, once.
    void Subscribe();
    void Unsubscribe();
    // True while listening.
    bool subscribed() const { return subscribed_; }
    // Shows the notice when the fetch names another version than the running one.
    void OnConfigFetched(const engine::ConfigResponse& response);

    // The version a fetch result names: the keys' values for a result from the server (the
    // desktop key replacing the other off the phones, the running version standing in for a
    // missing key); the running version otherwise. Compared ordinally, untrimmed.
    static std::string NoticeVersion(engine::ConfigOrigin origin, const engine::RuntimeConfig& config,
                                     engine::RuntimePlatform platform, const std::string& runningVersion);
    // The text with every '<' made literal, so that it cannot open markup in a rich-text label.
    static std::string EscapeRichText(std::string_view text);

private:
    void SignInThenFetch();
    void SubscribeAndFetch();

    bool subscribed_ = false;
    engine::ListenerId listener_ = 0;
};

} // namespace mireholt
