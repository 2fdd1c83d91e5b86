#pragma once
#include <cstdint>
#include <string>

namespace mireholt {

// One piece on the board of a saved layout.
struct PlacedObjectData {
    std::string Name;      // item id (the placed object's name)
    std::string SpriteId;  // the sprite's id; Name when the item has none of its own, the image's
                           // name for custom images
    int32_t Category = 0;  // ItemCategory, 0 to 4
    int32_t Layer = 0;     // sorting order of the piece's renderer
    float X = 0.0f;        // world position; whole numbers within BoardGeometry's range on the
    float Y = 0.0f;        // board
    float Z = 0.0f;

    bool operator==(const PlacedObjectData&) const = default;
};

} // namespace mireholt
