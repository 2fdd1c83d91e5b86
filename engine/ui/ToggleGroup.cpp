/*
 * Enforces the one-on rule over a list of registered toggles. Changes go through the toggles' own
 * setters, which call back into this group, so the flag and the toggles' values must be right
 * before each call.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::Live() const {
    // A separate list, so listeners that register or unregister toggles do not disturb a caller's
    // loop.
    std::vector<Toggle*> out;
    for (const auto& t : toggles_)
        if (t) out.push_back(t.get());
    return out;
}

void ToggleGroup::RegisterToggle(Toggle* t) {
    for (const auto& r : toggles_)
        if (r.get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // Also sweeps out references whose toggle is gone.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    for (Toggle* t : Live()) {
        // The caller's toggle is already on, so the others are not refused when they switch off.
        if (t == toggle) continue;
        if (sendCallback) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : Live())
        if (t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Live())
        if (t->isOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff_;
    // Raised for the loop; otherwise the last toggle on would refuse to switch off.
    allowSwitchOff_ = true;
    for (Toggle* t : Live()) {
        if (sendCallback) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff_ = old;
}

void ToggleGroup::EnsureValidState() {
    auto live = Live();
    if (!allowSwitchOff_ && !AnyTogglesOn() && !live.empty()) {
        live.front()->SetIsOn(true);
        NotifyToggleOn(live.front());
    }
    auto on = ActiveToggles();
    if (on.size() > 1) {
        // The earliest registered of those on wins.
        Toggle* first = on.front();
        for (Toggle* t : on)
            if (t != first) t->SetIsOn(false);
    }
}

} // namespace engine
