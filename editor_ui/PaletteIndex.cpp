/*
 * Flattens the category lists into keyed entries and the tag asset into named groups, then answers
 * which entries of a tab pass a set of tags. RebuildEntries and BuildGroups fill the two stores
 * independently, and Filter reads both. Entries refer to lines by list and generation, so after a
 * list is refilled they read as none until RebuildEntries runs again.
 */
#include "editor_ui/PaletteIndex.h"

#include <algorithm>

#include "editor/ItemKey.h"

namespace mireholt {
namespace {

// Folds ASCII letters only; other bytes compare by unsigned value. A prefix sorts first, so "Oak"
// comes before "oak door".
bool LessIgnoringCase(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

} // namespace

std::string PaletteIndex::KeyedEntry::DisplayName() const {
    const PaletteEntry* e = Entry.get();
    return e ? e->DisplayName : std::string();
}

// The tab follows the line's resolved category, not the list that holds it. A stale line gives -1,
// which matches no real tab.
int PaletteIndex::KeyedEntry::Tab() const {
    const PaletteEntry* e = Entry.get();
    return e ? TabForCategory(e->ResolvedCategory()) : -1;
}

int PaletteIndex::TabForCategory(ItemCategory category) {
    switch (category) {
        case ItemCategory::Front: return 0;
        case ItemCategory::Middle: return 1;
        case ItemCategory::Back: return 2;
        case ItemCategory::Detail: return 3;
        case ItemCategory::Overlay: return 4;
        default: return 0;
    }
}

void PaletteIndex::RebuildEntries(const Lists& lists) {
    // Pointers returned by an earlier Filter point into this vector and are invalid from here on.
    Entries.clear();
    for (CategoryItemList* list : lists) {
        if (!list) continue;
        for (size_t i = 0; i < list->Entries.size(); ++i) {
            const PaletteEntry& e = list->Entries[i];
            Entries.push_back({PaletteEntryRef::To(list, i), ItemKey::Make(e.ResolvedCategory(), e.DisplayName)});
        }
    }
}

void PaletteIndex::BuildGroups(const TagGroupAsset* asset) {
    Groups.clear();
    if (!asset) return;
    for (const auto& record : asset->Entries) {
        if (!record || record->Name.empty()) continue;
        EntryGroup group;
        group.Mode = record->Mode;
        for (const ItemKey& key : record->Items) {
            if (key.Asset) group.Assets.push_back(key.Asset);
            if (!key.Name.empty()) group.Keys.insert(key.ToKey());
        }
        // Of two records with one name, the later replaces the earlier.
        Groups[record->Name] = std::move(group);
    }
    // A second pass, so SameAs can name a record further down the asset. The negated group
    // replaces the one built from the record's own items; an unknown SameAs leaves that one in
    // place.
    for (const auto& record : asset->Entries) {
        if (!record || record->Name.empty() || record->SameAs.empty()) continue;
        auto named = Groups.find(record->SameAs);
        if (named == Groups.end()) continue;
        EntryGroup negated;
        negated.Mode = record->Mode;
        negated.Negate = true;
        negated.SameAs = record->SameAs;
        negated.Assets = named->second.Assets;
        negated.Keys = named->second.Keys;
        Groups[record->Name] = std::move(negated);
    }
}

bool PaletteIndex::MatchesGroup(const KeyedEntry& entry, const EntryGroup* group) {
    const PaletteEntry* e = entry.Entry.get();
    if (!e || !group) return false;
    bool member = group->Keys.count(entry.Key) > 0;
    if (!member && !group->Assets.empty()) {
        // The entry's own sprite: a variant shown for the moment does not change its groups.
        if (e->HasDefinition() && e->BaseSprite()) {
            for (const auto& asset : group->Assets)
                if (asset.lock() == e->BaseSprite()) {
                    member = true;
                    break;
                }
        }
    }
    // Negate flips the result: a member of the named group fails here and a non-member passes.
    // Stale entries returned false earlier, so they match no negated group either.
    return member != group->Negate;
}

const PaletteIndex::EntryGroup* PaletteIndex::Group(const std::string& name) const {
    auto it = Groups.find(name);
    return it == Groups.end() ? nullptr : &it->second;
}

// An entry must be in every selected group of mode 1 and, if groups of other modes are selected,
// in at least one of those. With A of mode 1 and B and C of mode 0, an entry in A and C stays,
// while one in only A or only B goes.
std::vector<const PaletteIndex::KeyedEntry*> PaletteIndex::Filter(int tab, const std::set<std::string>& tags) const {
    std::vector<const KeyedEntry*> kept;
    if (tags.empty()) return kept;
    std::vector<const EntryGroup*> groups;
    // Tags without a group are ignored; if none has one, the whole tab is kept.
    for (const std::string& tag : tags)
        if (const EntryGroup* g = Group(tag)) groups.push_back(g);
    for (const KeyedEntry& entry : Entries) {
        if (entry.Tab() != tab) continue;
        bool left = false, sawAlternative = false, inAlternative = false;
        for (const EntryGroup* g : groups) {
            const bool member = MatchesGroup(entry, g);
            if (g->Mode == 1) {
                if (!member) {
                    left = true;
                    break;
                }
            } else {
                sawAlternative = true;
                inAlternative = inAlternative || member;
            }
        }
        if (!left && (!sawAlternative || inAlternative)) kept.push_back(&entry);
    }
    // Stable, so names equal but for case keep their catalogue order.
    std::stable_sort(kept.begin(), kept.end(), [](const KeyedEntry* a, const KeyedEntry* b) {
        return LessIgnoringCase(a->Entry.get()->DisplayName, b->Entry.get()->DisplayName);
    });
    return kept;
}

} // namespace mireholt
