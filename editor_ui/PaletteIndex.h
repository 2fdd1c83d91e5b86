#pragma once
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "editor/ItemCategory.h"
#include "editor/TagGroupAsset.h"
#include "editor_ui/PaletteEntryRef.h"
#include "engine/render/Sprite.h"

namespace mireholt {

// The palette's model, apart from the screen: every catalogue line of the five tab lists with its
// item key, the tag groups by name, and the tag filter. Built once from the lists and the tag-group
// asset as they are; later changes to either are not seen. Main thread only.
class PaletteIndex {
public:
    static constexpr int TabCount = 5;
    using Lists = std::array<CategoryItemList*, TabCount>;

    struct KeyedEntry {
        PaletteEntryRef Entry;
        // The item key when the index was built.
        std::string Key;
        // The line's display name; "" without a line.
        std::string DisplayName() const;
        // The tab of the line's resolved category; -1 without a line.
        int Tab() const;
    };

    struct EntryGroup {
        // 1: every listed entry must belong; anything else: one of several alternatives.
        int32_t Mode = 0;
        // The group stands for the entries outside its members.
        bool Negate = false;
        std::string SameAs;
        std::vector<std::weak_ptr<engine::Sprite>> Assets;
        std::unordered_set<std::string> Keys;
    };

    // Front 0, Middle 1, Back 2, Detail 3, Overlay 4; any other value 0.
    static int TabForCategory(ItemCategory category);

    // Every present line of tabs 0 to 4, in tab and list order; missing lists add nothing.
    void RebuildEntries(const Lists& lists);
    // The groups of the asset's named records (a later record of a name replaces an earlier one);
    // a record whose SameAs names a group already built becomes that group's negation, with
    // copies of its members. Nothing without an asset.
    void BuildGroups(const TagGroupAsset* asset);

    // Belongs to the group's keys, or its resolved definition's sprite is one of the group's live
    // sprites (resolves nothing); inverted for a negated group. False when either is missing.
    static bool MatchesGroup(const KeyedEntry& entry, const EntryGroup* group);

    // The entries of the tab that belong to every selected mode-1 group and, when alternatives are
    // selected, to at least one of them (tags that name no group are skipped), sorted by display
    // name ignoring ASCII case (equal names keep index order). Empty with no tag selected.
    std::vector<const KeyedEntry*> Filter(int tab, const std::set<std::string>& tags) const;

    // The group of a name, or nullptr.
    const EntryGroup* Group(const std::string& name) const;

    std::vector<KeyedEntry> Entries;
    std::map<std::string, EntryGroup> Groups;
};

} // namespace mireholt
