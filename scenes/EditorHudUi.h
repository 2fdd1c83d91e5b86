#pragma once

namespace engine {
class Button;
class GameObject;
class RectTransform;
} // namespace engine

namespace mireholt {

class ClipboardTool;
class EditorHud;
class MapImageExporter;
class UndoManager;
class WorldSaveController;

// The head-up display's objects in the editor scene: the button row at the top right, the pause
// menu (resume, keys, help, save and leave, and the line that tells why leaving failed), its two
// sub-panels (the eighteen key bindings, desktop only; the help), the statistics panel with its
// copy notice. Each popup is a full-screen backdrop that takes the presses outside its window.
// The display's references are filled in; its component wires the buttons when it starts.
struct EditorHudUi {
    struct Context {
        engine::RectTransform* canvas = nullptr;  // popups go here, above every other panel
        engine::Button* moveButton = nullptr;     // the bottom bar's move-mode button
        engine::GameObject* loadingOverlay = nullptr;
        engine::GameObject* piecesRoot = nullptr;
        EditorHud* hud = nullptr;
        UndoManager* undo = nullptr;
        ClipboardTool* clipboard = nullptr;
        WorldSaveController* saves = nullptr;
        MapImageExporter* exporter = nullptr;
    };
    // The button row's buttons: edge length and gap.
    static constexpr float ButtonHeight = 26.0f;
    static constexpr float ButtonGap = 4.0f;

    static void Build(const Context& context);
};

} // namespace mireholt
