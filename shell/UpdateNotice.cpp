/*
 * Runs a chain of asynchronous steps that ends in a version comparison. Start waits in a
 * coroutine, then InitializeAsync, SignInThenFetch and SubscribeAndFetch follow one another, from
 * a continuation or directly. The fetched values do not come back through that chain: the listener
 * added by Subscribe passes the response to OnConfigFetched, which fills the panel. subscribed_
 * and listener_ record that listener, so that disabling or destroying the component can remove it.
 */
#include "shell/UpdateNotice.h"

#include <exception>

#include "engine/core/Coroutine.h"
#include "engine/core/Debug.h"
#include "engine/platform/AuthenticationService.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/RemoteConfigService.h"
#include "engine/platform/RemoteConfigUtilities.h"

namespace mireholt {
namespace {

void Warn(std::string_view prefix, std::string_view message) {
    engine::Debug::LogWarning(std::string(prefix) + std::string(message.empty() ? "failed" : message));
}

// Holds the notice through a Ref, tested again after the wait because the component may be
// destroyed meanwhile.
engine::IEnumerator StartAfter(float delay, engine::Ref<UpdateNotice> notice) {
    if (delay > 0.0f) co_yield engine::WaitForSecondsRealtime{delay};
    if (notice) notice->InitializeAsync();
}

bool OnPhone(engine::RuntimePlatform p) {
    return p == engine::RuntimePlatform::Android || p == engine::RuntimePlatform::IPhonePlayer;
}

} // namespace

void UpdateNotice::Start() { StartCoroutine(StartAfter(StartDelay, this)); }

// The check in order: connection probe; services; sign-in when needed (its failure alone does
// not stop the check); subscription; fetch, whose result comes through the fetch-completed
// event. Each continuation first makes sure the notice still lives.
void UpdateNotice::InitializeAsync() {
    if (!engine::RemoteConfigUtilities::CheckForInternetConnection()) return;
    engine::Ref<UpdateNotice> self(this);
    // Failure can arrive in two ways, as an exception from the call itself or as a faulted task
    // later, so both are logged.
    try {
        engine::GameServices::InitializeAsync()->ContinueWith([self](const engine::ServiceTask& task) {
            if (!self) return;
            if (task.isFaulted()) {
                Warn(StartupWarningPrefix, task.error());
                return;
            }
            self->SignInThenFetch();
        });
    } catch (const std::exception& e) {
        Warn(StartupWarningPrefix, e.what());
    }
}

void UpdateNotice::SignInThenFetch() {
    engine::AuthenticationService& auth = engine::AuthenticationService::Instance();
    if (auth.isSignedIn()) {
        SubscribeAndFetch();
        return;
    }
    engine::Ref<UpdateNotice> self(this);
    try {
        auth.SignInAnonymouslyAsync()->ContinueWith([self](const engine::ServiceTask& task) {
            if (!self) return;
            // There is no return after the warning: the fetch is still tried without a sign-in.
            if (task.isFaulted()) Warn(SignInWarningPrefix, task.error());
            self->SubscribeAndFetch();
        });
    } catch (const std::exception& e) {
        Warn(SignInWarningPrefix, e.what());
        SubscribeAndFetch();
    }
}

void UpdateNotice::SubscribeAndFetch() {
    try {
        // Must come before the fetch, or a result could be announced with no listener in place.
        Subscribe();
        engine::RemoteConfigService::Instance()
            .FetchConfigsAsync(UserAttributes{}, AppAttributes{})
            ->ContinueWith([](const engine::ServiceTask& task) {
                if (task.isFaulted()) Warn(StartupWarningPrefix, task.error());
            });
    } catch (const std::exception& e) {
        Warn(StartupWarningPrefix, e.what());
    }
}

void UpdateNotice::Subscribe() {
    // listener_ has room for one id, so a second registration would overwrite the first and leave
    // that listener impossible to remove.
    if (subscribed_) return;
    engine::Ref<UpdateNotice> self(this);
    listener_ = engine::RemoteConfigService::Instance().FetchCompleted.AddListener(
        [self](const engine::ConfigResponse& response) {
            if (self) self->OnConfigFetched(response);
        });
    subscribed_ = true;
}

void UpdateNotice::Unsubscribe() {
    // Makes the second call harmless when OnDisable is followed by OnDestroy.
    if (!subscribed_) return;
    engine::RemoteConfigService::Instance().FetchCompleted.RemoveListener(listener_);
    subscribed_ = false;
}

std::string UpdateNotice::NoticeVersion(engine::ConfigOrigin origin, const engine::RuntimeConfig& config,
                                        engine::RuntimePlatform platform, const std::string& running) {
    if (origin != engine::ConfigOrigin::Remote) return running;
    // With 1.2 running, latest_version at 1.3 and no desktop key, a phone gets 1.3 and shows the
    // notice, while a desktop gets 1.2 back and stays silent.
    std::string v = config.GetString(std::string(LatestVersionKey), running);
    // Off the phones the desktop key decides, even when it is missing.
    if (!OnPhone(platform)) v = config.GetString(std::string(LatestDesktopVersionKey), running);
    return v;
}

std::string UpdateNotice::EscapeRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Each bracket grows from 1 character to 20, so the space reserved above is only a
        // starting size.
        if (c == '<') out += "<noparse><</noparse>";
        else out += c;
    }
    return out;
}

void UpdateNotice::OnConfigFetched(const engine::ConfigResponse& response) {
    const std::string running = engine::Application::version();
    const std::string v = NoticeVersion(response.requestOrigin, engine::RemoteConfigService::Instance().appConfig(),
                                        engine::Application::platform(), running);
    // Any difference counts, so a published version lower than the running one shows the notice
    // too.
    if (v == running || !NoticePanel) return;
    NoticePanel->SetActive(true);
    if (!NoticeText) {
        engine::Debug::LogWarning("UpdateNotice: the notice panel is shown, but there is no notice text to fill", this);
        return;
    }
    NoticeText->SetText(std::string(NoticePrefix) + EscapeRichText(v) + std::string(NoticeSuffix));
}

} // namespace mireholt
