#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/ItemDefinition.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TMP_Text.h"

namespace mireholt {

class EditorHud;
class HotbarSlotView;
class PlacementController;
class WorldSaveController;
struct HotbarEntry;

// The editor's quick slots at the top of the screen: 29 entries stored in the open layout (slot i
// is entry i of its hotbar list), one row of five shown collapsed, five rows (5, then 4 × 6)
// expanded. A click on an empty slot stores the current item, on a filled one selects it; a right
// click, or any click in the remove mode, empties it; a long press turns the remove mode on. Keys:
// A, D, W and S move among the filled slots, F stores the current item in the first empty slot.
// The highlight follows the place tool's item. Main thread only.
class Hotbar : public engine::MonoBehaviour {
public:
    static constexpr int EntryCount = 29;
    static constexpr int CollapsedRows = 1;
    static constexpr int ExpandedRows = 5;
    static constexpr int FirstRowSlots = 5;
    static constexpr int OtherRowSlots = 6;
    // Children of the hotbar's object: the slot panel, the three elements below the hotbar that
    // move down while it is expanded (the palette's), and two whose top edge is lowered.
    static constexpr std::string_view SlotPanelName = "HotbarSlotPanel";
    static constexpr std::string_view StretchedNameA = "HotbarStretchedA";
    static constexpr std::string_view StretchedNameB = "HotbarStretchedB";
    static constexpr std::string_view ExpandedLabelText = "\u25B2";
    static constexpr std::string_view CollapsedLabelText = "\u25BC";
    static constexpr std::string_view RemoveModeOnLabelText = "\u2713";
    static constexpr std::string_view RemoveModeOffLabelText = "\u2715";

    engine::Ref<PlacementController> Placement;
    engine::Ref<WorldSaveController> SaveController;
    engine::Ref<EditorHud> Hud;
    engine::Ref<engine::RectTransform> SlotPanel;
    std::array<engine::Ref<engine::RectTransform>, 3> ShiftedElements;
    std::array<engine::Ref<engine::RectTransform>, 2> StretchedElements;
    // Ordered by their Index.
    std::vector<engine::Ref<HotbarSlotView>> Slots;
    engine::Ref<engine::Button> ExpandButton;
    engine::Ref<engine::TMP_Text> ExpandLabel;
    engine::Ref<engine::Image> ExpandIcon;
    std::shared_ptr<engine::Sprite> CollapsedSprite, ExpandedSprite;
    engine::Ref<engine::Button> RemoveModeButton;
    engine::Ref<engine::TMP_Text> RemoveModeLabel;
    engine::Ref<engine::Image> RemoveModeIcon;
    std::shared_ptr<engine::Sprite> RemoveModeOffSprite, RemoveModeOnSprite;
    float TopMargin = 8;
    float SlotSize = 40;
    float SlotSpacing = 4;
    float ButtonWidth = 28;
    std::array<engine::Vector2, 3> ShiftedBase{};
    std::array<engine::Vector2, 2> StretchedBase{};
    std::array<bool, 3> ShiftedCaptured{};
    std::array<bool, 2> StretchedCaptured{};
    bool Expanded = false;
    bool RemoveMode = false;
    bool Loaded = false;
    int SelectedIndex = -1;
    // The place tool's item as last seen.
    struct SeenItem {
        engine::Ref<ItemDefinition> item;
        std::shared_ptr<engine::Sprite> sprite;
        std::string name;
        int category = 0;
        int order = 0;
    } LastItem;

    // --- geometry
    int Rows() const { return Expanded ? ExpandedRows : CollapsedRows; }
    float Pitch() const { return SlotSize + SlotSpacing; }
    float ContentHeight() const;
    float ExtraHeight() const;
    // Row and column of slot i in the current mode.
    static int RowOf(int index, bool expanded);
    static int ColumnOf(int index, bool expanded);
    bool IsVisible(int index) const { return RowOf(index, Expanded) < Rows(); }

    // --- operations
    // A slot view's click: the remove path for alternate (right button) or the remove mode,
    // else store into an empty slot or select a filled one.
    void OnSlotClicked(int index, bool alternate);
    void EnterRemoveMode();
    void ToggleExpanded();
    void ToggleRemoveMode();
    void ClearSlot(int index);
    void SelectIfFilled(int index);
    void StoreInFirstEmpty();
    void Move(int dx, int dy);
    // Redraws the slot views and the remove-mode button, and remembers the place tool's item.
    void Refresh();
    void ApplyLayout();

    // The entry of slot i; none when missing.
    HotbarEntry* EntryAt(int index) const;
    static bool IsFilled(const HotbarEntry* entry);
    // The entry's sprite: the layout's own picture for a custom name, else the content's; none
    // when neither has one.
    std::shared_ptr<engine::Sprite> ResolveSprite(const HotbarEntry* entry) const;

    void OnEnable() override;
    void OnDisable() override;
    engine::IEnumerator StartRoutine();
    void Start() override;
    void Update() override;

    std::string TypeName() const override { return "Hotbar"; }

private:
    void FindReferences();
    void CaptureBasePositions();
    void WireButtons();
    void EnsureEntries();
    void HandleKeys();
    bool CurrentItemChanged();
    void RememberCurrent();
    bool SlotMatchesCurrent(int index) const;
    void StoreCurrent(int index);
    void SelectSlot(int index);
    void SyncSelection();
    int NearestInRow(int start, int dx) const;
    int NearestInRowByColumn(int row, int column) const;
};

} // namespace mireholt
