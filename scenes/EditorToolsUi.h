#pragma once

namespace engine {
class RectTransform;
}

namespace mireholt {

class AreaSelectionTool;
class AreaShapeTool;
class ClipboardTool;
class EditorHud;
class LayerVisibilityPanel;
class PlacementController;
class UndoManager;

// The board tools' controls in the editor scene: the Select, Shapes and Layers buttons on the
// bottom bar, the selection's action panel (with the layers a copy takes), the paste controls,
// the shape buttons (each showing its own shape), the layer toggles, and the hint, status and size
// labels. The tools' objects exist already; this fills in their references.
struct EditorToolsUi {
    struct Context {
        engine::RectTransform* canvas = nullptr;    // the editor canvas (the layer panel's root)
        engine::RectTransform* safeArea = nullptr;  // where panels sit
        engine::RectTransform* bar = nullptr;       // the bottom bar
        EditorHud* hud = nullptr;
        UndoManager* undo = nullptr;
        PlacementController* placement = nullptr;
        ClipboardTool* clipboard = nullptr;
        AreaShapeTool* shapes = nullptr;
        AreaSelectionTool* selection = nullptr;
    };
    struct Refs {
        LayerVisibilityPanel* layers = nullptr;
    };
    // Bottom-bar buttons start at this x (after the move-mode button).
    static constexpr float FirstButtonX = 84.0f;
    static constexpr float ButtonStep = 78.0f;
    // The custom images' and the recent items' buttons follow the three tool buttons; the
    // touch-only erase button comes after them.
    static constexpr float ImagesButtonX = FirstButtonX + 3 * ButtonStep;
    static constexpr float RecentButtonX = FirstButtonX + 4 * ButtonStep;
    static constexpr float EraseButtonX = FirstButtonX + 5 * ButtonStep;

    static Refs Build(const Context& context);
};

} // namespace mireholt
