#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mireholt {

// Byte arrays of a document: shared and never changed once made (a snapshot shares them with
// the live document); none stands for an absent array.
using SharedBytes = std::shared_ptr<const std::vector<uint8_t>>;

inline SharedBytes MakeBytes(std::vector<uint8_t> bytes = {}) {
    return std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

// A user's own 32 × 32 image used by a layout.
struct CustomImageEntry {
    std::string Name;      // the custom-image prefix and a number; pieces showing it carry it as SpriteId
    int32_t Category = 0;  // the item category the image is used as
    SharedBytes Png;       // PNG bytes of the image
    SharedBytes VariantPng;  // PNG bytes of its second variant (empty when it has none)
};

} // namespace mireholt
