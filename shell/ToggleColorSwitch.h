#pragma once
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"

namespace engine {
class Graphic;
class Toggle;
}

namespace mireholt {

// Tints a graphic with one of two colours by the state of a toggle, every frame.
class ToggleColorSwitch : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Toggle> Toggle;
    engine::Ref<engine::Graphic> Target;
    engine::Color OffColor = engine::Color::white();
    engine::Color OnColor = engine::Color::white();

    void Update() override;
};

} // namespace mireholt
