#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "preview/CatalogItem.h"

namespace engine {
class Button;
class Image;
class TMP_Text;
}

namespace mireholt {

class ItemSlotComposer;

// One entry of a category list: bound once to an item, named after its id, showing its icon
// (at once or when loaded) and handing the item to the composer when clicked. Main thread only.
class CatalogEntryButton : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Button> button;
    // Shows the item's id once bound (may be none).
    engine::Ref<engine::TMP_Text> label;
    std::shared_ptr<CatalogItem> item;
    engine::Ref<ItemSlotComposer> composer;
    std::optional<std::string> sourceKey;
    int sourceIndex = -1;
    // Set by the first successful bind and never cleared.
    bool bound = false;

    // False, changing nothing, when already bound or without an item.
    bool Bind(std::shared_ptr<CatalogItem> newItem, ItemSlotComposer* newComposer);
    // Shows the sprite at its native size; none empties the image and keeps its size.
    void SetIcon(const CatalogItem::SpritePtr& sprite);
    void OnClick();

    // The four ways to bind; the icon step runs only when the bind succeeded.
    void BindWithCachedIcon(std::shared_ptr<CatalogItem> newItem, ItemSlotComposer* newComposer);
    void BindWithIcon(std::shared_ptr<CatalogItem> newItem, ItemSlotComposer* newComposer);
    void BindStored();
    // Named and clickable at once; the icon follows when loaded (not when this button is gone).
    engine::IEnumerator BindAsync(std::shared_ptr<CatalogItem> newItem, ItemSlotComposer* newComposer);

    void SetSource(std::string key, int index) {
        sourceKey = std::move(key);
        sourceIndex = index;
    }
    bool HasSource() const { return sourceKey && !sourceKey->empty() && sourceIndex >= 0; }
    const std::optional<std::string>& SourceKey() const { return sourceKey; }
    int SourceIndex() const { return sourceIndex; }
};

} // namespace mireholt
