#include "saves/SaveBrowserMenu.h"

#include <algorithm>
#include <exception>

#include "engine/core/Debug.h"
#include "saves/SaveStorage.h"
#include "engine/text/UnicodeText.h"

namespace mireholt {
namespace {

struct CacheState {
    std::vector<SaveSlotInfo> slots;
    // Folded names, so that names compare ignoring case.
    std::vector<std::pair<std::string, std::string>> pending;  // folded, as given
    bool loaded = false;
    bool hasPending = false;
};
CacheState& C() {
    static CacheState c;
    return c;
}

auto FindPending(const std::string& name) {
    const std::string folded = engine::UnicodeText::Fold(name);
    return std::find_if(C().pending.begin(), C().pending.end(), [&](const auto& p) { return p.first == folded; });
}

} // namespace

void SaveBrowserMenu::MarkPending(const std::string& name) {
    C().hasPending = true;
    if (!name.empty() && FindPending(name) == C().pending.end()) C().pending.emplace_back(engine::UnicodeText::Fold(name), name);
}

bool SaveBrowserMenu::UpsertEntry(const std::string& name) {
    if (name.empty()) return false;
    if (!C().loaded) {
        MarkPending(name);
        return false;
    }
    try {
        SaveSlotInfo info = SaveStorage::GetSlotInfo(name, true);
        auto& slots = C().slots;
        auto it = std::find_if(slots.begin(), slots.end(),
                               [&](const SaveSlotInfo& s) { return engine::UnicodeText::EqualsIgnoreCase(s.Name, name); });
        if (it != slots.end()) {
            info.Name = it->Name;  // the letter case the list shows
            *it = std::move(info);
        }
        else slots.push_back(std::move(info));
        std::stable_sort(slots.begin(), slots.end(), ListsBefore);
        if (auto p = FindPending(name); p != C().pending.end()) C().pending.erase(p);
        C().hasPending = !C().pending.empty();
        return true;
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string(UpsertWarningPrefix) + name + UpsertWarningInfix + e.what());
    } catch (...) {
        engine::Debug::LogWarning(std::string(UpsertWarningPrefix) + name + UpsertWarningInfix + "unknown error");
    }
    MarkPending(name);
    return false;
}

bool SaveBrowserMenu::CompareSlots(const SaveSlotInfo* a, const SaveSlotInfo* b) {
    if (a == b) return false;
    if (!a || !b) return a != nullptr;
    return ListsBefore(*a, *b);
}

void SaveBrowserMenu::ClearCache() {
    C().slots.clear();
    C().pending.clear();
    C().loaded = false;
    C().hasPending = false;
}

void SaveBrowserMenu::SetCache(const std::vector<SaveSlotInfo>& list) {
    C().slots = list;
    C().loaded = true;
    C().hasPending = false;
}

std::optional<std::vector<SaveSlotInfo>> SaveBrowserMenu::TryGetCachedList() {
    if (!C().loaded) return std::nullopt;
    return C().slots;
}

bool SaveBrowserMenu::cacheLoaded() { return C().loaded; }
bool SaveBrowserMenu::hasPendingSlots() { return C().hasPending; }
bool SaveBrowserMenu::IsPending(const std::string& name) { return FindPending(name) != C().pending.end(); }
size_t SaveBrowserMenu::pendingCount() { return C().pending.size(); }

std::vector<std::string> SaveBrowserMenu::TakePending() {
    std::vector<std::string> names;
    for (auto& p : C().pending) names.push_back(std::move(p.second));
    C().pending.clear();
    return names;
}

} // namespace mireholt
