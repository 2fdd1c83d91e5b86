/*
 * Keeps a bar of stored items in step with the place tool and the layout's save data. The entries
 * live in the save data and are reached through EntryAt by a view's index, while selection, remove
 * mode and expansion are held here. Clicks and keys change an entry or hand a newly built item to
 * the place tool, then redraw through Refresh. Update works the other way: it compares the tool's
 * current item with a remembered snapshot and selects a slot that matches. It does nothing until
 * StartRoutine has finished waiting for the layout and set Loaded.
 */
#include "editor_ui/Hotbar.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "editor/CustomSpriteCache.h"
#include "editor/EditorNames.h"
#include "editor/PlacementController.h"
#include "editor_ui/EditorHud.h"
#include "editor_ui/HotbarSlotView.h"
#include "engine/core/ObjectQueries.h"
#include "engine/core/ScriptableObject.h"
#include "saves/SavedSprites.h"
#include "saves/WorldSaveController.h"
#include "shell/LegacyInput.h"

namespace mireholt {
namespace {

// The live sprite's name identifies the picture, and an item without a sprite falls back to its
// own name. StoreCurrent writes this value and SlotMatchesCurrent compares with it, so both must
// go through the same rule.
std::string SpriteIdOf(const ItemDefinition* item) {
    const ItemDefinition::SpritePtr sprite = item->liveSprite();
    return sprite ? sprite->name() : item->name();
}

// substr clamps the length, so a text shorter than the prefix compares unequal instead of failing.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

} // namespace

// --- geometry

float Hotbar::ContentHeight() const {
    const float rows = static_cast<float>(Rows());
    // Spacing lies between rows only: three rows take three slot sizes and two spacings.
    return rows * SlotSize + (rows - 1) * SlotSpacing;
}

// What the bar needs beyond a single row, by which ApplyLayout lowers the elements below. Two rows
// give one slot size plus one spacing.
float Hotbar::ExtraHeight() const { return Expanded ? ContentHeight() - SlotSize : 0.0f; }

int Hotbar::RowOf(int index, bool expanded) {
    // The first row has its own length when expanded, so its slots are taken off before dividing.
    // If the lengths were 8 and 10, index 19 would give (19 - 8) / 10 + 1 = row 2, and ColumnOf
    // would give 11 % 10 = column 1.
    if (expanded && index >= FirstRowSlots) return (index - FirstRowSlots) / OtherRowSlots + 1;
    return index / FirstRowSlots;
}

int Hotbar::ColumnOf(int index, bool expanded) {
    if (expanded && index >= FirstRowSlots) return (index - FirstRowSlots) % OtherRowSlots;
    return index % FirstRowSlots;
}

// --- entries

HotbarEntry* Hotbar::EntryAt(int index) const {
    if (!SaveController) return nullptr;
    const std::shared_ptr<SaveData>& data = SaveController->data();
    // An index out of range gives null like missing data does, so callers may pass the -1 of no
    // selection unchecked. The returned pointer stays owned by the save data.
    if (!data || !data->HotbarEntries || index < 0 || index >= static_cast<int>(data->HotbarEntries->size()))
        return nullptr;
    return (*data->HotbarEntries)[static_cast<size_t>(index)].get();
}

// Accepts null, so a result of EntryAt can go straight in. An entry needs both a name and a sprite
// id to count as filled.
bool Hotbar::IsFilled(const HotbarEntry* entry) { return entry && !entry->Name.empty() && !entry->SpriteId.empty(); }

// Never marks the layout dirty: a layout without entries opens with empty ones.
void Hotbar::EnsureEntries() {
    if (!SaveController) return;
    const std::shared_ptr<SaveData>& data = SaveController->data();
    if (!data) return;
    if (!data->HotbarEntries) data->HotbarEntries.emplace();
    // The list only grows here: entries beyond EntryCount are kept.
    auto& list = *data->HotbarEntries;
    while (list.size() < EntryCount) list.push_back(std::make_shared<HotbarEntry>());
    // A list from the save data may hold null elements. After this loop every index below
    // EntryCount leads to a real entry.
    for (auto& entry : list)
        if (!entry) entry = std::make_shared<HotbarEntry>();
}

std::shared_ptr<engine::Sprite> Hotbar::ResolveSprite(const HotbarEntry* entry) const {
    if (!entry || entry->SpriteId.empty()) return nullptr;
    const SaveData* document = SaveController ? SaveController->data().get() : nullptr;
    // A custom image is taken from the save data by way of the sprite cache. When the image is not
    // found or yields no sprite, the catalogue lookup below still gets its turn.
    if (SavedSprites::IsCustomId(entry->SpriteId)) {
        if (const CustomImageEntry* image = SavedSprites::FindCustomImage(document, entry->SpriteId))
            if (auto sprite = CustomSpriteCache::GetSprite(image->Name, image->Png)) return sprite;
    }
    // The catalogue lookup takes a placed object's record, so the entry's four fields travel in a
    // temporary one.
    PlacedObjectData record;
    record.Name = entry->Name;
    record.SpriteId = entry->SpriteId;
    record.Category = entry->Category;
    record.Layer = entry->Layer;
    return SavedSprites::CatalogueSprite(record);
}

// --- life

void Hotbar::FindReferences() {
    // Each reference is searched for only while it is empty. Those already set are kept, and the
    // second call from StartRoutine can fill what was not there at OnEnable.
    if (!Placement)
        if (engine::GameObject* go = engine::GameObject::Find(EditorNames::PlacementControllerObjectName))
            Placement = go->GetComponent<PlacementController>();
    if (!SaveController) SaveController = engine::FindAnyObjectByType<WorldSaveController>();
    if (!Hud) Hud = engine::FindAnyObjectByType<EditorHud>();
    auto child = [this](std::string_view name) -> engine::RectTransform* {
        engine::Transform* t = transform()->Find(name);
        return t ? t->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    };
    if (!SlotPanel) SlotPanel = child(SlotPanelName);
    // The order counts: a name's position here is its index in ShiftedElements, and so in
    // ShiftedBase and ShiftedCaptured too.
    const std::string_view shifted[] = {EditorNames::TagBarObjectName, EditorNames::PaletteTitleObjectName,
                                        EditorNames::TagPanelObjectName};
    for (size_t i = 0; i < ShiftedElements.size(); ++i)
        if (!ShiftedElements[i]) ShiftedElements[i] = child(shifted[i]);
    if (!StretchedElements[0]) StretchedElements[0] = child(StretchedNameA);
    if (!StretchedElements[1]) StretchedElements[1] = child(StretchedNameB);
    if (Slots.empty() && SlotPanel) {
        for (HotbarSlotView* view : SlotPanel->gameObject()->GetComponentsInChildren<HotbarSlotView>(true))
            Slots.emplace_back(view);
        // Index order matters because SyncSelection, StoreInFirstEmpty and Move take the first
        // view that fits.
        std::stable_sort(Slots.begin(), Slots.end(),
                         [](const auto& a, const auto& b) { return a.get()->Index < b.get()->Index; });
    }
}

// Each base is taken once, from where the scene put the element, so that enabling the hotbar
// again while expanded never moves the bases.
void Hotbar::CaptureBasePositions() {
    for (size_t i = 0; i < ShiftedElements.size(); ++i)
        if (ShiftedElements[i] && !ShiftedCaptured[i]) {
            ShiftedBase[i] = ShiftedElements[i]->anchoredPosition();
            ShiftedCaptured[i] = true;
        }
    for (size_t i = 0; i < StretchedElements.size(); ++i)
        if (StretchedElements[i] && !StretchedCaptured[i]) {
            StretchedBase[i] = StretchedElements[i]->offsetMax();
            StretchedCaptured[i] = true;
        }
}

void Hotbar::WireButtons() {
    const engine::Ref<Hotbar> self(this);
    if (ExpandButton) {
        // Clearing first keeps a repeated OnEnable from stacking listeners; two of them would
        // toggle twice on one click and cancel out.
        ExpandButton->onClick().RemoveAllListeners();
        ExpandButton->onClick().AddListener([self] {
            if (self) self->ToggleExpanded();
        });
    }
    if (RemoveModeButton) {
        RemoveModeButton->onClick().RemoveAllListeners();
        RemoveModeButton->onClick().AddListener([self] {
            if (self) self->ToggleRemoveMode();
        });
    }
}

void Hotbar::OnEnable() {
    // The order is needed: the bases are read from the elements just found, and before ApplyLayout
    // moves those elements.
    FindReferences();
    CaptureBasePositions();
    WireButtons();
    ApplyLayout();
}

void Hotbar::OnDisable() {
    if (ExpandButton) ExpandButton->onClick().RemoveAllListeners();
    if (RemoveModeButton) RemoveModeButton->onClick().RemoveAllListeners();
}

void Hotbar::Start() { StartCoroutine(StartRoutine()); }

// Waits for the layout, then takes its entries and follows the place tool.
engine::IEnumerator Hotbar::StartRoutine() {
    // Without a save controller the wait below ends at once, and every slot then shows as empty.
    FindReferences();
    while (SaveController && !SaveController->isReady()) co_yield nullptr;
    EnsureEntries();
    // Opens Update. The entries exist by now if there is save data, so SyncSelection can compare
    // them, and Refresh then draws the selection it found.
    Loaded = true;
    SyncSelection();
    Refresh();
}

// Positions follow from slot indices and captured bases, not from where things stand now, so
// repeated calls give the same layout.
void Hotbar::ApplyLayout() {
    if (SlotPanel) {
        SlotPanel->SetAnchoredPosition({0, -TopMargin});
        SlotPanel->SetSizeDelta({SlotPanel->sizeDelta().x, ContentHeight()});
    }
    for (const auto& view : Slots) {
        if (!view) continue;
        const int i = view->Index;
        auto* rt = view->gameObject()->GetComponent<engine::RectTransform>();
        // Rows run downwards, hence the negative y. Column 2 of row 1 lands at x = 12 + 2 *
        // Pitch() and y = -Pitch().
        if (rt)
            rt->SetAnchoredPosition({12 + Pitch() * static_cast<float>(ColumnOf(i, Expanded)),
                                     -Pitch() * static_cast<float>(RowOf(i, Expanded))});
        view->gameObject()->SetActive(IsVisible(i));
    }
    // The order sets the places: the remove button gets x = -10, the expand button one button
    // width and one spacing further left.
    const engine::Ref<engine::Button> corners[] = {RemoveModeButton, ExpandButton};
    for (int n = 0; n < 2; ++n)
        if (corners[n])
            if (auto* rt = corners[n]->gameObject()->GetComponent<engine::RectTransform>())
                rt->SetAnchoredPosition({-10 - (ButtonWidth + SlotSpacing) * static_cast<float>(n), 0});
    const engine::Vector2 down(0, ExtraHeight());
    for (size_t i = 0; i < ShiftedElements.size(); ++i)
        if (ShiftedElements[i]) ShiftedElements[i]->SetAnchoredPosition(ShiftedBase[i] - down);
    // Lowering only offsetMax brings the top edge down and makes these elements shorter, while the
    // shifted ones above move whole and keep their size.
    for (size_t i = 0; i < StretchedElements.size(); ++i)
        if (StretchedElements[i]) StretchedElements[i]->SetOffsetMax(StretchedBase[i] - down);
    if (ExpandLabel) ExpandLabel->SetText(std::string(Expanded ? ExpandedLabelText : CollapsedLabelText));
    // With neither sprite set the icon keeps the picture it has.
    if (ExpandIcon && (ExpandedSprite || CollapsedSprite)) ExpandIcon->SetSprite(Expanded ? ExpandedSprite : CollapsedSprite);
}

void Hotbar::Update() {
    if (!Loaded) return;
    // Keys come before the comparison, so an item they select is already in the snapshot and is
    // not taken for a change from outside.
    HandleKeys();
    if (CurrentItemChanged()) {
        if (!(SelectedIndex >= 0 && SlotMatchesCurrent(SelectedIndex))) SyncSelection();
        Refresh();
    }
}

// --- following the place tool

bool Hotbar::CurrentItemChanged() {
    const ItemDefinition* item = Placement ? Placement->CurrentItem.get() : nullptr;
    // The values are compared besides the pointer, because the same item can be altered in place,
    // for example by getting another sprite.
    if (item)
        return item != LastItem.item.get() || item->liveSprite() != LastItem.sprite || item->name() != LastItem.name ||
               static_cast<int>(item->category()) != LastItem.category || item->sortingOrder() != LastItem.order;
    // No item now and none remembered is no change. If one was remembered, the emptied snapshot is
    // taken at once, so the loss is reported a single time.
    if (!LastItem.item && !LastItem.sprite && LastItem.name.empty()) return false;
    RememberCurrent();
    return true;
}

void Hotbar::RememberCurrent() {
    const ItemDefinition* item = Placement ? Placement->CurrentItem.get() : nullptr;
    if (!item) {
        LastItem = {};
        return;
    }
    LastItem = {Placement->CurrentItem, item->liveSprite(), item->name(), static_cast<int>(item->category()),
                item->sortingOrder()};
}

bool Hotbar::SlotMatchesCurrent(int index) const {
    const HotbarEntry* entry = EntryAt(index);
    const ItemDefinition* item = Placement ? Placement->CurrentItem.get() : nullptr;
    // All four stored fields must agree, so an item of the same name on another layer does not
    // match. An empty slot or a missing current item gives false.
    return IsFilled(entry) && item && static_cast<int>(item->category()) == entry->Category &&
           item->sortingOrder() == entry->Layer && item->name() == entry->Name && SpriteIdOf(item) == entry->SpriteId;
}

void Hotbar::SyncSelection() {
    // A selected slot that still matches is kept; otherwise, of two slots holding the same item,
    // the mark would jump to the first.
    if (SelectedIndex >= 0 && SlotMatchesCurrent(SelectedIndex)) return;
    SelectedIndex = -1;
    for (const auto& view : Slots)
        if (view && SlotMatchesCurrent(view->Index)) {
            SelectedIndex = view->Index;
            return;
        }
}

// --- storing and selecting

void Hotbar::StoreCurrent(int index) {
    HotbarEntry* entry = EntryAt(index);
    const ItemDefinition* item = Placement ? Placement->CurrentItem.get() : nullptr;
    // Without a current item the entry stays as it is and the layout is not marked as changed.
    if (!entry || !item) return;
    entry->Name = item->name();
    entry->SpriteId = SpriteIdOf(item);
    entry->Category = static_cast<int>(item->category());
    entry->Layer = item->sortingOrder();
    if (SaveController) SaveController->MarkSelfDirty();
}

void Hotbar::SelectSlot(int index) {
    const HotbarEntry* entry = EntryAt(index);
    if (!Placement || !entry) return;
    std::shared_ptr<engine::Sprite> sprite = ResolveSprite(entry);
    // An entry whose picture cannot be resolved leaves the place tool and the selection untouched.
    if (!sprite) return;
    // An entry keeps only names and numbers, so the place tool gets a new item built from them on
    // each selection.
    auto* definition = engine::ScriptableObject::CreateInstance<ItemDefinition>();
    definition->SetName(entry->Name);
    definition->SetSprite(std::move(sprite));
    definition->SetCategory(static_cast<ItemCategory>(entry->Category));
    definition->SetSortingOrder(entry->Layer);
    // The item of a custom image also carries the PNG data of the image and its variant, found in
    // the save data by the entry's name.
    if (StartsWith(entry->Name, EditorNames::CustomImagePrefix) && SaveController)
        if (const CustomImageEntry* image = SavedSprites::FindCustomImage(SaveController->data().get(), entry->Name)) {
            definition->SetMainPng(image->Png);
            definition->SetVariantPng(image->VariantPng);
        }
    Placement->SetSelectedItem(definition);
    Placement->EraseMode = false;
    SelectedIndex = index;
    // With the snapshot taken here, the next Update does not see this item as a change made
    // elsewhere.
    RememberCurrent();
}

void Hotbar::OnSlotClicked(int index, bool alternate) {
    // Must precede EntryAt, which gives null for an entry not yet created.
    EnsureEntries();
    HotbarEntry* entry = EntryAt(index);
    if (alternate || RemoveMode) {
        // Removing from an empty slot ends here, so it does not mark the layout as changed.
        if (!IsFilled(entry)) return;
        *entry = HotbarEntry{};
        if (index == SelectedIndex) SelectedIndex = -1;
        if (SaveController) SaveController->MarkSelfDirty();
        Refresh();
        return;
    }
    // An empty slot takes the tool's current item; a filled one gives its item to the tool and is
    // not overwritten.
    if (!IsFilled(entry)) {
        StoreCurrent(index);
        SelectedIndex = index;
    } else {
        SelectSlot(index);
    }
    Refresh();
}

void Hotbar::ClearSlot(int index) {
    EnsureEntries();
    HotbarEntry* entry = EntryAt(index);
    // Clears as a removing click does, but whatever the state of RemoveMode.
    if (IsFilled(entry)) {
        *entry = HotbarEntry{};
        if (index == SelectedIndex) SelectedIndex = -1;
        if (SaveController) SaveController->MarkSelfDirty();
    }
    Refresh();
}

void Hotbar::SelectIfFilled(int index) {
    // Unlike a click, this stores nothing when the slot is empty.
    if (!IsFilled(EntryAt(index))) return;
    SelectSlot(index);
    Refresh();
}

void Hotbar::StoreInFirstEmpty() {
    EnsureEntries();
    for (const auto& view : Slots) {
        // Filled slots are passed over, so with all of them filled the loop runs out and no entry
        // is overwritten.
        if (!view || IsFilled(EntryAt(view->Index))) continue;
        StoreCurrent(view->Index);
        SelectedIndex = view->Index;
        Refresh();
        return;
    }
}

void Hotbar::EnterRemoveMode() {
    // Unlike ToggleRemoveMode, a second call leaves the mode on.
    if (RemoveMode) return;
    RemoveMode = true;
    Refresh();
}

void Hotbar::ToggleExpanded() {
    Expanded = !Expanded;
    // Expanding changes each slot's row, column and visibility, which ApplyLayout sets; Refresh
    // only redraws contents.
    ApplyLayout();
    Refresh();
}

void Hotbar::ToggleRemoveMode() {
    RemoveMode = !RemoveMode;
    Refresh();
}

// --- keys

void Hotbar::HandleKeys() {
    // Without the Hud there is no telling whether the user is typing, so the keys rest then too.
    if (RemoveMode || !Hud || Hud->IsUiBlocking()) return;
    using engine::KeyCode;
    // One action runs per frame: if A and D go down together, A wins. Rows count from the top, so
    // W passes -1 and S passes 1.
    if (LegacyInput::GetKeyDown(KeyCode::A)) {
        Move(-1, 0);
    } else if (LegacyInput::GetKeyDown(KeyCode::D)) {
        Move(1, 0);
    } else if (LegacyInput::GetKeyDown(KeyCode::W)) {
        Move(0, -1);
    } else if (LegacyInput::GetKeyDown(KeyCode::S)) {
        Move(0, 1);
    } else if (LegacyInput::GetKeyDown(KeyCode::F)) {
        StoreInFirstEmpty();
    }
}

int Hotbar::NearestInRow(int start, int dx) const {
    const int row = RowOf(start, Expanded), column = ColumnOf(start, Expanded);
    int best = -1, bestDistance = std::numeric_limits<int>::max();
    for (const auto& view : Slots) {
        if (!view) continue;
        const int i = view->Index;
        if (i == start || !IsVisible(i) || !IsFilled(EntryAt(i)) || RowOf(i, Expanded) != row) continue;
        // The sign makes distances positive in the direction of travel. Going left from column 3,
        // column 1 gives (1 - 3) * -1 = 2, while column 4 gives -1 and is skipped. With nothing
        // filled that way the result is -1; there is no wrapping round.
        const int distance = (ColumnOf(i, Expanded) - column) * (dx > 0 ? 1 : -1);
        if (distance <= 0) continue;
        if (distance < bestDistance || (distance == bestDistance && i < best)) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

int Hotbar::NearestInRowByColumn(int row, int column) const {
    int best = -1, bestDistance = std::numeric_limits<int>::max();
    for (const auto& view : Slots) {
        if (!view) continue;
        const int i = view->Index;
        if (!IsVisible(i) || !IsFilled(EntryAt(i)) || RowOf(i, Expanded) != row) continue;
        const int distance = std::abs(ColumnOf(i, Expanded) - column);
        // On equal distance the lower index wins, whatever the order of Slots: for column 3,
        // filled slots in columns 1 and 5 are both 2 away, and column 1 is taken.
        if (distance < bestDistance || (distance == bestDistance && i < best)) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void Hotbar::Move(int dx, int dy) {
    int start = -1;
    // A selection that is hidden or empty cannot be a starting point. The first shown, filled slot
    // then serves as one, and the move goes on from there without selecting it.
    if (SelectedIndex >= 0 && IsVisible(SelectedIndex) && IsFilled(EntryAt(SelectedIndex))) {
        start = SelectedIndex;
    } else {
        for (const auto& view : Slots)
            if (view && IsVisible(view->Index) && IsFilled(EntryAt(view->Index))) {
                start = view->Index;
                break;
            }
    }
    if (start < 0) return;
    int target = -1;
    if (dx != 0) {
        target = NearestInRow(start, dx);
    } else if (dy != 0) {
        const int step = dy > 0 ? 1 : -1;
        // Rows with no filled slot are stepped over: going down from row 0 with row 1 empty, the
        // search continues in row 2. It stops at the first or last row.
        for (int row = RowOf(start, Expanded) + step; row >= 0 && row < Rows() && target < 0; row += step)
            target = NearestInRowByColumn(row, ColumnOf(start, Expanded));
    }
    if (target >= 0 && IsFilled(EntryAt(target))) {
        SelectSlot(target);
        Refresh();
    }
}

void Hotbar::Refresh() {
    // Before loading there may be a controller without data, and then there is nothing to draw
    // yet.
    if (!Loaded && SaveController && !SaveController->data()) return;
    EnsureEntries();
    for (const auto& view : Slots) {
        if (!view) continue;
        const HotbarEntry* entry = EntryAt(view->Index);
        const bool filled = IsFilled(entry);
        // The selection mark also requires a filled entry, so an empty slot is not drawn as
        // selected even if SelectedIndex names it.
        view->Refresh(filled ? ResolveSprite(entry) : nullptr, !filled, RemoveMode, filled && view->Index == SelectedIndex);
    }
    // Each redraw renews the snapshot. CurrentItemChanged does not do so while an item is set, so
    // without this Update would redraw every frame after a change.
    RememberCurrent();
    if (RemoveModeLabel) RemoveModeLabel->SetText(std::string(RemoveMode ? RemoveModeOnLabelText : RemoveModeOffLabelText));
    if (RemoveModeIcon && (RemoveModeOnSprite || RemoveModeOffSprite))
        RemoveModeIcon->SetSprite(RemoveMode ? RemoveModeOnSprite : RemoveModeOffSprite);
}

} // namespace mireholt
