#pragma once

namespace engine {
class Button;
class Camera;
class CanvasScaler;
class GameObject;
class RectTransform;
class SpriteRenderer;
class TMP_Text;
} // namespace engine

namespace mireholt {

class AreaSelectionTool;
class AreaShapeTool;
class CameraController;
class ClipboardTool;
class EditorHud;
class GroundStripBuilder;
class PlacementController;
class TabGroup;
class UndoManager;
class WorldSaveController;

// The editor scene in areas. Each builder makes one area, in the scene's order, and hands back
// what the later areas are wired to; BuildEditorScene calls them all, and tests build the areas
// they need with the same code.

// The board's background, the background pages with their far hills, the ground strip.
struct EditorWorldRefs {
    engine::SpriteRenderer* background = nullptr;
    // Holds the background and the ground strip.
    engine::GameObject* secondaryMapRoot = nullptr;
    TabGroup* backgroundTabs = nullptr;
    GroundStripBuilder* groundStrip = nullptr;
};

// The head-up display's state, the other tools, undo, the pieces' parent and the layout's keeper.
struct EditorToolRefs {
    EditorHud* hud = nullptr;
    ClipboardTool* clipboard = nullptr;
    AreaShapeTool* shapes = nullptr;
    AreaSelectionTool* selection = nullptr;
    UndoManager* undo = nullptr;
    // The place tool's object: the parent of every placed piece.
    engine::GameObject* placementObject = nullptr;
    WorldSaveController* saves = nullptr;
};

// The canvas with the safe-area panel and the bottom bar.
struct EditorInterfaceRefs {
    engine::RectTransform* canvas = nullptr;
    engine::CanvasScaler* scaler = nullptr;
    engine::RectTransform* safeArea = nullptr;
    engine::RectTransform* bar = nullptr;
    engine::Button* moveButton = nullptr;
    engine::Button* eraseButton = nullptr;
    engine::TMP_Text* coordinateLabel = nullptr;
    engine::TMP_Text* itemLabel = nullptr;
};

// The main camera with its rig, view frame, edge overlay and controller.
struct EditorCameraRefs {
    engine::Camera* camera = nullptr;
    CameraController* controller = nullptr;
    // The faint frame along the view's edges.
    engine::GameObject* scaledOverlay = nullptr;
};

struct EditorSceneRefs {
    EditorWorldRefs world;
    EditorToolRefs tools;
    EditorInterfaceRefs ui;
    EditorCameraRefs view;
    PlacementController* placement = nullptr;
};

// Names the board's layers and the scroll hint's.
void NameEditorLayers();
// The event system and the rebindable keys (the first scene's bindings win when it has them).
void BuildEditorInput();
EditorWorldRefs BuildEditorWorld();
EditorToolRefs BuildEditorTools();
// The move-mode button toggles the display's move mode.
EditorInterfaceRefs BuildEditorInterface(const EditorToolRefs& tools);
// The camera's limits read the reference panel and the markers in a frame that follows its view.
EditorCameraRefs BuildEditorCamera(const EditorWorldRefs& world, const EditorToolRefs& tools,
                                   const EditorInterfaceRefs& ui);
// The scroll hint at the right edge, on a camera of its own, while zoomed in; its root object.
engine::GameObject* BuildEditorScrollHint(const EditorWorldRefs& world, const EditorCameraRefs& view);
// The place tool on its object, wired to the tools, the labels and the camera (may be none).
PlacementController* BuildEditorPlaceTool(const EditorToolRefs& tools, const EditorInterfaceRefs& ui,
                                          CameraController* camera);
// The saves' parts: the autosave's status line, the load's progress overlay, the map image
// exporter with its capture camera and notice.
void BuildEditorSaves(const EditorSceneRefs& scene, engine::GameObject* scrollHint);
// The catalogue lists and the side drawer with the item palette (EditorPaletteUi), wired to the
// place tool and the world load.
void BuildEditorPalette(const EditorSceneRefs& scene);
// The board tools' buttons and panels (EditorToolsUi), wired to the tools and the place tool.
void BuildEditorToolControls(const EditorSceneRefs& scene);
// The hotbar (HotbarUi), the custom images' panel with its bottom-bar button (CustomImageUi) and
// the popup list of recent items (PopupListUi).
void BuildEditorItemPanels(const EditorSceneRefs& scene);
// The head-up display's button row, pause menu, key bindings, help and statistics (EditorHudUi),
// above every other panel, with the progress overlay over them.
void BuildEditorHudPanels(const EditorSceneRefs& scene);
// Every area, in the scene's order.
EditorSceneRefs BuildEditorSceneAreas();

} // namespace mireholt
