// The current item's looks: options from the content's variants, keys, and giving looks back.
#include "editor_ui/VariantPicker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaletteFixture.h"
#include "editor_ui/EditorHud.h"
#include "editor_ui/SearchPanel.h"
#include "shell/KeyBindings.h"

namespace mireholt {
namespace {

// Drives the picker through the placement tool's current item and real key events, then reads the
// result from the item's sprite.
class VariantPickerTest : public PaletteFixture {
protected:
    VariantPicker* Picker() const { return palette_.variants; }
    // Makes the catalogue's item of that name current and lets the picker see it.
    ItemDefinition* Choose(const std::string& name) {
        ItemDefinition* d = ItemPaletteButton::FindDefinitionByName(
            {palette_.lists[0], palette_.lists[1], palette_.lists[2], palette_.lists[3], palette_.lists[4]}, name);
        // The picker is not told of the change directly; the frame that follows is when it notices
        // the new item.
        placement_->SetSelectedItem(d);
        Frame();
        return d;
    }
    std::vector<std::string> Options() const {
        std::vector<std::string> out;
        for (const auto& o : Picker()->OptionObjects) out.push_back(o->name());
        return out;
    }
    std::string Look() const { return placement_->CurrentItem->sprite()->name(); }
    // Press and release fall in separate frames, so each call counts as one new key press.
    void Press(engine::KeyCode key) {
        Queue(engine::InputEvent::KeyDown(key));
        Frame();
        Queue(engine::InputEvent::KeyUp(key));
        Frame();
    }
    // The option in use is the one that can't be pressed, so the single false marks the current
    // look.
    std::vector<bool> Interactable() const {
        std::vector<bool> out;
        for (const auto& o : Picker()->OptionObjects) out.push_back(o->GetComponent<engine::Button>()->interactable());
        return out;
    }
};

TEST_F(VariantPickerTest, AnItemOffersItsOwnLookAndItsNumberedVariantsInOrder) {
    Frame();
    Choose("Flower");
    // There is no third variant, and the gap doesn't end the list.
    EXPECT_EQ(Options(), (std::vector<std::string>{"Flower", "Flower 1", "Flower 2", "Flower 4"}));
    // Number keys count positions, with the item's own look as the first: 4 takes index 3.
    Press(engine::KeyCode::Alpha4);
    EXPECT_EQ(Look(), "Flower 4");
    EXPECT_EQ(Interactable(), (std::vector<bool>{true, true, true, false}));
    // There are only four options, so the fifth key changes nothing.
    Press(engine::KeyCode::Alpha5);
    EXPECT_EQ(Look(), "Flower 4");
    // A click on another option: every option shows the new choice.
    Picker()->OptionObjects[1]->GetComponent<VariantOptionButton>()->OnClick();
    EXPECT_EQ(Look(), "Flower 1");
    EXPECT_EQ(Interactable(), (std::vector<bool>{true, false, true, true}));
}

TEST_F(VariantPickerTest, QAndEStepThroughTheLooksAndWrap) {
    Frame();
    Choose("Brick");
    ASSERT_EQ(Options(), (std::vector<std::string>{"Brick", "Brick 1", "Brick 2"}));
    Press(engine::KeyCode::Alpha3);
    EXPECT_EQ(Look(), "Brick 2");
    // From index 2 of three, E wraps to 0, and Q then goes from 0 back to 2.
    Press(engine::KeyCode::E);
    EXPECT_EQ(Look(), "Brick");
    Press(engine::KeyCode::Q);
    EXPECT_EQ(Look(), "Brick 2");
    Press(engine::KeyCode::Q);
    EXPECT_EQ(Look(), "Brick 1");
    // A look that is no option: E takes the second option, Q the last.
    placement_->CurrentItem->SetSprite(AssetCache::Load("Sprites/Tiles/Front/Stone"));
    // An unknown look steps as if it were index 0, so E gives 1 and Q wraps to 2.
    Press(engine::KeyCode::E);
    EXPECT_EQ(Look(), "Brick 1");
    // Set again because the E above put a real option back on the item.
    placement_->CurrentItem->SetSprite(AssetCache::Load("Sprites/Tiles/Front/Stone"));
    Press(engine::KeyCode::Q);
    EXPECT_EQ(Look(), "Brick 2");
}

TEST_F(VariantPickerTest, ABindingChoosesAndAChoiceWhileErasingEndsErasing) {
    Frame();
    Choose("Stone");
    // The rebound key takes the third option, index 2, which is Stone 2.
    KeyBindings::Instance()->Variant3 = engine::KeyCode::K;
    // Switched on after Choose, so that only the key press can end it.
    placement_->EraseMode = true;
    Press(engine::KeyCode::K);
    EXPECT_EQ(Look(), "Stone 2");
    EXPECT_FALSE(placement_->EraseMode);
}

TEST_F(VariantPickerTest, KeysAreIdleWhileTheDisplayBlocksButTheOptionsFollowTheItem) {
    Frame();
    Choose("Stone");
    // Typing in the search box blocks.
    Click(palette_.search->QueryField->gameObject());
    Frame();
    // Without this the unchanged look below would prove nothing.
    ASSERT_TRUE(tools_.hud->IsUiBlocking());
    Press(engine::KeyCode::E);
    Press(engine::KeyCode::Alpha2);
    EXPECT_EQ(Look(), "Stone");
    Choose("Brick");
    EXPECT_EQ(Options().size(), 3u);
    // Typing has to end here, or E would be ignored for that reason and not for want of a second
    // look.
    palette_.search->QueryField->DeactivateInputField();
    // One look only: nothing to step through, and nothing shown.
    Choose("Sand");
    ASSERT_EQ(Options(), std::vector<std::string>{"Sand"});
    // The single option exists but stays hidden.
    EXPECT_FALSE(Picker()->OptionObjects[0]->activeSelf());
    Press(engine::KeyCode::E);
    EXPECT_EQ(Look(), "Sand");
}

// A look is written into the catalogue's own definition, so without the reset Stone would still
// wear its variant when chosen again.
TEST_F(VariantPickerTest, TheItemLeftBehindGetsItsOwnLookBack) {
    Frame();
    ItemDefinition* stone = Choose("Stone");
    Press(engine::KeyCode::Alpha2);
    EXPECT_EQ(stone->sprite()->name(), "Stone 1");
    Choose("Brick");
    EXPECT_EQ(stone->sprite()->name(), "Stone");
}

} // namespace
} // namespace mireholt
