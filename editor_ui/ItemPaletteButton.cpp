/*
 * Binds one palette button to an item and keeps it in step with the place tool. SetEntry and
 * SetDefinition replace the binding and run Init again, which settles the definition, icon, label
 * and click handler. A click only tells the controller; the greyed state follows in Update, which
 * compares the controller's current item with this one each frame, so a selection made elsewhere
 * shows too.
 */
#include "editor_ui/ItemPaletteButton.h"

#include "editor/PlacementController.h"
#include "editor_ui/EditorUiLookup.h"
#include "engine/core/GameObject.h"

namespace mireholt {

ItemDefinition* ItemPaletteButton::FindDefinitionByName(const std::array<engine::Ref<CategoryItemList>, 5>& lists,
                                                        const std::string& name) {
    for (const auto& list : lists) {
        if (!list) continue;
        for (PaletteEntry& e : list->Entries)
            if (e.DisplayName == name) return e.GetDefinition();
    }
    return nullptr;
}

void ItemPaletteButton::SetEntry(const PaletteEntryRef& entry, PlacementController* placement) {
    Entry = entry;
    Definition = nullptr;
    Placement = placement;
    // Init returns at once while this flag is set, so a reused button has to drop it to take on
    // its new line.
    Initialised = false;
    Init();
}

void ItemPaletteButton::SetDefinition(ItemDefinition* definition, PlacementController* placement) {
    Definition = definition;
    Entry = {};
    Placement = placement;
    Initialised = false;
    Init();
}

ItemDefinition::SpritePtr ItemPaletteButton::OwnSprite() const {
    if (const PaletteEntry* e = Entry.get(); e && e->HasDefinition() && e->definition() == Definition.get())
        return e->BaseSprite();
    return ownSprite_;
}

void ItemPaletteButton::Init() {
    if (Initialised) return;
    // Leaves Initialised false, so a later Init can still do the whole setup.
    if (HasIndices() && !Entry && !Definition) return;
    if (!Definition) {
        if (PaletteEntry* e = Entry.get())
            Definition = e->GetDefinition();
        else if (gameObject())
            Definition = FindDefinitionByName(TabLists, gameObject()->name());
    }
    ownSprite_ = Definition ? Definition->sprite() : nullptr;
    // The line's base sprite wins over the definition's, which may at this moment hold a chosen
    // variant.
    if (const PaletteEntry* e = Entry.get(); e && e->HasDefinition() && e->BaseSprite()) ownSprite_ = e->BaseSprite();
    if (Definition && Icon) Icon->SetSprite(ownSprite_);
    if (Label) {
        const PaletteEntry* e = Entry.get();
        Label->SetText(e ? e->DisplayName : Definition ? Definition->name() : gameObject()->name());
    }
    if (!Placement) Placement = FindPlacementController();
    if (!Button) Button = GetComponent<engine::Button>();
    if (!Button) {
        Initialised = true;
        return;
    }
    // The old handler is taken off the button it was added to; otherwise a button bound three
    // times would call OnClick three times per click.
    if (click_.Owner && click_.Id) click_.Owner->onClick().RemoveListener(click_.Id);
    const engine::Ref<ItemPaletteButton> self(this);
    click_.Id = Button->onClick().AddListener([self] {
        if (self) self->OnClick();
    });
    click_.Owner = Button;
    Initialised = true;
}

void ItemPaletteButton::OnClick() {
    if (!Placement || !Definition) return;
    Placement->SetSelectedItem(Definition.get());
}

void ItemPaletteButton::Update() {
    if (!Placement || !Definition || !Button) return;
    if (Placement->CurrentItem.get() == Definition.get()) {
        if (Button->interactable()) Button->SetInteractable(false);
        return;
    }
    // Being interactable already means the item was not current at the last check, so the step
    // below runs once, when the item stops being current.
    if (Button->interactable()) return;
    Button->SetInteractable(true);
    // Undoes a variant chosen while the item was current.
    const ItemDefinition::SpritePtr own = OwnSprite();
    if (Icon && own && Definition->sprite() != own) Definition->SetSprite(own);
}

} // namespace mireholt
