#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "editor/AttachmentSpec.h"
#include "editor/ItemCategory.h"
#include "editor/SpriteFrameSet.h"
#include "engine/render/Sprite.h"

namespace mireholt {

// What pieces look like, shared by every piece: each item's two content sprites, the frames of
// animated sprites, their cycle lengths and the attachment tables. The content's answers never
// change during a run (misses included), so each is asked once and kept. Main thread only.
class PieceLookTables {
public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;
    using FrameSetPtr = std::shared_ptr<const SpriteFrameSet>;
    using AttachmentTable = std::unordered_map<std::string, AttachmentSpec>;

    // An item's main sprite (under its category's key) and its uncovered look; either may be none.
    struct ItemLooks {
        SpritePtr main;
        SpritePtr uncovered;
    };

    PieceLookTables();

    const ItemLooks& LooksOf(ItemCategory category, const std::string& itemName);
    // The frames of a sprite by its name (built once per name, misses remembered); none without
    // a sequence.
    FrameSetPtr GetFrameSet(const SpritePtr& sprite);
    // 30, or the table's value for the name when it is above 0.
    int GetCycleTicks(std::string_view spriteName) const;
    // By the sprite's name, else by that name without its number suffix.
    bool LookupAttachmentBySprite(const SpritePtr& sprite, AttachmentSpec& spec) const;
    bool LookupAttachmentByItem(const std::string& itemName, AttachmentSpec& spec) const;
    const AttachmentTable& attachmentsByItem() const { return byItem_; }
    const AttachmentTable& attachmentsBySprite() const { return bySprite_; }
    const std::unordered_map<std::string, int>& cycleTicks() const { return cycleTicks_; }

    // Forgets the sprites and frames kept from the content; the fixed tables stay.
    void ClearContentAnswers();

    // "Torch 12" → "Torch": cuts a trailing blank-and-digits part after the first blank, again
    // while that applies; none when nothing was cut ("Wall Torch 2" keeps everything).
    static std::optional<std::string> StripNumberSuffix(std::string_view name);
    // Whether the name is one word, a blank and decimal digits; `base` gets the word.
    static bool TrySplitNumberSuffix(std::string_view name, std::string& base);

private:
    std::unordered_map<int32_t, std::unordered_map<std::string, ItemLooks>> looks_;
    std::unordered_map<std::string, FrameSetPtr> frameSets_;  // misses are held as none
    std::unordered_map<std::string, int> cycleTicks_;
    AttachmentTable byItem_;
    AttachmentTable bySprite_;
    // LookupAttachmentBySprite's answers: an entry of bySprite_ (which never changes) or none.
    struct SpriteAnswer {
        bool asked = false;
        std::string name;
        const AttachmentSpec* spec = nullptr;
    };
    mutable std::unordered_map<const engine::Sprite*, SpriteAnswer> bySpriteObject_;
};

} // namespace mireholt
