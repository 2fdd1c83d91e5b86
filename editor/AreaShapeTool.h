#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/BoardGeometry.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TMP_Text.h"

namespace mireholt {

class ClipboardTool;
class PlacementController;
class UndoManager;

// The editor's tool that draws one of sixteen shapes of the current item into a rectangle handed
// over by the rectangle selection: a translucent preview tile per listed cell, another shape or
// (choosing the same patterned shape again) the other phase on request, and on apply every cell
// placed, replacing what blocks it, as one undo step of placed and removed changes. Cells leave
// out the ground strip, as a paste does. At most one of this tool and the clipboard tool is open.
// While Active, the place tool neither places, erases nor shows its preview. Main thread only.
class AreaShapeTool : public engine::MonoBehaviour {
public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;

    // --- fixed texts
    // Shape number, separator, phase-flip flag: "4:true".
    static constexpr std::string_view ShapeArgumentSeparator = ":";
    // Reopening on a new rectangle draws the last shape with the last phase.
    static constexpr std::string_view ShapeAreaArgumentSuffix = ":false";
    static constexpr std::string_view ShapeTileMarker = "ShapeTile";
    static constexpr std::string_view ShapeTileNamePrefix = "ShapeTile ";
    static constexpr std::string_view ShapeHintText = "Pick a shape, then Apply to draw it with the current item";
    // Cells of the board a shape may cover: the board without its ground strip.
    static constexpr int MinCellY = BoardGeometry::PasteMinY;
    static constexpr int MaxCellY = BoardGeometry::PasteMaxY;

    // --- fields, in the order the scene knows them
    // The tool is open; false at start.
    bool Active = false;
    // The current item, block masks, parent and owner of spawned pieces (required).
    engine::Ref<PlacementController> Placement;
    SpritePtr BoxSprite;
    engine::Vector2 CornerA;
    engine::Vector2 CornerB;
    bool HasCornerA = false;
    bool HasCornerB = false;
    engine::Vector2 Min;
    engine::Vector2 Max;
    engine::Ref<engine::GameObject> SelectionBox;
    // Opens and closes the tool (required).
    engine::Ref<engine::Button> ToolButton;
    // Found at start under Panel by ClipboardTool::ApplyButtonName; the scene wires it to Apply.
    engine::Ref<engine::Button> ApplyButton;
    engine::ColorBlock ToolColors;
    engine::Color ToolActiveColor;
    engine::Color ToolNormalColor;
    std::vector<engine::Ref<engine::Button>> ShapeButtons;
    engine::Ref<engine::GameObject> Panel;
    int LastShape = 1;
    // The pattern phase of shapes 3 to 8.
    bool Phase = false;
    // The cells of shapes 2 and 9 to 16, placed with the current item's sprite.
    std::vector<engine::Vector2> Cells;
    engine::Ref<engine::GridLayoutGroup> ShapeGrid;
    engine::Ref<engine::RectTransform> PanelRect;
    engine::Ref<UndoManager> Undo;
    engine::Ref<ClipboardTool> ClipboardToolRef;
    engine::Ref<engine::TMP_Text> HintLabel;

    // Opens the tool on the rectangle and builds the last shape.
    void SetArea(engine::Vector2 a, engine::Vector2 b);
    // "n:flag": builds shape n (1 to 16) on the rectangle; the flag flips the phase of a patterned
    // shape chosen again. A malformed argument changes nothing; a parsed number is remembered.
    void BuildShape(const std::string& argument);
    // The given button non-interactable, then every shape button interactable.
    void SelectShapeButton(engine::Button* button);
    // Places the shape as one undo step and closes; nothing without a rectangle or a current item.
    void Apply();
    // Ends the tool; LastShape and Phase stay.
    void Cancel();
    // The rectangle and its box without building a shape or opening the tool.
    void SetCorners(engine::Vector2 a, engine::Vector2 b);
    bool HasArea() const { return HasCornerA && HasCornerB; }
    void TogglePanel();
    void RefreshApplyButton();
    void ClearPreview();
    void UpdateSelectionBox();
    void LayoutShapeButtons();
    void FindLayoutParts();
    // The preview tiles in list order.
    std::vector<engine::GameObject*> PreviewTiles() const;
    static engine::Transform* FindChildRecursive(engine::Transform* parent, std::string_view name);

    // Claims the pointer with EditorTools while the tool is open, until the tool goes.
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "AreaShapeTool"; }

private:
    void DestroyRunTimeChildren(bool tilesOnly);
    std::vector<engine::Ref<engine::GameObject>> tiles_;
};

} // namespace mireholt
