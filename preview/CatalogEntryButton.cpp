/*
 * Ties a button to one catalogue item and passes its clicks to the composer. Bind does the
 * one-time set-up and reports whether it took effect; the other binding methods build on it and
 * differ in where the item and its icon come from.
 */
#include "preview/CatalogEntryButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TMP_Text.h"
#include "preview/ItemSlotComposer.h"

namespace mireholt {

bool CatalogEntryButton::Bind(std::shared_ptr<CatalogItem> newItem, ItemSlotComposer* newComposer) {
    // Nothing here resets bound, so a second call leaves item, label and the single click listener
    // untouched.
    if (bound || !newItem) return false;
    item = std::move(newItem);
    composer = newComposer;
    button->gameObject()->SetName(item->id);
    if (label) label->SetText(item->id);
    // Holds a Ref rather than a bare this, so a click after the entry is destroyed does nothing.
    button->onClick().AddListener([self = engine::Ref<CatalogEntryButton>(this)] {
        if (self) self->OnClick();
    });
    bound = true;
    return true;
}

void CatalogEntryButton::SetIcon(const CatalogItem::SpritePtr& sprite) {
    iconImage->SetSprite(sprite);
    if (iconImage->sprite()) iconImage->SetNativeSize();
}

void CatalogEntryButton::OnClick() { composer->OnItemClicked(item); }

void CatalogEntryButton::BindWithCachedIcon(std::shared_ptr<CatalogItem> newItem, ItemSlotComposer* newComposer) {
    if (Bind(std::move(newItem), newComposer)) SetIcon(item->icon);
}

void CatalogEntryButton::BindWithIcon(std::shared_ptr<CatalogItem> newItem, ItemSlotComposer* newComposer) {
    if (Bind(std::move(newItem), newComposer)) SetIcon(item->GetIcon());
}

void CatalogEntryButton::BindStored() {
    // Passing a copy keeps the member intact if Bind refuses.
    std::shared_ptr<CatalogItem> stored = item;
    if (Bind(std::move(stored), composer.get())) SetIcon(item->GetIcon());
}

engine::IEnumerator CatalogEntryButton::BindAsync(std::shared_ptr<CatalogItem> newItem, ItemSlotComposer* newComposer) {
    if (!Bind(std::move(newItem), newComposer)) co_return;
    // Keeps the item alive in the coroutine while its icon loads.
    std::shared_ptr<CatalogItem> kept = item;
    // Routines are made into locals before they are yielded: a temporary that lives across the
    // suspension is not safe with this compiler.
    engine::IEnumerator load =
        kept->LoadIconRoutine([self = engine::Ref<CatalogEntryButton>(this)](const CatalogItem::SpritePtr& sprite) {
            if (self) self->SetIcon(sprite);
        });
    co_yield std::move(load);
}

} // namespace mireholt
