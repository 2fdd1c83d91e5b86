// The hotbar in the editor scene: its 29 entries in the layout, clicks, keys, long presses and
// the expanded geometry.
#include "editor_ui/Hotbar.h"

#include <gtest/gtest.h>

#include "editor/PlacementController.h"
#include "editor_ui/HotbarSlotView.h"
#include "engine/core/ObjectQueries.h"
#include "engine/core/Time.h"
#include "saves/EditorSceneFixture.h"
#include "saves/HotbarEntry.h"
#include "shell/AssetCache.h"

namespace mireholt {
namespace {

using engine::KeyCode;

// Runs the hotbar inside the opened editor scene, where three parties share state: the layout's
// entries, the hotbar's slots and selection, and the placement controller's current item. Tests
// act through simulated clicks and keys or write entries directly, then compare the three. A frame
// has to pass after a change of item before the hotbar's highlight is read, which is why Pick ends
// with one.
class HotbarTest : public EditorSceneFixture {
protected:
    void SetUp() override {
        EditorSceneFixture::SetUp();
        OpenEditor();
        ASSERT_TRUE(Controller()->isReady());
        hotbar_ = engine::FindAnyObjectByType<Hotbar>();
        ASSERT_TRUE(hotbar_);
        placement_ = engine::FindAnyObjectByType<PlacementController>();
        ASSERT_TRUE(hotbar_->Loaded);
        // Opening the editor must not count as a change here: with the flag cleared, a later
        // IsDirty is due to what the test did.
        Controller()->ClearDirty();
    }
    // Makes a new definition on every call, so two picks of "Stone" are different objects with
    // equal names. The highlight can return to Stone's slot only if slots are matched by value,
    // not by pointer. The sorting order 7 is the last number in the stored entry.
    ItemDefinition* Item(const std::string& name) {
        auto* d = engine::ScriptableObject::CreateInstance<ItemDefinition>();
        d->SetName(name);
        d->SetCategory(ItemCategory::Front);
        d->SetSortingOrder(7);
        d->SetSprite(AssetCache::Load("Sprites/Tiles/Front/" + name));
        return d;
    }
    void Pick(const std::string& name) {
        placement_->SetSelectedItem(Item(name));
        Frame();
    }
    // Returns a reference into the layout, so tests can overwrite an entry in place. The entry
    // list must exist and i must lie within it, as nothing is checked here.
    HotbarEntry& Entry(int i) { return *(*Controller()->data()->HotbarEntries)[static_cast<size_t>(i)]; }
    void Fill(int i, const std::string& name) { Entry(i) = HotbarEntry{name, name, 0, 7}; }
    HotbarSlotView* View(int i) { return hotbar_->Slots[static_cast<size_t>(i)].get(); }
    engine::Vector2 CentreOf(int i) {
        // Corners 0 and 2 lie diagonally opposite, so their mean is the slot's centre.
        const auto c = View(i)->GetComponent<engine::RectTransform>()->GetWorldCorners();
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    void ClickSlot(int i, int button = 0) {
        const engine::Vector2 at = CentreOf(i);
        Click(at.x, at.y, button);
    }
    std::string Current() const { return placement_->CurrentItem ? placement_->CurrentItem->name() : ""; }
    Hotbar* hotbar_ = nullptr;
    PlacementController* placement_ = nullptr;
};

TEST_F(HotbarTest, SlotsStoreSelectAndClearTheirEntriesInTheLayout) {
    ASSERT_TRUE(Controller()->data()->HotbarEntries);
    EXPECT_EQ(Controller()->data()->HotbarEntries->size(), 29u) << "a layout without entries gets 29 empty ones";
    EXPECT_FALSE(Controller()->IsDirty()) << "and is not changed by it";

    Pick("Stone");
    // Slot 2 is empty and Stone is current, so the click stores the item. The same click on a
    // filled slot, further down, selects what is stored there.
    ClickSlot(2);
    EXPECT_EQ(Entry(2), (HotbarEntry{"Stone", "Stone", 0, 7}));
    EXPECT_TRUE(Controller()->IsDirty());
    EXPECT_EQ(hotbar_->SelectedIndex, 2);

    Pick("Dirt");
    EXPECT_EQ(hotbar_->SelectedIndex, -1) << "an item in no slot takes the highlight away";
    ClickSlot(2);
    EXPECT_EQ(Current(), "Stone") << "a filled slot selects its item";
    EXPECT_FALSE(placement_->EraseMode);
    Pick("Dirt");
    // Slot 0 is free and slot 2 is taken, so the first empty slot is 0 and Stone's entry stays
    // untouched.
    Key(KeyCode::F);
    EXPECT_EQ(Entry(0).Name, "Dirt") << "F stores into the first empty slot";
    Pick("Stone");
    EXPECT_EQ(hotbar_->SelectedIndex, 2) << "the highlight follows the place tool";

    ClickSlot(2, 1);
    EXPECT_EQ(Entry(2), (HotbarEntry{"", "", 0, 0})) << "a right click empties it";
    EXPECT_EQ(hotbar_->SelectedIndex, -1);
    EXPECT_EQ(Current(), "Stone") << "and leaves the current item";
}

TEST_F(HotbarTest, KeysMoveAmongFilledSlotsWithoutWrapping) {
    struct Case {
        const char* label;
        bool expanded;
        std::vector<int> filled;
        int selected;
        KeyCode key;
        int expected;
    };
    const Case cases[] = {
        {"D to the next filled slot of the row", false, {0, 3}, 0, KeyCode::D, 3},
        {"A at the row's start stays", false, {0, 3}, 0, KeyCode::A, 0},
        {"collapsed, S finds no other row", false, {0, 7}, 0, KeyCode::S, 0},
        {"no selection: start from the first filled slot", false, {1, 4}, -1, KeyCode::D, 4},
        {"S from column 2 to the slot below", true, {2, 7}, 2, KeyCode::S, 7},
        {"S skips an empty row, nearest column, lower index on a tie", true, {2, 12, 14}, 2, KeyCode::S, 12},
        {"W goes up", true, {2, 12}, 12, KeyCode::W, 2},
        {"S at the last row stays", true, {2, 27}, 27, KeyCode::S, 27},
    };
    // A row has five slots, so index 7 is column 2 of the second row, right below 2. With 2, 12
    // and 14 filled, S from 2 finds the second row (5 to 9) empty. In the third, 12 is in the same
    // column and 14 two columns off, so 12 wins.
    for (const Case& c : cases) {
        for (int i = 0; i < Hotbar::EntryCount; ++i) Entry(i) = HotbarEntry{};
        // Slots of equal parity hold the same item, so 2, 12 and 14 are all "Dirt". The selection
        // must therefore be kept by index: looking it up by item would lead back to 2.
        for (int i : c.filled) Fill(i, i % 2 ? "Stone" : "Dirt");
        // The expanded state carries over from the previous case and the call only flips it, so it
        // is made just when the two differ.
        if (hotbar_->Expanded != c.expanded) hotbar_->ToggleExpanded();
        hotbar_->SelectedIndex = c.selected;
        if (c.selected >= 0) hotbar_->SelectIfFilled(c.selected);
        Frame();
        Key(c.key);
        EXPECT_EQ(hotbar_->SelectedIndex, c.expected == c.selected && c.selected < 0 ? -1 : c.expected) << c.label;
    }
}

TEST_F(HotbarTest, ALongPressTurnsTheRemoveModeOnAndSwallowsItsClick) {
    Fill(1, "Stone");
    Fill(3, "Dirt");
    // Fill writes to the layout without going through the hotbar, so the hotbar is refreshed
    // before its slots are used.
    hotbar_->Refresh();
    const engine::Vector2 at = CentreOf(1);
    Queue(engine::InputEvent::MouseMove(at));
    Queue(engine::InputEvent::MouseButtonDown(0));
    Frame(40);  // 0.66 s
    EXPECT_TRUE(hotbar_->RemoveMode);
    // In the remove mode a click empties its slot, so Stone would be lost at once if this release
    // still counted as one.
    Queue(engine::InputEvent::MouseButtonUp(0));
    Frame();
    EXPECT_EQ(Entry(1).Name, "Stone") << "the release does not click";
    EXPECT_TRUE(View(3)->RemoveMarker->activeSelf());
    EXPECT_FALSE(View(0)->RemoveMarker->activeSelf()) << "empty slots show no remove marker";
    Pick("Stone");
    // Slot 0 is empty and an item is current, so outside the remove mode F would store Stone
    // there.
    Key(KeyCode::F);
    EXPECT_EQ(Entry(0).Name, "") << "keys are idle in the remove mode";
    ClickSlot(3);
    EXPECT_EQ(Entry(3).Name, "") << "every click empties";
    hotbar_->ToggleRemoveMode();
    EXPECT_FALSE(hotbar_->RemoveMode);
}

TEST_F(HotbarTest, ExpandingGrowsThePanelAndMovesTheElementsBelowOnlyFromTheirBases) {
    engine::RectTransform* below = UiFixture::Rect("TagBar", hotbar_->transform(), {0, 1}, {0, 1}, {10, -60}, {100, 20});
    // The bar was added after the hotbar had been enabled. Switching the object off and on lets
    // the hotbar take it in with its base of -60.
    hotbar_->gameObject()->SetActive(false);
    hotbar_->gameObject()->SetActive(true);
    EXPECT_EQ(hotbar_->SlotPanel->sizeDelta().y, 40);
    EXPECT_FALSE(View(5)->gameObject()->activeSelf());
    hotbar_->ToggleExpanded();
    EXPECT_EQ(hotbar_->SlotPanel->sizeDelta().y, 216);
    // The panel grew by 216 - 40 = 176, and the bar moves down by as much: -60 - 176 = -236.
    EXPECT_EQ(below->anchoredPosition(), engine::Vector2(10, -236));
    EXPECT_TRUE(View(28)->gameObject()->activeSelf());
    // Slot 7 sits in column 2 of the second row: two steps of 44 from the left margin of 12, and
    // one step down.
    EXPECT_EQ(View(7)->GetComponent<engine::RectTransform>()->anchoredPosition(), engine::Vector2(12 + 44 * 2, -44));
    // Enabled again while expanded: the base stays the one first taken.
    hotbar_->gameObject()->SetActive(false);
    hotbar_->gameObject()->SetActive(true);
    hotbar_->ToggleExpanded();
    // Had the base been taken again while expanded, it would have been -236 and collapsing could
    // not bring the bar back to -60.
    EXPECT_EQ(below->anchoredPosition(), engine::Vector2(10, -60));
    EXPECT_EQ(hotbar_->SlotPanel->sizeDelta().y, 40);
}

} // namespace
} // namespace mireholt
