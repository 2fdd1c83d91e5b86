#pragma once
#include <string_view>

#include "engine/core/MonoBehaviour.h"

namespace engine {
class Button;
}

namespace mireholt {

// The panel the preview opens with: two buttons choose the first or the second figure layout,
// then the panel hides itself and the preview shows. Main thread only.
class PreviewIntroPanel : public engine::MonoBehaviour {
public:
    // Looked up when extraObject is left empty.
    static constexpr std::string_view ExtraObjectName = "PreviewExtras";

    // Carries the ItemSlotComposer; shown after a choice.
    engine::Ref<engine::GameObject> previewRoot;
    engine::Ref<engine::Button> layoutOneButton;
    engine::Ref<engine::Button> layoutTwoButton;
    engine::Ref<engine::GameObject> extraObject;

    void Start() override;
    void OnLayoutOne();
    void OnLayoutTwo();
    void ShowExtraObject();
    // The first scene object of that name, inactive ones included.
    static engine::GameObject* FindSceneObject(std::string_view name);
};

} // namespace mireholt
