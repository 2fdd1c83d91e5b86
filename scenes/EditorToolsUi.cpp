/*
 * Creates the editor's tool buttons, panels and labels in one pass and hands them to the
 * selection, clipboard and shape tools, whose objects must exist beforehand. Build goes through
 * the selection, the clipboard, the shapes and the layer panel in that order. The clipboard reuses
 * three buttons made for the selection, so its section must follow that one. The selection and
 * shape tools share one hint label, and all three tools share one box sprite. The tool panels end
 * up hidden, while the layer panel is left active.
 */
#include "scenes/EditorToolsUi.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor/AreaSelectionTool.h"
#include "editor/AreaShapeTool.h"
#include "editor/ClipboardTool.h"
#include "editor/EditorNames.h"
#include "editor/LayerVisibilityPanel.h"
#include "editor/PlacementController.h"
#include "editor/ShapeGeometry.h"
#include "editor/UndoManager.h"
#include "editor_ui/EditorHud.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TMP_Text.h"
#include "engine/ui/Toggle.h"
#include "scenes/MenuWidgets.h"
#include "shell/AssetCache.h"

namespace mireholt {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;
using W = MenuWidgets;

const Color kPanelColour(0.06f, 0.07f, 0.09f, 0.9f);
const Color kToolOnColour = W::Accent;
// The 64-unit action panel reaches from 40 to 104, so a layer panel at 112 clears it by 8 where
// safe area and canvas share a bottom edge.
constexpr float kPanelY = 40.0f;  // above the bottom bar
// Above the tallest tool panel, so that both can be open at once.
constexpr float kLayerPanelY = 112.0f;

// A panel centred at the bottom, above the bar; it takes the pointer, so the board behind it
// stays untouched.
RectTransform* BottomPanel(const std::string& name, engine::Transform* parent, Vector2 size) {
    RectTransform* rt = W::Rect(name, parent, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, kPanelY}, size);
    W::Paint(rt, kPanelColour, true);
    return rt;
}

// Anchors and pivot are all at the bottom left, so x and y run from the parent's bottom left
// corner to the button's.
engine::Button* ButtonAt(const std::string& name, engine::Transform* parent, float x, float y, float w,
                         const std::string& caption, float h = 24) {
    RectTransform* rt = W::Rect(name, parent, {0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h});
    return W::Button(rt, caption, W::ButtonStyle::Plain, 13);
}

// A tool's button on the bar; its pressed colour is the colour it shows while its tool runs.
engine::Button* BarButton(const std::string& name, engine::Transform* bar, int slot, const std::string& caption) {
    RectTransform* rt = W::Rect(name, bar, {0, 0.5f}, {0, 0.5f}, {0, 0.5f},
                                {EditorToolsUi::FirstButtonX + EditorToolsUi::ButtonStep * static_cast<float>(slot), 0},
                                {72, 24});
    engine::Button* b = W::Button(rt, caption, W::ButtonStyle::Plain, 13);
    engine::ColorBlock c = b->colors();
    c.pressedColor = kToolOnColour;
    b->SetColors(c);
    return b;
}

// Starts ticked, set without notifying so that no listener runs while the controls are being
// built.
engine::Toggle* ToggleAt(const std::string& name, engine::Transform* parent, float x, float y, const std::string& caption) {
    RectTransform* rt = W::Rect(name, parent, {0, 0}, {0, 0}, {0, 0}, {x, y}, {92, 22});
    engine::Toggle* t = W::Toggle(rt, caption, nullptr);
    t->SetIsOnWithoutNotify(true);
    return t;
}

engine::TMP_Text* TextAt(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 position,
                         Vector2 size, engine::TextAlignmentOptions alignment) {
    RectTransform* rt = W::Rect(name, parent, anchor, anchor, anchor, position, size);
    return W::Label(rt, "", 14, W::Text, alignment);
}

// A shape's own cells on a 9 × 9 rectangle, one texel a cell: the button shows what it draws.
std::shared_ptr<engine::Sprite> ShapeIcon(int shape) {
    constexpr int n = 9;
    std::vector<engine::Color32> px(n * n, engine::Color32{0, 0, 0, 0});
    // The corners are cells of the shape, hence n - 1. Cell (3, 2) lands at index 2 × 9 + 3 = 21;
    // the index is not checked, so each cell must lie within 0 to 8.
    for (Vector2 c : ShapeGeometry({0, 0}, {n - 1, n - 1}).Shape(shape, false))
        px[static_cast<size_t>(static_cast<int>(c.y) * n + static_cast<int>(c.x))] = engine::Color32{236, 239, 244, 255};
    auto tex = engine::Texture2D::Create(n, n);
    // The icon is shown 28 - 5 - 5 = 18 units wide, 2 for each texel; point filtering keeps the
    // cell edges hard.
    tex->SetFilterMode(engine::FilterMode::Point);
    tex->SetPixels32(px);
    tex->Apply();
    return engine::Sprite::Create(tex, engine::Rect(0, 0, n, n), {0.5f, 0.5f}, 1.0f);
}

} // namespace

// The three tools must be non-null, as they are dereferenced unchecked. Run this once for a set of
// tools: each call creates new widgets and appends to the shape buttons again.
EditorToolsUi::Refs EditorToolsUi::Build(const Context& cx) {
    Refs refs;
    const std::shared_ptr<engine::Sprite> box = AssetCache::Load(EditorNames::BoxSpriteKey);

    // Hints and results read at the top right, under the display's buttons and clear of the
    // hotbar.
    engine::TMP_Text* hint = TextAt("ToolHintLabel", cx.safeArea, {1, 1}, {-8, -44}, {420, 20},
                                    engine::TextAlignmentOptions::Right);
    engine::TMP_Text* status = TextAt("ClipboardStatusText", cx.safeArea, {1, 1}, {-8, -66}, {420, 20},
                                      engine::TextAlignmentOptions::Right);

    // --- the rectangle selection and its action panel
    AreaSelectionTool& selection = *cx.selection;
    selection.Hud = cx.hud;
    selection.ShapeTool = cx.shapes;
    selection.Clipboard = cx.clipboard;
    selection.HintLabel = hint;
    selection.BoxSprite = box;
    selection.ToggleButton = BarButton("SelectButton", cx.bar, 0, "Select");
    // The size label is placed over the board in screen pixels each frame.
    RectTransform* sizeAnchor = W::Rect("SizeLabelAnchor", cx.canvas, {0, 0}, {0, 0}, {0.5f, 0}, {0, 0}, {120, 22});
    selection.SizeLabel = W::Label(W::Fill("SizeLabel", sizeAnchor), "", 15, W::Text, engine::TextAlignmentOptions::Center);

    // Five toggles at a step of 93 end at 6 + 93 × 4 + 92 = 470, and a margin of 6 makes 476. In
    // height, 6 + 24 + 6 + 22 + 6 gives 64.
    RectTransform* actions = BottomPanel("ActionPanel", cx.safeArea, {476, 64});
    selection.ActionPanel = actions->gameObject();
    // The position here is the index in LayerToggles, so reordering the names changes which slot a
    // caption belongs to. The layer panel below has its own order and no Overlay.
    const char* layerNames[] = {"Front", "Back", "Middle", "Detail", "Overlay"};
    for (size_t i = 0; i < 5; ++i)
        cx.clipboard->LayerToggles[i] =
            ToggleAt(std::string("Copy") + layerNames[i] + "Toggle", actions, 6 + 93.0f * static_cast<float>(i), 36,
                     layerNames[i]);
    // The buttons keep the toggles' step of 93, so the two rows line up.
    selection.ShapeButton = ButtonAt("ShapeButton", actions, 6, 6, 88, "Shape");
    selection.CopyButton = ButtonAt("CopyButton", actions, 99, 6, 88, "Copy");
    selection.CutButton = ButtonAt("CutButton", actions, 192, 6, 88, "Cut");
    selection.DeleteButton = ButtonAt("DeleteButton", actions, 285, 6, 88, "Delete");
    selection.CancelButton = ButtonAt("CancelButton", actions, 378, 6, 92, "Cancel");
    actions->gameObject()->SetActive(false);

    // --- the clipboard's paste controls
    ClipboardTool& clipboard = *cx.clipboard;
    clipboard.Placement = cx.placement;
    clipboard.BoxSprite = box;
    // These are the selection's own buttons, not copies, so they must be assigned before this
    // point.
    clipboard.CopyButton = selection.CopyButton;
    clipboard.CutButton = selection.CutButton;
    clipboard.DeleteButton = selection.DeleteButton;
    clipboard.Undo = cx.undo;
    clipboard.ShapeTool = cx.shapes;
    clipboard.StatusText = status;
    RectTransform* paste = BottomPanel("ClipboardPanel", cx.safeArea, {560, 36});
    clipboard.Panel = paste->gameObject();
    clipboard.ModeLabel = W::Label(W::Rect("ClipboardModeLabel", paste, {0, 0}, {0, 0}, {0, 0}, {8, 6}, {60, 24}), "",
                                   14, W::Text, engine::TextAlignmentOptions::Left);
    // These four get neither a listener nor a stored reference here; only their names, from
    // ClipboardTool's constants, mark them, so don't replace those with literals.
    ButtonAt(std::string(ClipboardTool::MirrorHorizontalButtonName), paste, 72, 6, 84, "Mirror ↔");
    ButtonAt(std::string(ClipboardTool::MirrorVerticalButtonName), paste, 160, 6, 84, "Mirror ↕");
    ButtonAt(std::string(ClipboardTool::RotateClockwiseButtonName), paste, 248, 6, 70, "Turn ↻");
    ButtonAt(std::string(ClipboardTool::RotateCounterClockwiseButtonName), paste, 322, 6, 70, "Turn ↺");
    engine::Button* pasteApply = ButtonAt(std::string(ClipboardTool::ApplyButtonName), paste, 400, 6, 74, "Paste");
    // The capture refers to the tool itself, not to the local name, so it stays valid after Build
    // returns for as long as the tool lives.
    pasteApply->onClick().AddListener([&clipboard] { clipboard.Apply(); });
    ButtonAt("ClipboardCancelButton", paste, 478, 6, 76, "Cancel")->onClick().AddListener([&clipboard] { clipboard.Cancel(); });
    paste->gameObject()->SetActive(false);
    engine::GameObject* previewRoot = engine::GameObject::New("PreviewRoot");
    previewRoot->transform()->SetParent(clipboard.transform(), false);
    clipboard.PreviewRoot = previewRoot;

    // --- the shape tool
    AreaShapeTool& shapes = *cx.shapes;
    shapes.Placement = cx.placement;
    shapes.BoxSprite = box;
    shapes.Undo = cx.undo;
    shapes.ClipboardToolRef = cx.clipboard;
    shapes.HintLabel = hint;
    shapes.ToolButton = BarButton("ShapesButton", cx.bar, 1, "Shapes");
    // Sixteen cells of 28 + 2 make 480, and Apply and Cancel use 4 + 70 + 4 + 70 = 148 of the 150.
    // The 16 is a literal, so change it together with ShapeCount.
    RectTransform* shapePanel = BottomPanel("ShapePanel", cx.safeArea, {16 * 30 + 8 + 150, 40});
    shapes.Panel = shapePanel->gameObject();
    // The anchors stretch the grid over the panel's height, so its height delta is 0; the layout
    // group then places the cells, which is why they get no position below.
    RectTransform* grid = W::Rect("ShapeGrid", shapePanel, {0, 0}, {0, 1}, {0, 0.5f}, {4, 0}, {16 * 30, 0});
    auto* layout = grid->gameObject()->AddComponent<engine::GridLayoutGroup>();
    layout->SetCellSize({28, 28});
    layout->SetSpacing({2, 0});
    layout->SetChildAlignment(engine::TextAnchor::MiddleLeft);
    for (int n = 1; n <= ShapeGeometry::ShapeCount; ++n) {
        RectTransform* rt = W::Rect("Shape" + std::to_string(n) + "Button", grid, {0, 0}, {0, 0}, {0, 0}, {}, {28, 28});
        engine::Button* b = W::Button(rt, "", W::ButtonStyle::Plain);
        auto* icon = W::Paint(W::Fill("Shape" + std::to_string(n) + "Icon", rt, {5, 5}, {-5, -5}), Color::white());
        icon->SetSprite(ShapeIcon(n));
        icon->SetPreserveAspect(true);
        // The string is local to this pass of the loop, so the listener takes its own copy.
        const std::string argument = std::to_string(n) + std::string(AreaShapeTool::ShapeArgumentSeparator) + "true";
        b->onClick().AddListener([&shapes, argument] { shapes.BuildShape(argument); });
        // Appended in shape order: in a list that began empty, shape n is at index n - 1.
        shapes.ShapeButtons.emplace_back(b);
    }
    // Shares its object name with the paste button, so a search for that name must start from the
    // panel meant.
    engine::Button* shapeApply = W::Button(
        W::Rect(std::string(ClipboardTool::ApplyButtonName), shapePanel, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-78, 0}, {70, 26}),
        "Apply", W::ButtonStyle::Primary, 13);
    shapeApply->onClick().AddListener([&shapes] { shapes.Apply(); });
    W::Button(W::Rect("ShapeCancelButton", shapePanel, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-4, 0}, {70, 26}), "Cancel",
              W::ButtonStyle::Plain, 13)
        ->onClick()
        .AddListener([&shapes] { shapes.Cancel(); });
    shapePanel->gameObject()->SetActive(false);

    // --- layer visibility: the panel is a direct child of the canvas, found by its name
    engine::Button* layersButton = BarButton("LayersButton", cx.bar, 2, "Layers");
    // Its x is 84 + 2 × 78 = 240, the offset slot 2 gives the Layers button on the bar.
    RectTransform* layerPanel = W::Rect(std::string(LayerVisibilityPanel::LayerPanelObjectName), cx.canvas, {0, 0},
                                        {0, 0}, {0, 0}, {FirstButtonX + 2 * ButtonStep, kLayerPanelY}, {110, 112});
    W::Paint(layerPanel, kPanelColour, true);
    RectTransform* container = W::Fill(std::string(LayerVisibilityPanel::LayerToggleContainerName), layerPanel);
    const std::pair<std::string_view, const char*> toggles[] = {{LayerVisibilityPanel::FrontToggleName, "Front"},
                                                                {LayerVisibilityPanel::MiddleToggleName, "Middle"},
                                                                {LayerVisibilityPanel::BackToggleName, "Back"},
                                                                {LayerVisibilityPanel::DetailToggleName, "Detail"}};
    // The rows sit at 86, 60, 34 and 8; the first ends at 108, 4 short of the panel's top, which
    // equals the gap between rows.
    for (size_t i = 0; i < 4; ++i)
        ToggleAt(std::string(toggles[i].first), container, 8, 86 - 26.0f * static_cast<float>(i), toggles[i].second);
    // The component sits on the button, so hiding the panel does not disable it. It is added after
    // the panel and its toggles exist, since the panel is looked up by name.
    refs.layers = layersButton->gameObject()->AddComponent<LayerVisibilityPanel>();
    return refs;
}

} // namespace mireholt
