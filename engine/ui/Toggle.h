#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

class Graphic;
class ToggleGroup;

// On or off, flipped by a click (or Enter). The setter fires onValueChanged inside itself and
// only when the value changes; SetIsOnWithoutNotify is silent. The check mark graphic fades in
// and out through its renderer's alpha. In a group, switching one on switches the others off
// first (their events fire before this one's).
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    enum class ToggleTransition { None = 0, Fade = 1 };
    using ToggleEvent = Event<bool>;

    Toggle() = default;
    Toggle(const Toggle& o);

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleEvent& onValueChanged() { return onValueChanged_; }
    void SetOnValueChanged(ToggleEvent e) { onValueChanged_ = std::move(e); }
    Graphic* graphic() const { return graphic_.get(); }
    void SetGraphic(Graphic* g);
    ToggleTransition toggleTransition() const { return toggleTransition_; }
    void SetToggleTransition(ToggleTransition t) { toggleTransition_ = t; }
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* g) { SetToggleGroup(g, true); }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

    void Start() override { PlayEffect(true); }
    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "Toggle"; }

private:
    friend class ToggleGroup;
    void Set(bool value, bool sendCallback);
    void SetToggleGroup(ToggleGroup* g, bool setMemberValue);
    void PlayEffect(bool instant);
    void InternalToggle();

    bool isOn_ = false;
    ToggleEvent onValueChanged_;
    Ref<Graphic> graphic_;
    ToggleTransition toggleTransition_ = ToggleTransition::Fade;
    Ref<ToggleGroup> group_;
};

} // namespace engine
