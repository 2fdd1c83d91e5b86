#pragma once
#include <string>
#include <utility>
#include <vector>

#include "editor/ItemDefinition.h"
#include "engine/core/MonoBehaviour.h"

namespace mireholt {

class PlacementController;

// Fills the popup list with the items used last: each new current item of the place tool comes
// first as a row (one row per item, at most MaxRows); a click on a row makes its item current
// again. Main thread only.
class RecentItemsFeed : public engine::MonoBehaviour {
public:
    static constexpr size_t MaxRows = 12;

    engine::Ref<PlacementController> Placement;
    // Where the rows go.
    engine::Ref<engine::Transform> Container;
    // Cloned for each row: a button with a text below it; inactive.
    engine::Ref<engine::GameObject> RowTemplate;

    void Update() override;
    std::string TypeName() const override { return "RecentItemsFeed"; }

private:
    struct Row {
        engine::Ref<engine::GameObject> object;
        std::string key;
    };
    void Add(ItemDefinition* item);
    engine::Ref<ItemDefinition> lastSeen_;
    std::vector<Row> rows_;
};

} // namespace mireholt
