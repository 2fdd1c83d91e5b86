#pragma once
#include <array>
#include <string_view>

namespace mireholt {

// The fixed texts of the preview catalogue that its table and the program must agree on. The
// table (content/tables/catalogue.tsv) spells the same keys and ids; none may be renamed alone.
struct CatalogueNames {
    // The sealed table's key in the content index.
    static constexpr std::string_view TableKey = "Preview/Catalogue";
    // A first line that begins with this is the column heading, not an item.
    static constexpr std::string_view HeaderPrefix = "#catalogue";
    // A flag cell is true when it is "1" or this word in any letter case.
    static constexpr std::string_view TrueWord = "yes";
    // Cells of a data line that are read; further cells are ignored.
    static constexpr int CellCount = 56;
    static constexpr int CategoryCount = 24;

    // Column 0 of the table: the category of the row, compared exactly.
    static constexpr std::array<std::string_view, CategoryCount> TableKeys = {
        "outfit", "hair",  "hat",   "face",  "eyes", "brows",   "mouth", "gloves", "cape",   "neck", "belt",  "boots",
        "shield", "wings", "tail",  "pack",  "ears", "mask",    "blade", "wrist",  "aura",   "pet",  "pose",  "set"};
    // The containers of the catalogue view are named after these.
    static constexpr std::array<std::string_view, CategoryCount> RegistryKeys = {
        "OutfitItems", "HairItems",   "HatItems",   "FaceItems",  "EyeItems",   "BrowItems",
        "MouthItems",  "GloveItems",  "CapeItems",  "NeckItems",  "BeltItems",  "BootItems",
        "ShieldItems", "WingItems",   "TailItems",  "PackItems",  "EarItems",   "MaskItems",
        "BladeItems",  "WristItems",  "AuraItems",  "PetItems",   "PoseItems",  "SetItems"};
    // What the category tabs say.
    static constexpr std::array<std::string_view, CategoryCount> CategoryTitles = {
        "Outfits", "Hair",    "Hats",   "Faces", "Eyes",   "Brows",  "Mouths", "Gloves",
        "Capes",   "Necks",   "Belts",  "Boots", "Shields", "Wings", "Tails",  "Packs",
        "Earrings", "Masks",  "Blades", "Wrists", "Auras", "Pets",   "Poses",  "Sets"};

    // Item ids with registry flags: group A (bits 1 and 2), group B (bit 1), group C (bit 4, in
    // order positions 1 to 4), group D (bits 8 and 16: the combination poses, 1 to 4).
    static constexpr std::string_view GroupAId = "mirror_visage";
    static constexpr std::array<std::string_view, 5> GroupBIds = {"tall_collar", "frost_veil", "reed_mask",
                                                                   "ember_hood", "wide_brim"};
    static constexpr std::array<std::string_view, 4> GroupCIds = {"rope_mitts", "iron_gauntlets", "silk_gloves",
                                                                   "claw_grips"};
    static constexpr std::array<std::string_view, 4> GroupDIds = {"pose_wave", "pose_bow", "pose_leap",
                                                                   "pose_rest"};

    // Two items that share the paired slots without evicting each other.
    static constexpr std::string_view PairIdA = "fox_tail";
    static constexpr std::string_view PairIdB = "fox_mask_set";
    // Items that give named renderers the default material.
    static constexpr std::string_view SpecialSlot14IdA = "painted_face";
    static constexpr std::string_view SpecialSlot20Id = "void_aura";
    static constexpr std::string_view AccentHideId = "tin_helm";
    // Shields that choose a detail page of their own (pages 2 to 11, 8 apart).
    static constexpr std::string_view PageIdFor2 = "round_shield";
    static constexpr std::string_view PageIdFor3 = "kite_shield";
    static constexpr std::string_view PageIdFor4 = "tower_shield";
    static constexpr std::string_view PageIdFor5 = "buckler";
    static constexpr std::string_view PageIdFor6 = "spiked_shield";
    static constexpr std::string_view PageIdFor7 = "crest_shield";
    static constexpr std::string_view PageIdFor9 = "ward_shield";
    static constexpr std::string_view PageIdFor10 = "moon_shield";
    static constexpr std::string_view PageIdFor11 = "bone_shield";
};

} // namespace mireholt
