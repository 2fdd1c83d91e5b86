/*
 * Opens links in the browser and reports failures on screen. The static Open has no instance at
 * hand, so it reaches the notice through one shared reference, which Awake sets and OnDestroy
 * clears.
 */
#include "shell/LinkNotice.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/TMP_Text.h"
#include "shell/AppSettings.h"

namespace mireholt {
namespace {
engine::Ref<LinkNotice>& Live() {
    static engine::Ref<LinkNotice> live;
    return live;
}

void ShowFailure(const std::string& address) {
    if (LinkNotice* notice = Live().get()) notice->Show(address);
}
} // namespace

bool LinkNotice::Open(std::string_view address) {
    const std::string url(address);
    // The callback owns a copy of the address, because it can run after Open has returned and the
    // caller's text is gone. A true result can thus still be followed by a failure notice.
    if (engine::Application::OpenURL(url, [url] { ShowFailure(url); })) return true;
    ShowFailure(url);
    return false;
}

std::string LinkNotice::FailureText(std::string_view address) {
    if (AppSettings::PrivacyMode()) return std::string(PrivateFailed);
    std::string text(FailedFormat);
    // FailedFormat must contain {0}: without it find returns npos and replace throws.
    text.replace(text.find("{0}"), 3, address);
    return text;
}

void LinkNotice::Awake() {
    Live() = engine::Ref<LinkNotice>(this);
    if (!Text) Text = GetComponentInChildren<engine::TMP_Text>(true);
    if (Box) Box->SetActive(false);
}

void LinkNotice::OnDestroy() {
    // Destroying an older notice must not drop a newer one that has taken its place.
    if (Live().get() == this) Live() = engine::Ref<LinkNotice>();
}

void LinkNotice::Show(std::string_view address) {
    if (!Text || !Box) return;
    Text->SetText(FailureText(address));
    Box->SetActive(true);
    // Restarts the timer: a second failure 4 seconds after the first stays until second 10 instead
    // of vanishing at 6.
    CancelInvoke("HideNotice");
    Invoke("HideNotice", [this] { HideNotice(); }, ShowSeconds);
}

void LinkNotice::HideNotice() {
    if (Box) Box->SetActive(false);
}

} // namespace mireholt
