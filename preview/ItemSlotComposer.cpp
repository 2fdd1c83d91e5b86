#include "preview/ItemSlotComposer.h"

#include "engine/ui/Image.h"
#include "engine/ui/TMP_Text.h"

namespace mireholt {

void ItemSlotComposer::Start() {
    if (chosenLabel && !chosenItem) chosenLabel->SetText(std::string(NothingChosenText));
    if (chosenIcon && !chosenItem) chosenIcon->gameObject()->SetActive(false);
}

void ItemSlotComposer::OnItemClicked(const std::shared_ptr<CatalogItem>& item) {
    if (!item) return;
    chosenItem = item;
    if (chosenLabel) chosenLabel->SetText(std::string(ChosenPrefix) + item->id);
    if (chosenIcon) {
        chosenIcon->SetSprite(item->GetIcon());
        chosenIcon->gameObject()->SetActive(chosenIcon->sprite() != nullptr);
    }
}

} // namespace mireholt
