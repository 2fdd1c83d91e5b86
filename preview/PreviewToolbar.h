#pragma once
#include "engine/core/MonoBehaviour.h"

namespace engine {
class Button;
class Slider;
}

namespace mireholt {

// The preview's tool buttons. This build has one: back to the main menu, behind the scene's
// loading overlay. Main thread only.
class PreviewToolbar : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Button> backButton;
    engine::Ref<engine::Slider> loadingProgress;
    engine::Ref<engine::GameObject> loadingRoot;

    void Start() override;
    // Forgets the start option and loads the main menu.
    void OnBack();
};

} // namespace mireholt
