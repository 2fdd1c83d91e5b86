/*
 * Holds an on/off value and keeps its graphic, its group and its listeners in step with it.
 * Clicks, submits and both setters end in Set, which settles the group first, then starts the
 * fade, then fires the event. Membership in the group's list follows enabling and disabling, while
 * the reference to the group outlasts both.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

// The copy points at the same group but is not in its list until SetToggleGroup registers it.
Toggle::Toggle(const Toggle& o)
    : Selectable(o),
      IPointerClickHandler(o),
      ISubmitHandler(o),
      isOn_(o.isOn_),
      onValueChanged_(o.onValueChanged_),
      graphic_(o.graphic_),
      toggleTransition_(o.toggleTransition_),
      group_(o.group_) {}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    PlayEffect(true);
}

void Toggle::Set(bool value, bool sendCallback) {
    if (isOn_ == value) return;
    // Stored before the group is consulted, because AnyTogglesOn must already see the new value.
    isOn_ = value;
    ToggleGroup* g = group_.get();
    if (g && g->isActiveAndEnabled() && IsActive()) {
        // Turning on clears the others; turning off the last one on is reverted unless the group
        // allows it.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
            bool refused = !isOn_;
            isOn_ = true;
            g->NotifyToggleOn(this, sendCallback);
            // Switching the group's only toggle off was refused: nothing changed, nothing to tell.
            if (refused) {
                PlayEffect(toggleTransition_ == ToggleTransition::None);
                return;
            }
        }
    }
    PlayEffect(toggleTransition_ == ToggleTransition::None);
    if (sendCallback) onValueChanged_.Invoke(isOn_);
}

void Toggle::PlayEffect(bool instant) {
    if (Graphic* g = graphic_.get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::InternalToggle() {
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) { InternalToggle(); }

void Toggle::SetToggleGroup(ToggleGroup* g, bool setMemberValue) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
    // Disabling passes null with setMemberValue false, so group_ survives for OnEnable to register
    // with again.
    if (setMemberValue) group_ = g;
    if (g && IsActive()) g->RegisterToggle(this);
    if (g && isOn_ && IsActive()) g->NotifyToggleOn(this);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    SetToggleGroup(group_.get(), false);
    PlayEffect(true);
}

void Toggle::OnDisable() {
    SetToggleGroup(nullptr, false);
    Selectable::OnDisable();
}

} // namespace engine
