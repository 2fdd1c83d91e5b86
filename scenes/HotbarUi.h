#pragma once

namespace engine {
class RectTransform;
}

namespace mireholt {

class Hotbar;

// The hotbar's objects in the editor scene: the strip at the top left with its 29 slot views
// (named HotbarSlot1 to HotbarSlot29, each with an icon and its two markers) and the expand and
// remove-mode buttons in its corner. The component finds them under its own object.
struct HotbarUi {
    // Wide enough for the expanded rows of six and the two corner buttons.
    static constexpr float Width = 350.0f;

    static Hotbar* Build(engine::RectTransform* safeArea);
};

} // namespace mireholt
