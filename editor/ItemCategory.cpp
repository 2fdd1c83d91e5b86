/*
 * Converts categories to text and saved numbers to categories; the first takes any value, the
 * second only the named ones.
 */
#include "editor/ItemCategory.h"

namespace mireholt {

std::string ItemCategories::Name(ItemCategory category) {
    switch (category) {
        case ItemCategory::Front: return "Front";
        case ItemCategory::Back: return "Back";
        case ItemCategory::Middle: return "Middle";
        case ItemCategory::Detail: return "Detail";
        case ItemCategory::Overlay: return "Overlay";
    }
    // Reached only by values without a name: category 7 gives "7".
    return std::to_string(static_cast<int32_t>(category));
}

std::optional<ItemCategory> ItemCategories::FromValue(int32_t value) {
    if (value < 0 || value >= Count) return std::nullopt;
    return static_cast<ItemCategory>(value);
}

} // namespace mireholt
