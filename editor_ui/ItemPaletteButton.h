#pragma once
#include <array>
#include <string>

#include "editor/CategoryItemList.h"
#include "editor/ItemDefinition.h"
#include "editor_ui/EditorUiLookup.h"
#include "editor_ui/PaletteEntryRef.h"
#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TMP_Text.h"

namespace mireholt {

class PlacementController;

// The button of one catalogue item: shows the item's own sprite as its icon, makes the item the
// place tool's current item when clicked, and stays greyed (not interactable) while it is. When
// the item stops being current, a variant chosen for it meanwhile is undone. Main thread only.
class ItemPaletteButton : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Image> Icon;
    // Shows the item's name when set.
    engine::Ref<engine::TMP_Text> Label;
    // Taken from the own object when not set.
    engine::Ref<engine::Button> Button;
    engine::Ref<ItemDefinition> Definition;
    // The catalogue line bound by the palette, or none.
    PaletteEntryRef Entry;
    // Set in the scene for prebuilt buttons; -1 when not set.
    int ListIndex = -1;
    int ItemIndex = -1;
    // Searched by the own object's name when the button has neither definition nor line.
    std::array<engine::Ref<CategoryItemList>, 5> TabLists;
    // Found on the object named EditorNames::PlacementControllerObjectName when not set.
    engine::Ref<PlacementController> Placement;
    bool Initialised = false;

    void Start() override { Init(); }
    void Update() override;

    // Binds the button to a line (Definition cleared) and sets it up again.
    void SetEntry(const PaletteEntryRef& entry, PlacementController* placement);
    // Binds the button to a definition (line cleared) and sets it up again.
    void SetDefinition(ItemDefinition* definition, PlacementController* placement);
    void SetIndices(int listIndex, int itemIndex) {
        ListIndex = listIndex;
        ItemIndex = itemIndex;
    }
    bool HasIndices() const { return ListIndex >= 0 && ItemIndex >= 0; }

    // Resolves the definition, shows its own sprite, finds the controller and the button and adds
    // the click handler once. A prebuilt button with indices waits until it is bound.
    void Init();
    // The item becomes current (erase mode ends); nothing without a controller or a definition.
    void OnClick();

    // The definition of the first line of the lists (in order) whose display name equals name
    // exactly; none when no line does.
    static ItemDefinition* FindDefinitionByName(const std::array<engine::Ref<CategoryItemList>, 5>& lists,
                                                const std::string& name);

    std::string TypeName() const override { return "ItemPaletteButton"; }

private:
    // The sprite the item shows of its own: the line's base sprite, else the definition's sprite
    // when the button was set up.
    ItemDefinition::SpritePtr OwnSprite() const;

    OwnedListener<engine::Button> click_;
    ItemDefinition::SpritePtr ownSprite_;
};

} // namespace mireholt
