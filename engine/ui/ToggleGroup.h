#pragma once
#include <vector>

#include "engine/ui/UIBehaviour.h"

namespace engine {

class Toggle;

// Keeps at most one of its toggles on. Without allowSwitchOff one is always on: the first when
// none is, and switching the on toggle off is refused.
class ToggleGroup : public UIBehaviour {
public:
    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup& o) : UIBehaviour(o), allowSwitchOff_(o.allowSwitchOff_) {}

    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }

    // Turns every other toggle off (notifying them when sendCallback).
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // One on when switching off is not allowed, and never more than one.
    void EnsureValidState();

    void Start() override { EnsureValidState(); }
    void OnEnable() override { EnsureValidState(); }
    std::string TypeName() const override { return "ToggleGroup"; }

private:
    std::vector<Toggle*> Live() const;
    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

} // namespace engine
