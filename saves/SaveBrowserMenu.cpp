// The save browser's list: the process-wide cache of slot records, the list fill, the
// thumbnail pass, the cache refresh and the details of the selected slot.
#include "saves/SaveBrowserMenu.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <set>

#include "engine/io/FileWriterThreads.h"
#include "engine/core/Debug.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Instantiate.h"
#include "engine/text/UnicodeText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TMP_Text.h"
#include "saves/SaveBrowserItem.h"
#include "saves/SaveBrowserTexts.h"
#include "saves/SaveStorage.h"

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

[[maybe_unused]] const bool kStaticResetRegistered = engine::StaticReset::Register(&SaveBrowserMenu::ClearCache);

// Listing the store probes every slot's files, longer than a frame for a few hundred slots: it
// runs on a writer thread (which the program waits for before it ends, so no listing outlives
// it) and the list comes back on the main thread, in a later frame. The task holds only this
// state, so a menu gone meanwhile is never touched.
struct Listing {
    std::vector<SaveSlotInfo> slots;  // written by the task, read once it reported
    std::exception_ptr failure;
    bool done = false;  // main thread only
};

// Orders the listings among themselves; no file has this name.
constexpr const char* kListingQueueKey = "<slot listing>";

std::shared_ptr<Listing> ListSlotsOffFrame() {
    auto listing = std::make_shared<Listing>();
    engine::FileWriterThreads::Shared().Submit(
        kListingQueueKey,
        [listing] {
            try {
                listing->slots = SaveStorage::ListSlots(false);
            } catch (...) {
                listing->failure = std::current_exception();
            }
        },
        [listing](bool, const std::string&) { listing->done = true; });
    return listing;
}

// The list once it came back; a failure passes on as the listing's own would have.
std::vector<SaveSlotInfo> TakeListing(Listing& listing) {
    if (listing.failure) std::rethrow_exception(listing.failure);
    return std::move(listing.slots);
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

void SaveBrowserMenu::StoreThumbnail(const std::string& name, const SharedBytes& thumbnail) {
    for (SaveSlotInfo& s : C().slots)
        if (engine::UnicodeText::EqualsIgnoreCase(s.Name, name)) {
            if (!s.Thumbnail || s.Thumbnail->empty()) s.Thumbnail = thumbnail;
            return;
        }
}

std::vector<std::string> SaveBrowserMenu::TakePending() {
    std::vector<std::string> names;
    for (auto& p : C().pending) names.push_back(std::move(p.second));
    C().pending.clear();
    return names;
}

// ----- The screen's list.

std::function<double()>& SaveBrowserMenu::BudgetClock() {
    static std::function<double()> clock = [] {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    };
    return clock;
}

void SaveBrowserMenu::Stop(engine::Coroutine& c) {
    if (c) StopCoroutine(c);
    c = engine::Coroutine();
}

const SaveSlotInfo* SaveBrowserMenu::InfoOf(const std::string& name) const {
    auto it = infoByName_.find(engine::UnicodeText::Fold(name));
    return it == infoByName_.end() ? nullptr : &it->second;
}

void SaveBrowserMenu::OnSavesTabShown() {
    fastFill_ = true;
    if (listBuilt_)
        StartThumbnailRefresh();
    else if (!listFilling())
        StartListFill();
}

void SaveBrowserMenu::OnSavesTabHidden() {
    fastFill_ = false;
    Stop(detailsRoutine_);
    Stop(cacheRefreshRoutine_);
}

void SaveBrowserMenu::StartListFill() {
    Stop(listFillRoutine_);
    listFillRoutine_ = StartCoroutine(ListFillRoutine());
}

void SaveBrowserMenu::ReloadList() {
    ClearCache();
    Stop(listFillRoutine_);
    Stop(thumbnailRoutine_);
    Stop(detailsRoutine_);
    Stop(cacheRefreshRoutine_);
    ClearRows();
    listBuilt_ = false;
    selectedSlot_.clear();
    if (detailsPanel) detailsPanel->SetActive(false);
    ShowListHint();
    fastFill_ = true;
    StartListFill();
}

void SaveBrowserMenu::StartListFillIfIdle() {
    if (listBuilt_ || listFilling()) return;
    fastFill_ = false;
    StartListFill();
}

void SaveBrowserMenu::StartThumbnailRefresh() {
    if (!thumbnailsLoading()) thumbnailRoutine_ = StartCoroutine(ThumbnailRoutine());
}

void SaveBrowserMenu::StartCacheRefresh() {
    if (!cacheRefreshing()) cacheRefreshRoutine_ = StartCoroutine(CacheRefreshRoutine());
}

void SaveBrowserMenu::StopAllRoutines() {
    Stop(listFillRoutine_);
    Stop(thumbnailRoutine_);
    Stop(detailsRoutine_);
    Stop(cacheRefreshRoutine_);
}

void SaveBrowserMenu::ClearRows() {
    std::vector<engine::GameObject*> made;
    engine::Transform* container = listContainer ? listContainer->transform() : nullptr;
    for (const auto& row : rows_) {
        if (!row) continue;
        engine::Transform* t = row->transform();
        while (t && t->parent() != container) t = t->parent();
        if (t && container && std::find(made.begin(), made.end(), t->gameObject()) == made.end())
            made.push_back(t->gameObject());
    }
    rows_.clear();
    for (engine::GameObject* go : made) {
        // Out of the container now, so that a fill started in this frame counts only its own rows.
        go->transform()->SetParent(nullptr, false);
        go->SetActive(false);
        engine::Object::Destroy(go);
    }
}

void SaveBrowserMenu::UpdateRows(const std::vector<SaveSlotInfo>& list) {
    infoByName_.clear();
    for (const SaveSlotInfo& record : list) {
        if (record.Name.empty()) continue;
        const SaveSlotInfo& stored = infoByName_[engine::UnicodeText::Fold(record.Name)] = record;
        for (const auto& row : rows_)
            if (row && engine::UnicodeText::EqualsIgnoreCase(row->SlotName(), record.Name)) {
                row->Bind(this, &stored);
                break;
            }
    }
}

// The hint beside the list: how to make a first slot while the list is empty, else how to see a
// slot's details.
void SaveBrowserMenu::ShowListHint() {
    const bool empty = listBuilt_ && rows_.empty();
    const bool selected = !selectedSlot_.empty();
    if (noSelectionHint) noSelectionHint->SetActive(!selected && !empty);
    if (emptyListHint) emptyListHint->SetActive(!selected && empty);
}

// In order: a frame's wait; no container or prefab ends it; the old rows go; the list comes
// from the cache or, the first time, from the store without thumbnails, listed off the frame
// (and fills the cache);
// then rows are made within the frame budget, at least one a frame; once all are made the
// thumbnails follow, and a list from the cache that has pending names is refreshed.
//
// With the tab in view a frame of the fill holds its rows, the layout they cause and the drawing:
// the rows are laid out within the batch, so that their layout counts against it, and the batch
// gets what the frame's share leaves after the rest of the last frame (its drawing and the start
// of this one), never less than the floor nor more than the row budget.
engine::IEnumerator SaveBrowserMenu::ListFillRoutine() {
    double lastEnd = BudgetClock()();
    co_yield nullptr;
    if (!listContainer || !rowPrefab) {
        listFillRoutine_ = engine::Coroutine();
        co_return;
    }
    ClearRows();
    std::vector<SaveSlotInfo> list;
    bool fromCache = false;
    if (auto cached = TryGetCachedList()) {
        list = std::move(*cached);
        fromCache = true;
    } else {
        const std::shared_ptr<Listing> listing = ListSlotsOffFrame();
        while (!listing->done) {
            lastEnd = BudgetClock()();
            co_yield nullptr;
        }
        list = TakeListing(*listing);
        SetCache(list);
    }
    infoByName_.clear();
    longestRowBatch_ = 0;
    rowFillFrames_ = 0;
    // What laying out a row cost in the last batch; before any, twice making it (the list's
    // first layout, with new texts, costs more than later ones).
    double layoutPerRow = -1;
    size_t next = 0;
    while (next < list.size()) {
        const double start = BudgetClock()();
        const bool inView = fastFill_;
        // The first batch's rows are the first the list draws, which the last frame's rest does
        // not show yet: it gets the floor.
        const double budget = !inView              ? RowBudget
                              : rowFillFrames_ == 0 ? FastRowFloor
                                                    : std::clamp(FastFillFrame - (start - lastEnd), FastRowFloor, FastRowBudget);
        double spent = 0;
        size_t made = 0;
        for (;;) {
            const SaveSlotInfo& record = list[next++];
            const SaveSlotInfo& stored = infoByName_[engine::UnicodeText::Fold(record.Name)] = record;
            engine::GameObject* go = engine::Instantiate(rowPrefab.get(), engine::Vector3{}, engine::Quaternion::identity(),
                                                         listContainer->transform());
            go->SetName(record.Name);
            // The tab may still be hidden: its rows are made inactive in the hierarchy.
            if (auto* item = go->GetComponentInChildren<SaveBrowserItem>(true)) {
                item->Bind(this, &stored);
                rows_.emplace_back(item);
            }
            ++made;
            spent = BudgetClock()() - start;
            const double layout = !inView ? 0 : static_cast<double>(made) * (layoutPerRow >= 0 ? layoutPerRow : 2 * spent / made);
            if (next >= list.size() || spent + layout >= budget) break;
        }
        if (inView) {
            const double laid = BudgetClock()();
            engine::Canvas::ForceUpdateCanvases();
            lastEnd = BudgetClock()();
            layoutPerRow = (lastEnd - laid) / static_cast<double>(made);
            spent = lastEnd - start;
        }
        longestRowBatch_ = std::max(longestRowBatch_, spent);
        ++rowFillFrames_;
        if (!inView) lastEnd = BudgetClock()();
        co_yield nullptr;
    }
    listBuilt_ = true;
    listFillRoutine_ = engine::Coroutine();
    ShowListHint();
    StartThumbnailRefresh();
    if (fromCache && (hasPendingSlots() || pendingCount() > 0)) StartCacheRefresh();
}

// Rows in order, each a band of its picture's rows at a time, within the frame's budget and at
// least one band a frame: the rows in view come first, and no frame decodes a whole picture.
// A step is not begun when the longest of this frame's steps would no longer fit.
engine::IEnumerator SaveBrowserMenu::ThumbnailRoutine() {
    co_yield nullptr;
    size_t next = 0;
    while (next < rows_.size()) {
        const double start = BudgetClock()();
        const double budget = fastFill_ ? FastThumbnailBudget : ThumbnailBudget;
        double before = start, now = start, longest = 0;
        do {
            const auto& row = rows_[next];
            if (!row || row->StepThumbnail(ThumbnailBandRows)) ++next;
            before = now;
            now = BudgetClock()();
            longest = std::max(longest, now - before);
        } while (next < rows_.size() && now - start + longest < budget);
        co_yield nullptr;
    }
    thumbnailRoutine_ = engine::Coroutine();
}

// The store is listed again, off the frame; pending slots are re-read with their thumbnails, one a frame. When
// the set of slots differs from the rows (one was added or removed elsewhere), the rows are
// made again from the new list; otherwise they are rebound in place.
engine::IEnumerator SaveBrowserMenu::CacheRefreshRoutine() {
    co_yield nullptr;
    const std::shared_ptr<Listing> listing = ListSlotsOffFrame();
    while (!listing->done) co_yield nullptr;
    std::vector<SaveSlotInfo> list = TakeListing(*listing);
    for (SaveSlotInfo& record : list) {
        if (IsPending(record.Name)) {
            record = SaveStorage::GetSlotInfo(record.Name, true);
            co_yield nullptr;
        }
    }
    TakePending();
    SetCache(list);
    std::multiset<std::string> listed, shown;
    for (const SaveSlotInfo& r : list) listed.insert(engine::UnicodeText::Fold(r.Name));
    for (const auto& row : rows_)
        if (row) shown.insert(engine::UnicodeText::Fold(row->SlotName()));
    cacheRefreshRoutine_ = engine::Coroutine();
    if (listed != shown) {
        listBuilt_ = false;
        StartListFill();
        co_return;
    }
    UpdateRows(list);
    // Rebound rows keep the picture they showed; a pending slot's new thumbnail is shown again.
    for (const auto& row : rows_)
        if (row && row->info() && row->info()->Thumbnail && !row->hasOwnThumbnail()) row->LoadThumbnail();
}

engine::IEnumerator SaveBrowserMenu::DetailsRoutine(std::string name) {
    co_yield nullptr;
    SaveSlotInfo record = SaveStorage::GetSlotInfo(name, true);
    if (!engine::UnicodeText::EqualsIgnoreCase(selectedSlot_, name)) co_return;
    const SaveSlotInfo& stored = infoByName_[engine::UnicodeText::Fold(name)] = record;
    UpdateDetailsLabels(&stored);
    if (stored.Thumbnail && !stored.Thumbnail->empty()) ShowThumbnail(stored.Thumbnail);
    ShowProblem(name, &stored);
    co_yield nullptr;
    if (!engine::UnicodeText::EqualsIgnoreCase(selectedSlot_, name)) co_return;
    FillBackupList(name);
    detailsRoutine_ = engine::Coroutine();
}

engine::IEnumerator SaveBrowserMenu::DelayedListStartRoutine() {
    co_yield engine::WaitForSecondsRealtime{cacheLoaded() ? CachedListDelay : ColdListDelay};
    if (listBuilt_ || listFilling()) co_return;
    fastFill_ = false;
    StartListFill();
}

} // namespace mireholt
