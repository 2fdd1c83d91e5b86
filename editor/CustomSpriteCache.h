#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"

namespace mireholt {

// Sprites of the user's own pictures, one per item name, picture kind and content, so that every
// piece, hotbar slot and preview showing a picture shares one texture. The bytes come from slot
// files and are untrusted: more than MaxPictureBytes, or a header declaring more than
// MaxPictureSide pixels a side, is refused before anything is decoded. Missing, empty, refused
// and undecodable bytes give none and are not cached (the next call tries again); the first
// failure of each picture is logged. Sprites are 32 pixels a unit, pivot in the centre, so a
// 32 × 32 picture covers one cell. Emptied only by Clear (the world load). Main thread only.
class CustomSpriteCache {
public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;
    using Picture = std::shared_ptr<const std::vector<uint8_t>>;

    static constexpr size_t MaxPictureBytes = 1024 * 1024;
    static constexpr int MaxPictureSide = 256;
    static constexpr float PixelsPerUnit = 32.0f;

    // The main picture's sprite, named after the item.
    static SpritePtr GetSprite(const std::string& itemName, const Picture& bytes);
    // The variant picture's sprite, named after the item followed by EditorNames::VariantSuffix.
    static SpritePtr GetVariantSprite(const std::string& itemName, const Picture& bytes);
    // Forgets every sprite; sprites handed out stay valid.
    static void Clear();

    static SpritePtr Build(const std::string& itemName, std::string_view suffix, const std::string& spriteName,
                           const Picture& bytes);
    // item name | suffix | FNV-1a of the bytes in decimal | byte count.
    static std::string MakeKey(const std::string& itemName, std::string_view suffix, const std::vector<uint8_t>& bytes);
    // 32-bit FNV-1a over every byte.
    static uint32_t Fnv1a(const std::vector<uint8_t>& bytes);
    // How many sprites are cached.
    static size_t Count();
};

} // namespace mireholt
