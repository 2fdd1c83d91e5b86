/*
 * Publishes presence text through static calls that share one State. EnsureInstance creates the
 * object, Awake runs Initialize to build the client, and SetPresence does nothing until that has
 * set ready. Application quit, or the end of the held instance, leads to Shutdown, which winds the
 * state back so that Initialize can run again. Standard exceptions thrown by the client during
 * set-up, publishing and clearing are logged here and do not reach the caller.
 */
#include "shell/DiscordPresence.h"
#include "engine/core/StaticReset.h"

#include <chrono>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PresenceActivity.h"
#include "shell/AppSettings.h"
#include "shell/SingleInstance.h"

namespace mireholt {
namespace {

// The presence service's kind values.
constexpr int kActivityTypePlaying = 0;
constexpr int kStatusDisplayDetails = 2;
constexpr int kPlatformDesktop = 1;

struct State {
    engine::Ref<DiscordPresence> instance;
    // Set-up was attempted, whether or not it worked; ready is the sign of success.
    bool initialized = false;
    bool ready = false;
    int64_t sessionStart = 0;
    bool warnedNotConfigured = false;
    // An empty optional means no pair is remembered; a pair sent without a state keeps an empty
    // string in lastState.
    std::optional<std::string> lastDetails;
    std::optional<std::string> lastState;
    std::unique_ptr<engine::PresenceClient> client;
};

State& S() {
    static State state;
    return state;
}

// Returns a view into the caller's text, not a copy: for " ab " first is 1 and the last non-blank
// is 2, so the length is 2 - 1 + 1 = 2.
std::string_view Trim(std::string_view s) {
    const char* blanks = " \t\r\n\v\f";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

void Warn(std::string_view prefix, const std::exception& e) {
    engine::Debug::LogWarning(std::string(prefix) + e.what());
}

} // namespace

engine::Ref<DiscordPresence> DiscordPresence::Instance() { return S().instance; }
bool DiscordPresence::Initialized() { return S().initialized; }
bool DiscordPresence::IsReady() { return IsConfigured() && S().ready; }
const std::optional<std::string>& DiscordPresence::LastDetails() { return S().lastDetails; }
const std::optional<std::string>& DiscordPresence::LastState() { return S().lastState; }

void DiscordPresence::Reset() { S() = State(); }

bool DiscordPresence::IsConfigured() {
    if (AppSettings::DiscordApplicationId() != 0) return true;
    if (!S().warnedNotConfigured) {
        S().warnedNotConfigured = true;
        engine::Debug::LogWarning(NotConfiguredWarning);
    }
    return false;
}

void DiscordPresence::EnsureInstance() {
    if (!IsConfigured() || S().instance) return;
    engine::GameObject* go = engine::GameObject::New(std::string(DiscordPresenceObjectName));
    S().instance = go->AddComponent<DiscordPresence>();
    engine::Object::DontDestroyOnLoad(go);
}

void DiscordPresence::Awake() {
    if (SingleInstance::KeepFirst(S().instance, this, IsConfigured())) Initialize();
}

void DiscordPresence::OnApplicationQuit() { Shutdown(); }

void DiscordPresence::OnDestroy() {
    // A duplicate that goes away must not shut down the client the held instance still uses.
    if (S().instance.get() != this) return;
    Shutdown();
    S().instance = nullptr;
}

int64_t DiscordPresence::SessionStartSeconds() {
    // 0 stands for not taken yet, which is why Shutdown writes 0 back.
    if (S().sessionStart == 0)
        S().sessionStart = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
    return S().sessionStart;
}

// Set-up is tried once: a failure leaves presence off for the run (Initialized stays set).
void DiscordPresence::Initialize() {
    if (!IsConfigured() || S().initialized) return;
    S().initialized = true;
    S().sessionStart = SessionStartSeconds();
    const auto applicationId = static_cast<uint64_t>(AppSettings::DiscordApplicationId());
    try {
        S().client = engine::PresenceClient::Create();
        S().client->SetApplicationId(applicationId);
        // The zero test comes first, so with the constant at 0 the client is not asked; a refusal
        // is only logged and ready is still set.
        if (SteamApplicationId != 0 && !S().client->RegisterLaunchSteamApplication(applicationId, SteamApplicationId))
            engine::Debug::LogWarning("DiscordPresence: the client did not take the store launcher; presence goes on");
        S().ready = true;
    } catch (const std::exception& e) {
        Warn(SetupWarningPrefix, e);
        S().ready = false;
        // The throw may have come after Create, so a partly configured client is dropped here.
        S().client.reset();
    }
}

void DiscordPresence::SetPresence(std::string_view details, std::optional<std::string_view> state) {
    if (!IsConfigured() || Trim(details).empty() || !S().ready || !S().client) return;
    const std::string d(Trim(details));
    const std::string s(state ? Trim(*state) : std::string_view());
    // An unset lastDetails is unequal to any string, so the first call passes; after (" Map ",
    // none), a call with ("Map", "  ") trims to the same pair and stops here.
    if (S().lastDetails == d && S().lastState == s) return;
    try {
        engine::PresenceActivityTimestamps timestamps;
        // Updates within a session carry the same start, so changing the text does not restart the
        // elapsed time.
        timestamps.SetStart(SessionStartSeconds());
        engine::PresenceActivity activity;
        activity.SetApplicationId(static_cast<uint64_t>(AppSettings::DiscordApplicationId()));
        activity.SetType(kActivityTypePlaying);
        activity.SetDetails(d);
        if (!s.empty()) activity.SetState(s);
        activity.SetStatusDisplayType(kStatusDisplayDetails);
        activity.SetSupportedPlatforms(kPlatformDesktop);
        activity.SetTimestamps(timestamps);
        S().client->UpdateRichPresence(activity, &DiscordPresence::OnPresenceUpdated);
        S().lastDetails = d;
        S().lastState = s;
    } catch (const std::exception& e) {
        // The last pair stays as it was, so the same call later tries again.
        Warn(PresenceWarningPrefix, e);
    }
}

void DiscordPresence::OnPresenceUpdated(const engine::PresenceClientResult& result) {
    if (result.Type() == 0) return;
    engine::Debug::LogWarning("DiscordPresence: the presence update failed (result type " +
                              std::to_string(result.Type()) + "); error " + std::to_string(result.ErrorCode()) +
                              ": " + result.Error());
}

void DiscordPresence::ClearPresence() {
    if (S().ready && S().client) {
        try {
            S().client->ClearRichPresence();
        } catch (const std::exception& e) {
            Warn(ClearWarningPrefix, e);
        }
    }
    // Forgotten even if the clear threw, so the next SetPresence is not taken for a repeat.
    S().lastDetails.reset();
    S().lastState.reset();
}

void DiscordPresence::Shutdown() {
    if (AppSettings::DiscordApplicationId() != 0) {
        if (S().client) {
            // Must come before the client is released and ready is dropped, since ClearPresence
            // needs both to reach the service.
            ClearPresence();
            S().client.reset();
        }
    } else {
        S().lastDetails.reset();
        S().lastState.reset();
    }
    S().ready = false;
    S().sessionStart = 0;
    S().initialized = false;
}

} // namespace mireholt

// The constant exists for the side effect of its initializer, which registers Reset during static
// initialization.
[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register(&mireholt::DiscordPresence::Reset);
