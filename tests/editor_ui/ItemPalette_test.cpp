// The palette in the drawer over our catalogue: tabs, button building, item choice, tags, reload.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PaletteFixture.h"
#include "editor/EditorNames.h"
#include "editor_ui/ItemListPanel.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"

namespace mireholt {
namespace {

// Tests the palette and its drawer over the fixture's five category lists. Opening a tab starts
// building its buttons over several frames, a click on a button sets the placement controller's
// current item, and selected tags replace the tab's container with a single filtered one. Drawer
// and palette both keep the shown tab, so tests change it through one and read it from the other.
// Much of this work is spread over frames, so the count passed to Frame between an action and its
// check is part of what is being tested.
class ItemPaletteTest : public PaletteFixture {
protected:
    engine::GameObject* Container(int tab) const { return Palette()->TabContainers[static_cast<size_t>(tab)].get(); }
    size_t ListSize(int tab) const { return palette_.lists[static_cast<size_t>(tab)]->Entries.size(); }
    // Finds a button by its object's name and returns null when there is none, which is also the
    // answer while the tab has not been built that far. Of several buttons with one name the first
    // is returned.
    ItemPaletteButton* ButtonNamed(int tab, const std::string& name) {
        for (auto* b : Buttons(Container(tab)))
            if (b->gameObject()->name() == name) return b;
        return nullptr;
    }
};

TEST_F(ItemPaletteTest, TheListsHoldEveryCatalogueRowUnderItsCategorysTab) {
    auto* catalogue = engine::Resources::LoadAsset<ItemListAsset>(ItemListPanel::ItemListAssetPath);
    ASSERT_NE(catalogue, nullptr);
    // Comparing the sum with the catalogue's size catches rows that were dropped or listed twice,
    // while the inner check catches rows under the wrong tab.
    size_t total = 0;
    for (int t = 0; t < 5; ++t) {
        total += ListSize(t);
        for (const PaletteEntry& e : palette_.lists[static_cast<size_t>(t)]->Entries)
            EXPECT_EQ(PaletteIndex::TabForCategory(e.Category), t) << e.DisplayName;
    }
    EXPECT_EQ(total, catalogue->Entries.size());
    // A refill gives the same lists, not doubled ones.
    palette_.itemLists->FillAll();
    size_t again = 0;
    for (int t = 0; t < 5; ++t) again += ListSize(t);
    EXPECT_EQ(again, total);
}

TEST_F(ItemPaletteTest, TheDrawerOpensOnEachTabAndBuildsItsButtonsSixteenAFrame) {
    Frame(1);
    for (int tab = 0; tab < 5; ++tab) {
        // Each pass opens the next tab while the previous one is still open, so from the second
        // pass on this is a switch and the drawer stays open throughout.
        Drawer()->TogglePanel(tab);
        EXPECT_TRUE(Drawer()->IsOpen);
        EXPECT_EQ(Drawer()->ShownPanel, tab);
        EXPECT_EQ(Drawer()->Title->text(), SideDrawer::DrawerTitles[tab]);
        EXPECT_EQ(Palette()->ShownContainer(), Container(tab));
        EXPECT_TRUE(Container(tab)->activeSelf());
        // Started in the click's frame: the first 16 at once, then 16 a frame.
        size_t expected = std::min<size_t>(16, ListSize(tab));
        EXPECT_EQ(Buttons(Container(tab)).size(), expected) << tab;
        // With 40 entries, for example, the counts would be 16, 32 and 40: the last step is cut to
        // what is left. A list of 16 or fewer skips the loop.
        while (expected < ListSize(tab)) {
            Frame(1);
            expected = std::min(expected + 16, ListSize(tab));
            EXPECT_EQ(Buttons(Container(tab)).size(), expected) << tab;
        }
        // One more frame after the last batch shows that building stops there and adds no surplus
        // buttons.
        Frame(1);
        EXPECT_EQ(Buttons(Container(tab)).size(), ListSize(tab));
    }
    // Guards the test's own worth: if no list were longer than one batch, the loop above would
    // never run.
    ASSERT_GT(ListSize(3), 16u) << "the Detail tab shows a second frame of building";
    // The open tab's button closes the drawer; its panel hides at once.
    Drawer()->TogglePanel(4);
    EXPECT_FALSE(Drawer()->IsOpen);
    EXPECT_EQ(Drawer()->ShownPanel, -1);
    EXPECT_FLOAT_EQ(Drawer()->Panel->anchoredPosition().x, SideDrawer::HiddenX);
}

TEST_F(ItemPaletteTest, TheContentPanelShowsHalfASecondAfterOpeningAndTheBackdropFollowsTheHandle) {
    Frame(1);
    Drawer()->TogglePanel(2);
    Frame(1);
    // The panel is still at its hidden position a frame after the click, since it waits for the
    // opening to finish.
    EXPECT_FLOAT_EQ(Drawer()->Panel->anchoredPosition().x, SideDrawer::HiddenX);
    Frame(40);
    EXPECT_FLOAT_EQ(Drawer()->Panel->anchoredPosition().x, SideDrawer::ShownX);
    EXPECT_FLOAT_EQ(Drawer()->Handle->anchoredPosition().x, -760.0f);
    // The backdrop fills the distance the handle has travelled: from -360 to -760 is 400. Its
    // position is half of that to the left, -200, which keeps its right edge in place.
    EXPECT_FLOAT_EQ(Drawer()->FillRect->sizeDelta().x, 400.0f);
    EXPECT_FLOAT_EQ(Drawer()->FillRect->anchoredPosition().x, -200.0f);
    EXPECT_FALSE(Drawer()->Animator->GetBool(std::string(SideDrawer::DrawerOpenParameter)));
    // Another tab: no animation, its own title.
    Drawer()->TogglePanel(3);
    EXPECT_EQ(Drawer()->Title->text(), "Detail");
    // Still false right after the switch, before any frame could have reset it, so the switch did
    // not start the opening again.
    EXPECT_FALSE(Drawer()->Animator->GetBool(std::string(SideDrawer::DrawerOpenParameter)));
    // A close within half a second of opening stops the opening: the panel stays hidden.
    Drawer()->Close();
    Drawer()->TogglePanel(1);
    // Two frames are far less than the half second the panel waits, so the opening is still
    // pending when the drawer closes.
    Frame(2);
    Drawer()->Close();
    // Waits past the moment at which the panel would have appeared. An opening that was not
    // stopped would show up here as ShownX.
    Frame(40);
    EXPECT_FLOAT_EQ(Drawer()->Panel->anchoredPosition().x, SideDrawer::HiddenX);
    EXPECT_FLOAT_EQ(Drawer()->Handle->anchoredPosition().x, -360.0f);
    EXPECT_FLOAT_EQ(Drawer()->FillRect->sizeDelta().x, 0.0f);
}

TEST_F(ItemPaletteTest, AClickMakesTheItemCurrentAndGreysItsButtonUntilAnotherIsChosen) {
    Frame(1);
    Drawer()->TogglePanel(2);
    // Long enough for the panel to arrive and the first batches of buttons to be built, so both
    // names can be found and clicked.
    Frame(40);
    ItemPaletteButton* wall = ButtonNamed(2, "Stone Wall");
    ItemPaletteButton* moss = ButtonNamed(2, "Moss Wall");
    ASSERT_TRUE(wall && moss);
    Click(wall->gameObject());
    ASSERT_TRUE(placement_->CurrentItem);
    EXPECT_EQ(placement_->CurrentItem->name(), "Stone Wall");
    EXPECT_EQ(placement_->CurrentItem->category(), ItemCategory::Back);
    EXPECT_EQ(ui_.itemLabel->text(), "Stone Wall");
    // The current item changes with the click itself, but the grey state is only checked after a
    // further frame.
    Frame(1);
    EXPECT_FALSE(wall->Button->interactable());
    EXPECT_TRUE(moss->Button->interactable());
    Click(moss->gameObject());
    Frame(1);
    EXPECT_TRUE(wall->Button->interactable());
    EXPECT_FALSE(moss->Button->interactable());
    EXPECT_EQ(placement_->CurrentItem->name(), "Moss Wall");
}

TEST_F(ItemPaletteTest, AVariantIsUndoneWhenTheItemStopsBeingCurrent) {
    Frame(1);
    Drawer()->TogglePanel(0);
    Frame(2);
    ItemPaletteButton* stone = ButtonNamed(0, "Stone");
    ItemPaletteButton* brick = ButtonNamed(0, "Brick");
    ASSERT_TRUE(stone && brick);
    // OnClick is called directly, so the button need not be on screen and two frames of building
    // are enough.
    stone->OnClick();
    Frame(1);
    auto own = stone->Definition->sprite();
    // The variant is written into the definition that the button keeps using. Unless it is undone,
    // the changed picture would stay with Stone after another item is chosen.
    stone->Definition->SetSprite(AssetCache::Load("Sprites/Variants/Stone 2"));
    brick->OnClick();
    Frame(1);
    EXPECT_EQ(stone->Definition->sprite(), own);
    // The icon is checked apart from the definition because it holds a sprite of its own that has
    // to be set back as well.
    EXPECT_EQ(stone->Icon->sprite(), own);
}

TEST_F(ItemPaletteTest, TagsGiveNameSortedListsThatMoveOnToTheNextTabWithResults) {
    Frame(1);
    Drawer()->TogglePanel(0);
    Frame(1);
    Palette()->ToggleTag("Light");
    // The first tab has a match, so the palette stays where it is and only the container changes.
    EXPECT_EQ(Palette()->CurrentPanel, 0);
    EXPECT_EQ(Palette()->ShownContainer(), Palette()->FilteredContainer.get());
    EXPECT_EQ(Names(Buttons(Palette()->FilteredContainer.get())), std::vector<std::string>{"Lava"});
    // Markers are on no Front, Middle or Back item: the palette moves to Detail and says so.
    Palette()->ToggleTag("Light");
    // Light has been switched off just before, so Markers is the only tag here and the result is
    // not a mix of both.
    Palette()->ToggleTag("Markers");
    EXPECT_EQ(Palette()->CurrentPanel, 3);
    // The move began in the palette, so the drawer's panel and title have to follow it, not only
    // the palette's own.
    EXPECT_EQ(Drawer()->ShownPanel, 3);
    EXPECT_EQ(Drawer()->Title->text(), "Detail");
    EXPECT_EQ(Palette()->TitleText->text(), ItemPalettePanel::PaletteTitles[3]);
    EXPECT_EQ(Names(Buttons(Palette()->FilteredContainer.get())), std::vector<std::string>{"Flag Pole"});
    // From Overlay the search wraps round to the first tab with a result.
    Palette()->ClearTags();
    Drawer()->TogglePanel(4);
    // Overlay is the last tab and has no match for this tag, so the search goes on at tab 0, where
    // Front already has six.
    Palette()->SetTag("Stone", true);
    EXPECT_EQ(Palette()->CurrentPanel, 0);
    EXPECT_EQ(Names(Buttons(Palette()->FilteredContainer.get())),
              (std::vector<std::string>{"Brick", "Coal Ore", "Gem", "Gold Ore", "Hot Rock", "Stone"}));
    // An alternative group widens the list; the pool keeps its buttons and hides the rest.
    const size_t pooled = Palette()->FilteredButtons.size();
    Palette()->SetTag("Ores and gems", true);
    // Stone is removed only after the second tag is on, so the selection never becomes empty in
    // between and the filtered list stays in use.
    Palette()->SetTag("Stone", false);
    EXPECT_EQ(Names(Buttons(Palette()->FilteredContainer.get())), (std::vector<std::string>{"Coal Ore", "Gem", "Gold Ore"}));
    // Only three buttons show now, but the pool still holds those made for the longer list, ready
    // for the next filter.
    EXPECT_EQ(Palette()->FilteredButtons.size(), pooled);
    // Clearing never moves the palette and shows the tab's own container again.
    Palette()->ClearTags();
    EXPECT_EQ(Palette()->CurrentPanel, 0);
    EXPECT_EQ(Palette()->ShownContainer(), Container(0));
    // With tags selected an extra panel shows as it is.
    Palette()->SetTag("Stone", true);
    // Panel 5 lies beyond the five category tabs 0 to 4 and has no item list to filter, so the
    // selected tag does not replace it.
    Palette()->SetPanel(5);
    EXPECT_EQ(Palette()->ShownContainer(), palette_.extraPanel5);
}

TEST_F(ItemPaletteTest, TheTagBarHasAToggleForEveryGroupThatFollowsTheSelection) {
    Frame(1);
    const std::vector<std::string> names = Palette()->TagNames();
    ASSERT_FALSE(names.empty());
    // Asserted, not just expected, because the loop below indexes both lists with the same i.
    ASSERT_EQ(Palette()->TagToggles.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        engine::Toggle* t = Palette()->TagToggles[i].get();
        EXPECT_EQ(t->gameObject()->name(), names[i]);
        // Right after the clear button, in tag order.
        EXPECT_EQ(t->transform()->GetSiblingIndex(), static_cast<int>(i) + 1);
    }
    engine::Toggle* fire = Palette()->TagToggles[1].get();
    // Changing the toggle must reach the palette's set of active tags. The clear button further
    // down tests the opposite way, from the set back to the toggle.
    fire->SetIsOn(true);
    EXPECT_TRUE(Palette()->ActiveTags.count(names[1]));
    EXPECT_EQ(Palette()->ToggleGraphics[fire]->color(), ItemPalettePanel::TagOnColour);
    // The clear button takes the same colour while a tag is selected, so it shows whether there is
    // anything to clear.
    EXPECT_EQ(Palette()->ClearTagsGraphic->color(), ItemPalettePanel::TagOnColour);
    Palette()->ClearTagsButton->onClick().Invoke();
    EXPECT_TRUE(Palette()->ActiveTags.empty());
    EXPECT_FALSE(fire->isOn());
    EXPECT_EQ(Palette()->ToggleGraphics[fire]->color(), ItemPalettePanel::TagOffColour);
    // The tag panel button shows and hides the panel.
    EXPECT_FALSE(Palette()->TagPanel->gameObject()->activeSelf());
    Palette()->TagPanelButton->onClick().Invoke();
    EXPECT_TRUE(Palette()->TagPanel->gameObject()->activeSelf());
}

TEST_F(ItemPaletteTest, TheReloadResolvesAndBuildsEverythingWithProgressThatEndsAtOne) {
    std::vector<float> reports;
    engine::IEnumerator reload = Palette()->ReloadCatalogue([&](float p) { reports.push_back(p); });
    int frames = 0;
    // The reload is an enumerator stepped by hand: a MoveNext runs it up to its next pause, then a
    // frame passes. The limit of 100 keeps a reload that never ends from hanging the test.
    while (reload.MoveNext() && frames < 100) {
        Frame(1);
        ++frames;
    }
    ASSERT_FALSE(reports.empty());
    EXPECT_FLOAT_EQ(reports.front(), 0.0f);
    EXPECT_FLOAT_EQ(reports.back(), 1.0f);
    // Sorted here means never falling. Equal neighbours are allowed, so a step that makes no
    // progress may report the same value again.
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_FALSE(Palette()->Reloading);
    EXPECT_EQ(Palette()->RemainingButtons(), 0);
    EXPECT_TRUE(Palette()->CollectUnresolvedEntries().empty());
    // No tab was opened in this test, so these buttons were built by the reload alone.
    for (int t = 0; t < 5; ++t) EXPECT_EQ(Buttons(Container(t)).size(), ListSize(t));
    // Nothing left: 1 at once and at the end.
    reports.clear();
    engine::IEnumerator again = Palette()->ReloadCatalogue([&](float p) { reports.push_back(p); });
    while (again.MoveNext()) Frame(1);
    EXPECT_EQ(reports, (std::vector<float>{1.0f, 1.0f}));
}

TEST_F(ItemPaletteTest, ATabWithoutAContainerIsLeftOutOfTheProgressSoItStillEndsAtOne) {
    Frame(1);
    // Without its container, tab 4 has nowhere to put buttons, and its entries can never be
    // finished.
    engine::Object::DestroyImmediate(Container(4));
    std::vector<float> reports;
    engine::IEnumerator reload = Palette()->ReloadCatalogue([&](float p) { reports.push_back(p); });
    while (reload.MoveNext()) Frame(1);
    EXPECT_FLOAT_EQ(reports.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    // The entries of tab 4 still count as remaining. Progress measured against that number would
    // stop short of 1, so the reload has to leave them out of its total.
    EXPECT_GT(Palette()->RemainingButtons(), 0);
}

TEST_F(ItemPaletteTest, EveryCatalogueItemHasAButtonThatMakesItCurrent) {
    // A null callback is allowed: the reload then runs without reporting.
    engine::IEnumerator reload = Palette()->ReloadCatalogue(nullptr);
    while (reload.MoveNext()) Frame(1);
    for (int t = 0; t < 5; ++t) {
        for (const PaletteEntry& e : palette_.lists[static_cast<size_t>(t)]->Entries) {
            // With the reload run to its end, a missing button means an entry was skipped, not
            // that it is still waiting for its batch.
            ItemPaletteButton* b = ButtonNamed(t, e.DisplayName);
            ASSERT_NE(b, nullptr) << e.DisplayName;
            b->OnClick();
            ASSERT_TRUE(placement_->CurrentItem) << e.DisplayName;
            EXPECT_EQ(placement_->CurrentItem->name(), e.DisplayName);
            EXPECT_TRUE(b->Icon->sprite()) << e.DisplayName;
        }
    }
}

TEST_F(ItemPaletteTest, ATabSwitchScrollsTheNewListToItsTopAFrameLater) {
    // Taller than the view.
    CategoryItemList* detail = palette_.lists[3];
    // The extra rows reuse the asset key of the first Detail entry, so they need no assets of
    // their own. They are added before the tab is first opened, so its buttons are built along
    // with the rest.
    for (int i = 0; i < 40; ++i) detail->Add(ItemListEntry{"Extra " + std::to_string(i), detail->Entries[0].AssetKey, "", ItemCategory::Detail, 6});
    Frame(1);
    Drawer()->TogglePanel(3);
    // Detail now has more than 40 rows, so it takes at least three batches. The 45 frames cover
    // those and the opening of the drawer.
    Frame(45);
    engine::ScrollRect* scroll = Palette()->Scroll.get();
    ASSERT_EQ(scroll->content(), dynamic_cast<engine::RectTransform*>(Container(3)->transform()));
    // Position 0 is the bottom of the list and 1 the top, so the list starts out as far from the
    // expected result as it can be.
    scroll->SetVerticalNormalizedPosition(0.0f);
    Drawer()->TogglePanel(0);
    // Leaves the tab and returns with no frame in between. The scroll view's content must follow
    // at once, while the position is only checked after the frames below.
    Drawer()->TogglePanel(3);
    EXPECT_EQ(scroll->content(), dynamic_cast<engine::RectTransform*>(Container(3)->transform()));
    Frame(2);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
}

TEST_F(ItemPaletteTest, ContainersThatComeWithTheSceneAreBoundInPlaceOfNewButtons) {
    // A second palette over the same lists whose five containers hold one indexed button a line,
    // the last tab `missing` short.
    auto prebuiltPalette = [&](const std::string& name, size_t missing) {
        auto* root = engine::GameObject::NewWith<engine::RectTransform>(name);
        root->transform()->SetParent(Find("DrawerPanel")->transform(), false);
        // The object stays inactive while it is being filled. The palette would otherwise start as
        // soon as it is added, before its lists and prefabs are set.
        root->SetActive(false);
        for (int t = 0; t < 5; ++t) {
            auto* container =
                engine::GameObject::NewWith<engine::RectTransform>(std::string(ItemPalettePanel::TabContainerNames[t]));
            container->transform()->SetParent(root->transform(), false);
            // The missing count is added to i, not subtracted from the unsigned list size, so a
            // short list cannot wrap round to a huge number. With 10 entries and one missing, i
            // runs from 0 to 8.
            for (size_t i = 0; i + (t == 4 ? missing : 0) < ListSize(t); ++i) {
                auto* b = engine::GameObject::NewWith<engine::RectTransform>("Prebuilt");
                b->transform()->SetParent(container->transform(), false);
                b->AddComponent<engine::Button>();
                // The indices tie the button to a tab and a row, but it has no definition yet.
                // Filling that in is left to the palette.
                b->AddComponent<ItemPaletteButton>()->SetIndices(t, static_cast<int>(i));
            }
        }
        auto* p = root->AddComponent<ItemPalettePanel>();
        for (int t = 0; t < 5; ++t) p->TabLists[static_cast<size_t>(t)] = palette_.lists[static_cast<size_t>(t)];
        p->ContainerPrefab = Palette()->ContainerPrefab;
        p->ButtonPrefab = Palette()->ButtonPrefab;
        // Activation comes last: the palette now finds its containers, lists and prefabs together.
        root->SetActive(true);
        return p;
    };
    ItemPalettePanel* prebuilt = prebuiltPalette("PrebuiltPalette", 0);
    ItemPalettePanel* shortOne = prebuiltPalette("ShortPalette", 1);
    Frame(3);
    ASSERT_TRUE(prebuilt->ContainersFromScene);
    // Waiting buttons are bound in list order; none is added.
    auto buttons = prebuilt->TabContainers[0]->GetComponentsInChildren<ItemPaletteButton>(true);
    // An equal count shows that the waiting buttons were used and no new ones were put beside
    // them.
    ASSERT_EQ(buttons.size(), ListSize(0));
    for (size_t i = 0; i < buttons.size(); ++i) {
        ASSERT_TRUE(buttons[i]->Definition) << i;
        EXPECT_EQ(buttons[i]->Definition->name(), palette_.lists[0]->Entries[i].DisplayName);
    }
    // One container short of buttons: fresh containers for every tab, the scene's stay hidden.
    EXPECT_FALSE(shortOne->ContainersFromScene);
    // The first tab had its full set of buttons and only the last was short, yet this container is
    // a new one too: the choice is made for the five tabs together, not tab by tab.
    EXPECT_EQ(Names(Buttons(shortOne->TabContainers[0].get())).size(), ListSize(0));
    EXPECT_NE(shortOne->TabContainers[0]->transform()->GetChild(0)->gameObject()->name(), "Prebuilt");
}

} // namespace
} // namespace mireholt
