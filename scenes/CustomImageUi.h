#pragma once

namespace engine {
class Button;
class RectTransform;
} // namespace engine

namespace mireholt {

class CustomImageImporter;
class UndoManager;
class WorldSaveController;

// The custom-image panel in the editor scene: opened by the bottom bar's Images button, it lists
// the slot views (cloned from an inactive template under the list), the importer's status line
// and the shared delete confirmation. The importer and the confirmation's holder are objects of
// their own, active while the panel is closed, found by name by the slots.
struct CustomImageUi {
    struct Context {
        engine::RectTransform* canvas = nullptr;
        engine::Button* openButton = nullptr;
        WorldSaveController* saves = nullptr;
        UndoManager* undo = nullptr;
    };
    static CustomImageImporter* Build(const Context& context);
};

} // namespace mireholt
