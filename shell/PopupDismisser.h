#pragma once
#include "engine/core/MonoBehaviour.h"

namespace engine {
class Button;
}

namespace mireholt {

// Closes a popup while Escape is held, when its close button is clicked, or while the pointer
// is held outside the popup's rect and the close button's. Reads the keyboard and mouse
// devices directly (touch through the input facade), so it works while any text field has the
// keyboard. Configured by its fields only. Main thread only.
class PopupDismisser : public engine::MonoBehaviour {
public:
    // Hidden to close the popup.
    engine::Ref<engine::GameObject> Popup;
    // Clicking it closes the popup; pressing on it does not count as outside.
    engine::Ref<engine::Button> CloseButton;

    void Start() override;
    void Update() override;
    // Hides the popup.
    void Close();
};

} // namespace mireholt
