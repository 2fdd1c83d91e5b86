#pragma once

namespace engine {
class RectTransform;
class TMP_InputField;
} // namespace engine

namespace mireholt {

class PlacementController;

// The popup list of recent items in the editor scene: the bottom bar's Recent button (which
// carries the PopupListPanel), a full-screen backdrop with the list's window above the bar, its
// rows (filled by RecentItemsFeed from an inactive row template) and its Clear and Close buttons.
struct PopupListUi {
    struct Context {
        engine::RectTransform* canvas = nullptr;
        engine::RectTransform* bar = nullptr;
        float buttonX = 0;
        engine::TMP_InputField* inputField = nullptr;
        PlacementController* placement = nullptr;
    };
    static void Build(const Context& context);
};

} // namespace mireholt
