/*
 * Watches the place tool's current item by polling and turns each change into a row at the front.
 * The private row list and the sibling order on screen are changed together, so the last list
 * element is the oldest row and the one to drop.
 */
#include "editor_ui/RecentItemsFeed.h"

#include <algorithm>

#include "editor/PlacementController.h"
#include "engine/core/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/TMP_Text.h"

namespace mireholt {
namespace {

// Items with equal name, category and sorting order share one row, even as separate objects: "Oak"
// with category number 1 and order 5 gives "Oak\n1\n5".
std::string KeyOf(const ItemDefinition* item) {
    return item->name() + "\n" + std::to_string(static_cast<int>(item->category())) + "\n" +
           std::to_string(item->sortingOrder());
}

} // namespace

void RecentItemsFeed::Update() {
    ItemDefinition* item = Placement ? Placement->CurrentItem.get() : nullptr;
    // An empty hand leaves the last item remembered, so picking the same one up again adds
    // nothing.
    if (!item || item == lastSeen_.get()) return;
    lastSeen_ = item;
    Add(item);
}

void RecentItemsFeed::Add(ItemDefinition* item) {
    if (!Container || !RowTemplate) return;
    // Rows can be destroyed from outside this class. One whose destruction is still pending must
    // go too, or it could be moved to the front just before it vanishes.
    std::erase_if(rows_, [](const Row& r) { return !r.object || engine::Object::IsDestroyPending(r.object.get()); });
    const std::string key = KeyOf(item);
    const auto known = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.key == key; });
    if (known != rows_.end()) {
        known->object->transform()->SetAsFirstSibling();
        // Moves the known row forward and keeps the others in order: A, B, C with C known becomes
        // C, A, B.
        std::rotate(rows_.begin(), known, known + 1);
        return;
    }
    engine::GameObject* row = engine::Instantiate(RowTemplate.get(), Container.get());
    row->SetName(item->name());
    if (auto* text = row->GetComponentInChildren<engine::TMP_Text>(true)) text->SetText(item->name());
    if (auto* button = row->GetComponent<engine::Button>()) {
        const engine::Ref<ItemDefinition> chosen(item);
        const engine::Ref<PlacementController> placement = Placement;
        button->onClick().AddListener([chosen, placement] {
            if (chosen && placement) placement->SetSelectedItem(chosen.get());
        });
    }
    row->transform()->SetAsFirstSibling();
    row->SetActive(true);
    rows_.insert(rows_.begin(), {row, key});
    while (rows_.size() > MaxRows) {
        if (rows_.back().object) engine::Object::Destroy(rows_.back().object.get());
        rows_.pop_back();
    }
}

} // namespace mireholt
