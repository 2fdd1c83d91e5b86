#pragma once
#include <string_view>

namespace mireholt {

// The editor's fixed texts. Item keys, sprite keys and item names end up in saved layouts and in
// the content index, so none of these is ever renamed; object names are how components find each
// other in the editor scene.
class EditorNames {
public:
    // Between the parts of composite keys (item keys, custom sprite cache keys); the asset
    // cache's separator, which never occurs in content keys or category names.
    static constexpr std::string_view KeySeparator = "|";

    // --- sprite keys of the content index
    // Main sprite of an item: CategorySpritePrefix + category name + CategorySpriteSeparator +
    // item name. The separator ends a folder, so the sprite's own name is the item's name.
    static constexpr std::string_view CategorySpritePrefix = "Sprites/Tiles/";
    static constexpr std::string_view CategorySpriteSeparator = "/";
    // Uncovered look: UncoveredSpritePrefix + item name + UncoveredSpriteSuffix.
    static constexpr std::string_view UncoveredSpritePrefix = "Sprites/Uncovered/";
    static constexpr std::string_view UncoveredSpriteSuffix = "_Top";
    // Variant sprites: SpriteKeySecondFallbackPrefix + item name + VariantIndexSeparator + option.
    static constexpr std::string_view SpriteKeySecondFallbackPrefix = "Sprites/Variants/";
    static constexpr std::string_view VariantIndexSeparator = " ";
    // Attachment sprites: AttachmentSpritePrefix + the attachment's sprite name.
    static constexpr std::string_view AttachmentSpritePrefix = "Sprites/Attachments/";
    // The one opaque attachment, shown by one item only.
    static constexpr std::string_view FixedAttachmentSpriteKey = "Sprites/Attachments/Pennant";
    static constexpr std::string_view FixedAttachmentItemName = "Flag Pole";
    static constexpr std::string_view FixedAttachmentChildName = "Pennant";
    // Sprite names of the flickering attachments; FlickerName is also their child object's name.
    static constexpr std::string_view FlickerName = "Glow";
    static constexpr std::string_view AttachmentSprite2 = "Sparkle";
    static constexpr std::string_view AttachmentSprite3 = "Mist";
    static constexpr std::string_view AttachmentSprite4 = "Drip";
    static constexpr std::string_view AttachmentSprite5 = "Heat";
    // The sprite whose animation cycles in 6 ticks instead of 30.
    static constexpr std::string_view FastCycleSpriteName = "Torch";
    // The place tool's first item (a Front item, sorting order 7).
    static constexpr std::string_view DefaultItemSpriteKey = "Sprites/Tiles/Front/Dirt";
    // Shown by a custom item whose picture cannot be found.
    static constexpr std::string_view CustomImageFallbackSpriteKey = "Sprites/Editor/MissingImage";
    // A plain white 1 × 1 cell: selection boxes and frames are this sprite, scaled.
    static constexpr std::string_view BoxSpriteKey = "Sprites/Editor/Box";

    // --- custom images
    // Item (and sprite) names of custom images: CustomImagePrefix + slot number.
    static constexpr std::string_view CustomImagePrefix = "CustomImage_";
    // Appended to a custom item's name for its variant picture's sprite.
    static constexpr std::string_view VariantSuffix = "_Variant";
    // The main picture's part of a custom sprite cache key; never leaves the process.
    static constexpr std::string_view MainSuffix = "_Main";

    // --- scene objects
    static constexpr std::string_view PlacementControllerObjectName = "PlacementController";
    static constexpr std::string_view WorldSaveControllerObjectName = "WorldSaveController";
    // The persistent host of the animation ticker.
    static constexpr std::string_view TickerHostName = "AnimatedTileTicker";
    static constexpr std::string_view TagBarObjectName = "TagBar";
    static constexpr std::string_view PaletteTitleObjectName = "PaletteTitle";
    static constexpr std::string_view TagPanelObjectName = "TagPanel";
};

} // namespace mireholt
