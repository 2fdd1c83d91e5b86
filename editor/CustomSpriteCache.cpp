/*
 * Turns the encoded picture bytes of an item into a sprite and keeps it, so that equal bytes for
 * the same item and suffix are decoded once. Both getters go through Build, which yields null for
 * a missing, empty, oversized or undecodable picture and logs each failure key once. Cache and
 * reported keys share one state without a lock, so calls must not overlap between threads. Clear
 * empties both.
 */
#include "editor/CustomSpriteCache.h"
#include "engine/core/StaticReset.h"

#include <unordered_map>
#include <unordered_set>

#include "editor/EditorNames.h"
#include "editor/ItemDefinition.h"
#include "engine/core/Debug.h"
#include "engine/render/ImageConversion.h"

namespace mireholt {
namespace {

struct State {
    std::unordered_map<std::string, CustomSpriteCache::SpritePtr> cache;
    // Keys whose failure was logged already: a bad picture on many pieces is reported once.
    std::unordered_set<std::string> reported;
};

State& S() {
    // Built on the first call, so it is ready even when another static initializer gets here
    // first.
    static State state;
    return state;
}

void ReportOnce(const std::string& key, const std::string& itemName, const std::string& reason) {
    // insert yields false in second when the key is already there, which ends a repeat before the
    // message is built.
    if (!S().reported.insert(key).second) return;
    engine::Debug::LogWarning("CustomSpriteCache: the picture of '" + itemName + "' cannot be shown: " + reason);
}

} // namespace

CustomSpriteCache::SpritePtr CustomSpriteCache::GetSprite(const std::string& itemName, const Picture& bytes) {
    return Build(itemName, EditorNames::MainSuffix, itemName, bytes);
}

CustomSpriteCache::SpritePtr CustomSpriteCache::GetVariantSprite(const std::string& itemName, const Picture& bytes) {
    return Build(itemName, EditorNames::VariantSuffix, itemName + std::string(EditorNames::VariantSuffix), bytes);
}

void CustomSpriteCache::Clear() {
    // Drops only the cache's own references; a sprite still held elsewhere stays alive.
    S().cache.clear();
    S().reported.clear();  // a new layout reports its own bad pictures
}

size_t CustomSpriteCache::Count() { return S().cache.size(); }

uint32_t CustomSpriteCache::Fnv1a(const std::vector<uint8_t>& bytes) {
    // The 32-bit FNV-1a start value; the product below wraps modulo 2^32, as unsigned arithmetic
    // allows.
    uint32_t h = 0x811C9DC5u;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 0x01000193u;
    }
    return h;
}

std::string CustomSpriteCache::MakeKey(const std::string& itemName, std::string_view suffix,
                                       const std::vector<uint8_t>& bytes) {
    std::string key = itemName;
    key += EditorNames::KeySeparator;
    key += suffix;
    key += EditorNames::KeySeparator;
    // Hash and length stand in for the bytes: the single byte 0x61 gives 3826002220 and 1. Changed
    // bytes thus normally get a new key, and the old entry stays until Clear.
    key += std::to_string(Fnv1a(bytes));
    key += EditorNames::KeySeparator;
    key += std::to_string(bytes.size());
    return key;
}

// Refuse what is too big by its length or its header, look the key up, decode into a 2 × 2
// texture that takes the picture's size, then make and keep the sprite.
CustomSpriteCache::SpritePtr CustomSpriteCache::Build(const std::string& itemName, std::string_view suffix,
                                                      const std::string& spriteName, const Picture& bytes) {
    if (!bytes || bytes->empty()) return nullptr;
    if (bytes->size() > MaxPictureBytes) {
        // This key has no hash, so an oversized picture is never read through, and a second one
        // for the same item and suffix goes unreported.
        ReportOnce(itemName + std::string(EditorNames::KeySeparator) + std::string(suffix) + "|size", itemName,
                   std::to_string(bytes->size()) + " bytes is more than a picture may have");
        return nullptr;
    }
    const std::string key = MakeKey(itemName, suffix, *bytes);
    State& s = S();
    // An entry whose sprite is no longer live falls through and is overwritten below.
    if (auto it = s.cache.find(key); it != s.cache.end() && ItemDefinition::IsLive(it->second)) return it->second;

    engine::ImageInfo info;
    std::string error;
    // Reading the header first rejects huge dimensions before any pixels are decoded.
    if (!engine::ImageConversion::ReadImageInfo(*bytes, info, error)) {
        ReportOnce(key, itemName, error);
        return nullptr;
    }
    if (info.width > MaxPictureSide || info.height > MaxPictureSide) {
        ReportOnce(key, itemName,
                   "its header declares " + std::to_string(info.width) + " x " + std::to_string(info.height) +
                       " pixels, more than " + std::to_string(MaxPictureSide) + " a side");
        return nullptr;
    }
    auto texture = engine::Texture2D::Create(2, 2, engine::TextureFormat::BGRA32);
    engine::ImageLimits limits;
    limits.maxSide = MaxPictureSide;
    // Widened before multiplying, so the product is computed in 64 bits.
    limits.maxPixels = static_cast<int64_t>(MaxPictureSide) * MaxPictureSide;
    if (!engine::ImageConversion::LoadImage(*texture, *bytes, limits, error)) {
        // No sprite has taken the texture over yet, so it is destroyed here.
        engine::Object::Destroy(texture.get());
        ReportOnce(key, itemName, error);
        return nullptr;
    }
    texture->SetFilterMode(engine::FilterMode::Point);
    SpritePtr sprite = engine::Sprite::Create(
        texture, engine::Rect(0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
        engine::Vector2(0.5f, 0.5f), PixelsPerUnit);
    if (!sprite) return nullptr;
    sprite->SetName(spriteName);
    s.cache[key] = sprite;
    return sprite;
}

} // namespace mireholt

// The variable exists only for its initializer, which registers Clear during static
// initialization.
[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register(&mireholt::CustomSpriteCache::Clear);
