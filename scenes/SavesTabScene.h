#pragma once

namespace engine {
class GameObject;
class RectTransform;
class Slider;
class Transform;
}

namespace mireholt {

class SaveBrowserMenu;

// Builds the save browser into the saves tab's root, its dialogs over the canvas, and its
// component on an object of the canvas that is active from the start.
SaveBrowserMenu* BuildSavesTab(engine::RectTransform* root, engine::Transform* canvas, engine::GameObject* loadingRoot,
                               engine::Slider* progress);

} // namespace mireholt
