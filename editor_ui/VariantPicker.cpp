/*
 * Builds one option object per distinct sprite of the current item and applies a chosen sprite to
 * the item itself. Mouse clicks, number keys, bindings and stepping all end in the option's click
 * handler, which then has the picker refresh every button. The picker compares the tool's current
 * item with the one it shows each frame; on a change it restores the old item's sprite before it
 * remembers the new one's and rebuilds the options.
 */
#include "editor_ui/VariantPicker.h"

#include "editor/EditorNames.h"
#include "editor/PlacementController.h"
#include "editor_ui/EditorHud.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "shell/AssetCache.h"
#include "shell/KeyBindings.h"
#include "shell/LegacyInput.h"

namespace mireholt {

void VariantOptionButton::Start() {
    auto images = gameObject()->GetComponentsInChildren<engine::Image>(false);
    // The last image found is the one that shows the sprite, so images earlier in the search
    // order, such as a frame, keep their own.
    if (!images.empty()) Image = images.back();
    Button = GetComponentInChildren<engine::Button>(false);
    if (Image) Image->SetSprite(Sprite);
    if (Button) {
        const engine::Ref<VariantOptionButton> self(this);
        click_.Id = Button->onClick().AddListener([self] {
            if (self) self->OnClick();
        });
        click_.Owner = Button;
    }
    RefreshInteractable();
}

void VariantOptionButton::RefreshInteractable() {
    // Also covers a call from OnEnable before Start has found the button or Rebuild has set the
    // tool.
    if (!Button || !Placement || !Placement->CurrentItem) return;
    // In erase mode even the look already shown stays clickable, because the click is also the way
    // out of that mode.
    Button->SetInteractable(Placement->EraseMode || Placement->CurrentItem->sprite() != Sprite);
}

void VariantOptionButton::OnClick() {
    if (!Placement || !Placement->CurrentItem) return;
    // Uses nothing that Start looks up, so a choice by key also works on an option that was never
    // active.
    Placement->CurrentItem->SetSprite(Sprite);
    if (Placement->EraseMode) Placement->SetSelectedItem(Placement->CurrentItem.get());
    // Without a picker to tell, the option can update only its own button.
    if (auto* picker = dynamic_cast<VariantPicker*>(Picker.get()))
        picker->RefreshOptions();
    else
        RefreshInteractable();
}

void VariantPicker::OnEnable() {
    if (Placement) Follow(Placement->CurrentItem.get());
}

void VariantPicker::Follow(ItemDefinition* item) {
    if (item == ShownItem.get()) return;
    // The item left behind shows its own look again.
    if (ItemDefinition* old = ShownItem.get(); old && shownSprite_ && old->sprite() != shownSprite_)
        old->SetSprite(shownSprite_);
    ShownItem = item;
    shownSprite_ = item ? item->sprite() : nullptr;
    Rebuild();
}

void VariantPicker::Update() {
    if (!Placement) return;
    // Comes before the block check, so the options follow the item even while the keys are idle.
    if (Placement->CurrentItem.get() != ShownItem.get()) Follow(Placement->CurrentItem.get());
    if (Hud && Hud->IsUiBlocking()) return;
    // Each handled key returns, so one frame makes at most one choice; Q goes before E, and both
    // before the numbers.
    if (LegacyInput::GetKeyDown(engine::KeyCode::Q)) {
        Cycle(-1);
        return;
    }
    if (LegacyInput::GetKeyDown(engine::KeyCode::E)) {
        Cycle(+1);
        return;
    }
    const engine::Ref<KeyBindings> bindings = KeyBindings::Instance();
    const engine::KeyCode bound[MaxOptions] = {
        bindings ? bindings->Variant1 : engine::KeyCode::None, bindings ? bindings->Variant2 : engine::KeyCode::None,
        bindings ? bindings->Variant3 : engine::KeyCode::None, bindings ? bindings->Variant4 : engine::KeyCode::None,
        bindings ? bindings->Variant5 : engine::KeyCode::None, bindings ? bindings->Variant6 : engine::KeyCode::None};
    for (int n = 0; n < MaxOptions; ++n) {
        // Relies on the digit key codes being consecutive: n = 2 gives the key for 3. The digits
        // work without any bindings object.
        const auto digit = static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha1) + n);
        if (LegacyInput::GetKeyDown(digit) || (bindings && KeyBindings::IsDown(bound[n]))) {
            Choose(n);
            return;
        }
    }
}

std::shared_ptr<engine::Sprite> VariantPicker::BaseSprite(const ItemDefinition& item) {
    const std::string key = std::string(EditorNames::CategorySpritePrefix) + ItemCategories::Name(item.category()) +
                            std::string(EditorNames::CategorySpriteSeparator) + item.name();
    if (auto sprite = AssetCache::Load(key)) return sprite;
    // The fallback is the sprite the item has at this moment; Follow restores only the item left
    // behind, not the new one.
    return item.sprite();
}

void VariantPicker::AddOption(const std::shared_ptr<engine::Sprite>& sprite) {
    if (!sprite) return;
    // Sprites are compared by pointer, so two names that load the same object give one option.
    for (const auto& o : Options)
        if (o == sprite) return;
    Options.push_back(sprite);
}

void VariantPicker::Rebuild() {
    if (!ShownItem) return;
    Options.clear();
    for (auto& go : OptionObjects)
        if (go) engine::Object::Destroy(go.get());
    OptionObjects.clear();
    // Position 0 is the base look and 1 to 5 are the numbered variants. Missing ones leave no gap:
    // with only variants 1 and 3 present the options are base, 1, 3, and the key for 3 chooses
    // variant 3 as the third option.
    for (int i = 0; i < MaxOptions; ++i) {
        if (i == 0) {
            AddOption(BaseSprite(*ShownItem));
            continue;
        }
        AddOption(AssetCache::Load(std::string(EditorNames::SpriteKeySecondFallbackPrefix) + ShownItem->name() +
                                   std::string(EditorNames::VariantIndexSeparator) + std::to_string(i)));
    }
    for (const auto& sprite : Options) {
        if (!OptionPrefab) break;
        engine::GameObject* option = engine::Instantiate(OptionPrefab.get(), transform());
        option->SetName(sprite->name());
        auto* button = option->AddComponent<VariantOptionButton>();
        // These fields must be set before the option's Start, which passes the sprite to the
        // image.
        button->Sprite = sprite;
        button->Placement = Placement;
        button->Picker = this;
        OptionObjects.emplace_back(option);
    }
    // A single look is nothing to choose from: the keys still reach it, the screen shows nothing.
    if (OptionObjects.size() < 2)
        for (auto& go : OptionObjects) go->SetActive(false);
    // The list serves only while building; each option's component holds its own share of its
    // sprite.
    Options.clear();
}

void VariantPicker::Choose(int option) {
    // Keys can ask for more options than exist, so a number past the end or a destroyed option
    // does nothing.
    if (option < 0 || option >= static_cast<int>(OptionObjects.size()) || !OptionObjects[static_cast<size_t>(option)]) return;
    if (auto* b = OptionObjects[static_cast<size_t>(option)]->GetComponent<VariantOptionButton>()) b->OnClick();
}

void VariantPicker::Cycle(int step) {
    if (!Placement || !Placement->CurrentItem || OptionObjects.size() < 2) return;
    const int count = static_cast<int>(OptionObjects.size());
    // If no option matches the item's sprite, stepping starts from the first.
    int current = 0;
    for (int i = 0; i < count; ++i) {
        auto* b = OptionObjects[static_cast<size_t>(i)] ? OptionObjects[static_cast<size_t>(i)]->GetComponent<VariantOptionButton>()
                                                         : nullptr;
        if (b && b->Sprite == Placement->CurrentItem->sprite()) {
            current = i;
            break;
        }
    }
    // Adding the count keeps the left side of % from going negative: with four options, back from
    // 0 is (0 + 4 - 1) % 4 = 3, and forward from 3 is 8 % 4 = 0.
    Choose((current + count + step) % count);
}

// Every option is visited because a choice changes two of them: the new look greys out and the
// previous one becomes clickable again.
void VariantPicker::RefreshOptions() {
    for (auto& go : OptionObjects)
        if (go)
            if (auto* b = go->GetComponent<VariantOptionButton>()) b->RefreshInteractable();
}

} // namespace mireholt
