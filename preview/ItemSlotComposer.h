#pragma once
#include <memory>
#include <string_view>

#include "engine/core/MonoBehaviour.h"
#include "preview/CatalogItem.h"

namespace engine {
class Image;
class TMP_Text;
}

namespace mireholt {

// Where the preview's item clicks go: entry buttons and search rows hand their item over. This
// build has no figure to dress yet, so the composer shows the item last chosen (its icon and
// id) and remembers it; the layout choice of the intro panel is kept for the figure to come.
// Main thread only.
class ItemSlotComposer : public engine::MonoBehaviour {
public:
    static constexpr std::string_view NothingChosenText = "Choose an item from the catalogue or the search.";
    static constexpr std::string_view ChosenPrefix = "Chosen: ";

    bool useSecondLayout = false;
    engine::Ref<engine::Image> chosenIcon;
    engine::Ref<engine::TMP_Text> chosenLabel;
    // The item of the last click, none at first.
    std::shared_ptr<CatalogItem> chosenItem;

    void Start() override;
    // A null item does nothing.
    void OnItemClicked(const std::shared_ptr<CatalogItem>& item);
    // Nothing of the second layout differs yet.
    void ResetForSecondLayout() {}
};

} // namespace mireholt
