#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "editor/BoardGeometry.h"

namespace mireholt {

// The five categories of the editor's items. The value's name is part of item keys and sprite
// keys; a value outside 0 to 4 is written as its decimal number.
enum class ItemCategory : int32_t {
    Front = 0,
    Back = 1,
    Middle = 2,
    Detail = 3,
    Overlay = 4,
};

// What each category maps to. Values outside 0 to 4 behave like Detail except in their name.
class ItemCategories {
public:
    static constexpr int Count = 5;

    // "Front", "Back", "Middle", "Detail", "Overlay", or the decimal number.
    static std::string Name(ItemCategory category);
    // A category from a saved 32-bit value; none outside 0 to 4 (where records enter).
    static std::optional<ItemCategory> FromValue(int32_t value);
    static constexpr bool IsNamed(ItemCategory category) {
        return static_cast<int32_t>(category) >= 0 && static_cast<int32_t>(category) < Count;
    }

    // The engine layer of the category's pieces: the layer of its name; any other value → Detail's.
    static constexpr int Layer(ItemCategory category) {
        switch (category) {
            case ItemCategory::Front: return BoardGeometry::FrontLayer;
            case ItemCategory::Back: return BoardGeometry::BackLayer;
            case ItemCategory::Middle: return BoardGeometry::MiddleLayer;
            case ItemCategory::Overlay: return BoardGeometry::OverlayLayer;
            default: return BoardGeometry::DetailLayer;
        }
    }
    // The palette tab (and layer toggle and list) of the category: its layer counted from Front's,
    // which gives the order Front, Middle, Back, Detail, Overlay.
    static constexpr int PaletteTab(ItemCategory category) { return Layer(category) - BoardGeometry::FrontLayer; }
    // The eyedropper's rank: Back 0, Overlay 1000, every other value 2000; a piece's pick
    // priority is its rank plus its renderer's sorting order.
    static constexpr int PickRank(ItemCategory category) {
        switch (category) {
            case ItemCategory::Back: return 0;
            case ItemCategory::Overlay: return 1000;
            default: return 2000;
        }
    }
    // The sorting order of custom items and of old records that carry none: Front 7, Back 1,
    // Middle 4, Detail 6, Overlay 6 (others 6, as Detail).
    static constexpr int DefaultSortingOrder(ItemCategory category) {
        switch (category) {
            case ItemCategory::Front: return 7;
            case ItemCategory::Back: return 1;
            case ItemCategory::Middle: return 4;
            default: return 6;
        }
    }
};

} // namespace mireholt
