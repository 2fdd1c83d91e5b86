#pragma once
#include <memory>
#include <string>
#include <vector>

#include "editor/ItemDefinition.h"
#include "editor_ui/EditorUiLookup.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace mireholt {

class EditorHud;
class PlacementController;

// One look of the current item: a click gives the item this sprite (and ends erase mode). The
// button is greyed while it is the look the item shows.
class VariantOptionButton : public engine::MonoBehaviour {
public:
    std::shared_ptr<engine::Sprite> Sprite;
    // The last image below the option, taken at start.
    engine::Ref<engine::Image> Image;
    // The first button below the option, taken at start.
    engine::Ref<engine::Button> Button;
    engine::Ref<PlacementController> Placement;
    // Told after a click, so that every option shows the new choice.
    engine::Ref<engine::MonoBehaviour> Picker;

    void Start() override;
    void OnEnable() override { RefreshInteractable(); }
    void RefreshInteractable();
    void OnClick();

    std::string TypeName() const override { return "VariantOptionButton"; }

private:
    OwnedListener<engine::Button> click_;
};

// Offers up to six looks of the place tool's current item: its own sprite and its numbered
// variants of the content (Sprites/Variants/<item> 1 to 5), one option each. Q and E step through
// them, 1 to 6 and the six variant bindings choose one; the keys are idle while the head-up
// display blocks input. A choice changes the item's sprite in place; when another item becomes
// current, the previous one gets back the sprite it had when it was shown. Main thread only.
class VariantPicker : public engine::MonoBehaviour {
public:
    static constexpr int MaxOptions = 6;

    engine::Ref<engine::GameObject> OptionPrefab;
    std::vector<std::shared_ptr<engine::Sprite>> Options;
    std::vector<engine::Ref<engine::GameObject>> OptionObjects;
    engine::Ref<PlacementController> Placement;
    engine::Ref<ItemDefinition> ShownItem;
    engine::Ref<EditorHud> Hud;

    void OnEnable() override;
    void Update() override;

    // The options of ShownItem: nothing without one.
    void Rebuild();
    // The category's sprite of the item, else its own sprite.
    static std::shared_ptr<engine::Sprite> BaseSprite(const ItemDefinition& item);
    void AddOption(const std::shared_ptr<engine::Sprite>& sprite);
    // Chooses the option before (-1) or after (+1) the current look, wrapping.
    void Cycle(int step);
    // Chooses option n (0 to 5); nothing when there is none.
    void Choose(int option);
    // Every option's greyed state, after a choice.
    void RefreshOptions();

    std::string TypeName() const override { return "VariantPicker"; }

private:
    void Follow(ItemDefinition* item);

    // The sprite ShownItem had when it was shown.
    std::shared_ptr<engine::Sprite> shownSprite_;
};

} // namespace mireholt
