/*
 * Runs the store API from a single persistent object and publishes rich presence through it. Awake
 * keeps the first instance and calls Initialize, Update pumps the store's callbacks while the API
 * is up, and quitting or destroying that instance leads to Shutdown. The static methods share one
 * state record, in which a start-up attempt and its success are separate flags. The last published
 * pair is remembered there too, so repeated calls send nothing.
 */
#include "shell/SteamSession.h"
#include "engine/core/StaticReset.h"

#include "engine/core/Debug.h"
#include "engine/platform/StoreService.h"
#include "shell/AppSettings.h"
#include "shell/SingleInstance.h"

namespace mireholt {
namespace {

struct State {
    engine::Ref<SteamSession> instance;
    bool initialized = false;  // start-up was attempted
    bool ready = false;        // the API is up
    std::optional<std::string> lastStatus;
    std::optional<std::string> lastDetails;
};

State& S() {
    static State state;
    return state;
}

bool& EnabledForTests() {
    static bool enabled = false;
    return enabled;
}

std::string_view Trim(std::string_view s) {
    const char* blanks = " \t\r\n\v\f";
    size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

void Set(std::string_view key, std::string_view value) {
    engine::StoreService::Get().SetRichPresence(std::string(key), std::string(value));
}

} // namespace

bool SteamSession::IsEnabled() { return AppSettings::SteamBuild || EnabledForTests(); }

bool SteamSession::IsInitialized() { return IsEnabled() && S().ready; }

engine::Ref<SteamSession> SteamSession::Instance() { return S().instance; }

void SteamSession::SetEnabledForTests(bool enabled) { EnabledForTests() = enabled; }

// The test switch lives outside the state and keeps its value; the store service is not called.
void SteamSession::Reset() { S() = State(); }

void SteamSession::EnsureInstance() {
    if (!IsEnabled() || S().instance) return;
    engine::GameObject* go = engine::GameObject::New(std::string(SteamSessionObjectName));
    engine::Object::DontDestroyOnLoad(go);
    S().instance = go->AddComponent<SteamSession>();
}

void SteamSession::Awake() {
    // KeepFirst accepts an empty instance as well as one that already refers to this object.
    if (SingleInstance::KeepFirst(S().instance, this, IsEnabled())) Initialize();
}

void SteamSession::Update() {
    if (S().ready) engine::StoreService::Get().RunCallbacks();
}

void SteamSession::OnApplicationQuit() { Shutdown(); }

void SteamSession::OnDestroy() {
    // A duplicate being destroyed must not shut down the API the kept instance is using.
    if (S().instance.get() != this) return;
    Shutdown();
    S().instance = nullptr;
}

void SteamSession::Initialize() {
    if (!IsEnabled() || S().initialized) return;
    // Set before the attempt, so a failed start is not repeated until Shutdown or Reset clears the
    // flag.
    S().initialized = true;
    std::string error;
    int result = engine::StoreService::Get().Init(error);
    if (result != 0) {
        engine::Debug::LogError("SteamSession: the store API did not start (result " + std::to_string(result) +
                                "): " + error + "; it stays off for this run");
        return;
    }
    S().ready = true;
    // Needs ready to be set already, since the keys are sent only then.
    ClearRichPresence();
    engine::Debug::Log("SteamSession: the store API is running");
}

void SteamSession::SetRichPresence(std::string_view status, std::optional<std::string_view> details) {
    if (!IsEnabled() || !S().ready || Trim(status).empty()) return;
    std::string d(details ? Trim(*details) : std::string_view());
    // After a clear both remembered values are unset and equal no text, so the next pair is sent
    // even if it is the same as before.
    if (S().lastStatus == status && S().lastDetails == d) return;
    Set(SteamStatusKey, status);
    Set(SteamDetailsKey, d);
    // Details of "Level 2" select "#StatusWithDetails"; absent or blank ones select "#StatusOnly".
    Set(SteamDisplayKey, d.empty() ? SteamDisplayStatusOnly : SteamDisplayStatusAndDetails);
    S().lastStatus = std::string(status);
    S().lastDetails = d;
}

void SteamSession::ClearRichPresence() {
    if (S().ready) {
        Set(SteamStatusKey, "");
        Set(SteamDetailsKey, "");
        Set(SteamDisplayKey, "");
    }
    S().lastStatus.reset();
    S().lastDetails.reset();
}

void SteamSession::Shutdown() {
    if (IsEnabled() && S().ready) {
        // The keys are emptied while ready still holds, otherwise nothing would be sent. With
        // ready then false, a second call, as when destruction follows quitting, does not shut the
        // store down again.
        ClearRichPresence();
        S().ready = false;
        engine::StoreService::Get().Shutdown();
    } else {
        ClearRichPresence();
        S().ready = false;
    }
    S().initialized = false;
}

} // namespace mireholt

[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register(&mireholt::SteamSession::Reset);
