#pragma once
#include <optional>
#include <string>
#include <vector>

#include "saves/SaveSlotInfo.h"

namespace mireholt {

// The save browser of the main menu. For now its process-wide part: the cache of slot records
// that outlives the menu scene (so that coming back from the editor shows the list at once) and
// the names of slots whose cached record is out of date, which the editor fills when it is left.
// Main thread only.
class SaveBrowserMenu {
public:
    // Prefix and infix of the warning UpsertEntry logs.
    static constexpr const char* UpsertWarningPrefix = "SaveBrowserMenu: the record of '";
    static constexpr const char* UpsertWarningInfix = "' could not be refreshed: ";

    // Notes that a slot's record is out of date: sets the pending flag (also for an empty
    // name) and remembers a non-empty name.
    static void MarkPending(const std::string& name);
    // Re-reads the slot's record with its thumbnail into the cache (replacing the entry of that
    // name ignoring case, or adding it) and keeps the cache sorted; true then. False, changing
    // nothing, for an empty name; false, marking it pending, while the cache is not loaded or
    // when the read fails (a warning is logged). Never throws.
    static bool UpsertEntry(const std::string& name);

    // Display order: a missing record after a present one, then ListsBefore.
    static bool CompareSlots(const SaveSlotInfo* a, const SaveSlotInfo* b);
    static void ClearCache();
    // The cache becomes the list (loaded, nothing pending flagged; pending names stay).
    static void SetCache(const std::vector<SaveSlotInfo>& list);
    // A copy of the cached list; none while the cache is not loaded.
    static std::optional<std::vector<SaveSlotInfo>> TryGetCachedList();

    static bool cacheLoaded();
    static bool hasPendingSlots();
    static bool IsPending(const std::string& name);
    static size_t pendingCount();
    // Takes the pending names (the cache refresh consumes them).
    static std::vector<std::string> TakePending();
};

} // namespace mireholt
