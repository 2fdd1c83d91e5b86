/*
 * Registers a click listener at Start; each click works out a definition afresh and hands it to
 * the placement controller.
 */
#include "editor_ui/NamedItemButton.h"

#include "editor/PlacementController.h"
#include "editor_ui/ItemPaletteButton.h"
#include "engine/core/GameObject.h"

namespace mireholt {

void NamedItemButton::Start() {
    Button = GetComponent<engine::Button>();
    if (!Button) return;
    const engine::Ref<NamedItemButton> self(this);
    click_.Id = Button->onClick().AddListener([self] {
        if (self) self->OnClick();
    });
    click_.Owner = Button;
}

void NamedItemButton::OnClick() {
    ItemDefinition* definition = nullptr;
    // A live bound line decides alone: the name search is not tried even if its definition is
    // null.
    if (PaletteEntry* e = Entry.get())
        definition = e->GetDefinition();
    else
        definition = ItemPaletteButton::FindDefinitionByName(TabLists, gameObject()->name());
    if (Placement) Placement->SetSelectedItem(definition);
}

} // namespace mireholt
