#include "editor/TagGroupAsset.h"

namespace mireholt {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

} // namespace

TagGroupEntry* TagGroupAsset::FindByName(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (const auto& e : Entries)
        if (e && EqualsIgnoringCase(e->Name, name)) return e.get();
    return nullptr;
}

void TagGroupAsset::RefreshKeyNames() {
    for (const auto& e : Entries) {
        if (!e) continue;
        for (ItemKey& key : e->Items) key.RefreshName();
    }
}

} // namespace mireholt
