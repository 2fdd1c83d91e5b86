/*
 * Turns the database's item lists into containers of entry buttons, spread over frames by
 * coroutines. InitRoutine and StartRoutine both go through Initialize, which loads the data, sets
 * up the containers and wires the tabs. From then on one index means the same category in
 * categories, containers and builtCategories. Tab clicks and the background pass both build
 * through showRoutine, with showingIndex naming the category in work, so they share one build
 * slot. BuildCategoryRoutine frees that slot when it ends and records the category once its
 * container is full.
 */
#include "preview/CategoryCatalogView.h"

#include <map>
#include <string>
#include <unordered_map>

#include "engine/assets/AssetKey.h"
#include "engine/core/Debug.h"
#include "engine/core/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "preview/CatalogDatabaseHolder.h"
#include "preview/CatalogEntryButton.h"
#include "preview/ItemSlotComposer.h"
#include "preview/LoadingScreen.h"
#include "shell/AsyncAssetLoader.h"

namespace mireholt {

// With nothing to count the fraction is 1, which avoids dividing by zero; otherwise step 3 of 4
// reports 0.75.
void CategoryCatalogView::InitProgress::Step() {
    ++done;
    if (callback) callback(total == 0 ? 1.0f : static_cast<float>(done) / static_cast<float>(total));
}

void CategoryCatalogView::Start() { StartCoroutine(StartRoutine()); }

// Initialize does nothing if loading already ran it, so this routine may follow InitRoutine. The
// background pass starts only when some category is still unbuilt.
engine::IEnumerator CategoryCatalogView::StartRoutine() {
    while (LoadingScreen::IsLoading && !LoadingScreen::IsLoaded) co_yield nullptr;
    Initialize();
    if (containers.empty()) co_return;
    ShowCategory(0);
    if (IsFullyBuilt()) co_return;
    backgroundRoutine = StartCoroutine(BuildAllRoutine());
}

void CategoryCatalogView::Initialize() {
    if (initialized) return;
    holder->EnsureLoaded();
    // The database must be in place before CreateContainers, because FindSceneContainers asks it
    // how many items each category has.
    database = holder->database;
    categories = &CategoryRegistry::Categories();
    CreateContainers();
    // Buttons beyond the number of containers get no listener, so a tab index is in range for
    // ShowCategory.
    const size_t tabs = std::min(tabButtons.size(), containers.size());
    for (size_t k = 0; k < tabs; ++k) {
        const int index = static_cast<int>(k);
        // The listener can outlive the view, so it holds a Ref and tests it. The index is captured
        // by value because each tab needs its own.
        tabButtons[k]->onClick().AddListener([self = engine::Ref<CategoryCatalogView>(this), index] {
            if (self) self->ShowCategory(index);
        });
    }
    initialized = true;
}

// Scene containers are taken all together or not at all; otherwise one container per category is
// made from the prefab. Both ways follow category order, which the shared index relies on, and
// leave the containers inactive until ShowCategory picks one.
void CategoryCatalogView::CreateContainers() {
    containers.clear();
    builtCategories.clear();
    if (FindSceneContainers()) {
        usesSceneContainers = true;
        return;
    }
    for (const CategoryInfo& c : *categories) {
        engine::GameObject* container = engine::Instantiate(containerPrefab.get(), transform()->position(),
                                                            engine::Quaternion::identity(), transform());
        container->SetName(std::string(c.key));
        container->SetActive(false);
        containers.emplace_back(container);
    }
}

bool CategoryCatalogView::FindSceneContainers() {
    if (!categories || categories->empty()) return false;
    // Matches are collected here first, so a category that fails halfway leaves the member list
    // empty for the prefab path.
    std::vector<engine::Ref<engine::GameObject>> found;
    for (const CategoryInfo& c : *categories) {
        engine::Transform* child = transform()->Find(c.key);
        if (!child) return false;
        const size_t n = database ? CategoryRegistry::GetItems(*database, c.id).size() : 0;
        // A category without items needs no buttons to be accepted. Any other must hold at least
        // one entry button with a source, meaning a non-empty key and an index of 0 or more.
        bool accepted = n == 0;
        if (!accepted)
            for (CatalogEntryButton* b : child->gameObject()->GetComponentsInChildren<CatalogEntryButton>(true))
                if (b->HasSource()) {
                    accepted = true;
                    break;
                }
        if (!accepted) return false;
        child->gameObject()->SetActive(false);
        found.emplace_back(child->gameObject());
    }
    containers.insert(containers.end(), found.begin(), found.end());
    return true;
}

// The index is a position in categories and is translated to that category's id. Bad indexes and
// missing data give a shared empty list, so the returned reference is valid either way.
const CatalogDatabase::ItemList& CategoryCatalogView::ItemsOf(int index) const {
    static const CatalogDatabase::ItemList none;
    if (!database || !categories || index < 0 || index >= static_cast<int>(categories->size())) return none;
    return CategoryRegistry::GetItems(*database, (*categories)[static_cast<size_t>(index)].id);
}

void CategoryCatalogView::ShowCategory(int index) {
    if (index < 0 || index >= static_cast<int>(containers.size())) return;
    for (size_t k = 0; k < containers.size(); ++k)
        if (containers[k]) containers[k]->SetActive(static_cast<int>(k) == index);
    scrollRect->SetContent(containers[static_cast<size_t>(index)]->GetComponent<engine::RectTransform>());
    scrollRect->SetVerticalNormalizedPosition(1);
    // Entries made while the view was hidden are inactive, so even a fully built category needs
    // this step before the early return below.
    if (!revealRoutine.isRunning()) revealRoutine = StartCoroutine(RevealRoutine(index));
    if (builtCategories.count(index)) return;
    // A running build of this same category is left alone. A build of another one is stopped and
    // keeps the entries made so far, and its next build continues after them.
    if (showRoutine.isRunning()) {
        if (showingIndex == index) return;
        StopCoroutine(showRoutine);
        showRoutine = {};
    }
    showingIndex = index;
    showRoutine = StartCoroutine(BuildOnShowRoutine(index));
}

void CategoryCatalogView::ShowFirstCategory() {
    if (!containers.empty()) ShowCategory(0);
}

// The container is tested and its child count read again on each pass, since both may change
// across a yield. Entries that are already active cost nothing: with 100 inactive ones the routine
// pauses after 48 and 96, then shows the last 4.
engine::IEnumerator CategoryCatalogView::RevealRoutine(int index) {
    engine::Ref<engine::Transform> container = containers[static_cast<size_t>(index)]->transform();
    int shown = 0;
    for (int i = 0; container && i < container->childCount(); ++i) {
        engine::GameObject* entry = container->GetChild(i)->gameObject();
        if (entry->activeSelf()) continue;
        entry->SetActive(true);
        if (++shown % RevealEntriesPerFrame == 0) co_yield nullptr;
    }
    revealRoutine = {};
}

// Stops the tab build and the background pass but keeps finished entries and builtCategories, so a
// later ShowCategory continues from there.
void CategoryCatalogView::StopBuilding() {
    if (showRoutine.isRunning()) {
        StopCoroutine(showRoutine);
        showingIndex = -1;
    }
    showRoutine = {};
    if (backgroundRoutine.isRunning()) StopCoroutine(backgroundRoutine);
    backgroundRoutine = {};
}

// One category's entries, `entriesPerFrame` a frame after a first empty frame. Creation starts
// at the container's child count, so a build stopped by another tab resumes where it stopped.
engine::IEnumerator CategoryCatalogView::BuildCategoryRoutine(int index, int limit, std::function<void()> perEntry,
                                                              int entriesPerFrame) {
    co_yield nullptr;
    engine::Ref<engine::Transform> container = containers[static_cast<size_t>(index)]->transform();
    const CatalogDatabase::ItemList& items = ItemsOf(index);
    const int count = static_cast<int>(items.size());
    // A negative limit means all items; a larger limit than the list is cut to its length.
    const int target = limit < 0 ? count : std::min(limit, count);
    int thisFrame = 0;
    // What follows every entry: the callback, and a frame once entriesPerFrame are done.
    auto stepDone = [&] {
        if (perEntry) perEntry();
        if (++thisFrame < entriesPerFrame) return false;
        thisFrame = 0;
        return true;
    };
    // Children already in a scene container are bound to the items at the same positions. Running
    // this again after a stop is harmless, because a bound button refuses a second bind. With 40
    // items and 30 children, this loop covers 0 to 29 and the next one creates 30 to 39.
    if (usesSceneContainers) {
        for (int j = 0; j < std::min(container->childCount(), target); ++j) {
            if (auto* button = container->GetChild(j)->gameObject()->GetComponent<CatalogEntryButton>())
                button->BindWithCachedIcon(items[static_cast<size_t>(j)], composer.get());
            if (stepDone()) co_yield nullptr;
        }
    }
    // Child i must stand for item i, as the child count is the only record of progress. Adding
    // other children to the container would make items be skipped.
    for (int i = container->childCount(); i < target; ++i) {
        const std::shared_ptr<CatalogItem> item = items[static_cast<size_t>(i)];
        engine::GameObject* entry =
            engine::Instantiate(entryPrefab.get(), engine::Vector3(), engine::Quaternion::identity(), container.get());
        // An entry made while the view is hidden stays inactive until RevealRoutine wakes it.
        if (!gameObject()->activeInHierarchy()) entry->SetActive(false);
        auto* button = entry->GetComponent<CatalogEntryButton>();
        // An icon that is present, or that has no path, needs no waiting. Otherwise the build
        // pauses on this entry until its bind routine ends.
        if (item->icon || item->iconPath.empty()) {
            button->BindWithCachedIcon(item, composer.get());
        } else {
            engine::IEnumerator bind = button->BindAsync(item, composer.get());
            co_yield std::move(bind);
        }
        if (stepDone()) co_yield nullptr;
    }
    // The test uses the full item count, not target, so a build cut short by limit does not mark
    // the category as built.
    if (container->childCount() >= count) builtCategories.insert(index);
    // Only the build that holds the slot frees it. Builds run by InitRoutine do not set
    // showingIndex and so leave a different category's build untouched.
    if (index == showingIndex) {
        showingIndex = -1;
        showRoutine = {};
    }
}

engine::IEnumerator CategoryCatalogView::BuildOnShowRoutine(int index) {
    engine::IEnumerator build = BuildCategoryRoutine(index, -1, nullptr, ShowEntriesPerFrame);
    co_yield std::move(build);
}

engine::IEnumerator CategoryCatalogView::BuildAllRoutine() {
    co_yield nullptr;
    for (int k = 0; k < static_cast<int>(containers.size()); ++k) {
        while (showRoutine.isRunning()) co_yield nullptr;
        if (builtCategories.count(k)) continue;
        // Taking the same slot as a tab click lets ShowCategory see this build: it leaves it
        // running for the same category and stops it for another unbuilt one.
        showingIndex = k;
        showRoutine = StartCoroutine(BuildOnShowRoutine(k));
        while (showRoutine) co_yield nullptr;
    }
    backgroundRoutine = {};
    engine::Debug::Log(std::string(BuiltLogPrefix) + LoadingScreen::FormatElapsed() + std::string(BuiltLogSuffix), this);
}

// Loading: the icons, then what the first view needs (every category with scene containers,
// otherwise category 0), 64 entries a frame; progress runs 0 to 1 over icons and entries.
engine::IEnumerator CategoryCatalogView::InitRoutine(std::function<void(float)> progress) {
    Initialize();
    auto state = std::make_shared<InitProgress>();
    state->callback = std::move(progress);
    // Items without an icon take an icon step too, so they count: the fraction never passes 1.
    const IconPlan icons = PlanIcons();
    // The total is fixed before any work starts. For 10 paths, 2 items without an icon and 30
    // pending entries it is 42, so step 21 reports 0.5.
    state->total = static_cast<int>(icons.paths.size()) + icons.withoutIcon + CountPendingEntries();
    if (state->callback) state->callback(state->total == 0 ? 1.0f : 0.0f);
    co_yield nullptr;
    auto step = [state] { state->Step(); };
    {
        // Icons come first so that the builds below find them on the items and bind without
        // waiting for each one.
        engine::IEnumerator preload = PreloadIconsRoutine(step);
        co_yield std::move(preload);
    }
    for (int k = 0; k < static_cast<int>(containers.size()); ++k) {
        const int n = InitialEntryCount(k);
        if (n < 1 || builtCategories.count(k)) continue;
        // Skips a container that already has its entries, for which CountPendingEntries likewise
        // added no steps.
        if (!usesSceneContainers && containers[static_cast<size_t>(k)]->transform()->childCount() >= n) continue;
        engine::IEnumerator build = BuildCategoryRoutine(k, n, step, LoadingEntriesPerFrame);
        co_yield std::move(build);
    }
    if (state->callback) state->callback(1.0f);
}

engine::IEnumerator CategoryCatalogView::PreloadIconsRoutine(std::function<void()> perIcon) {
    IconPlan plan = PlanIcons();
    if (perIcon)
        for (int k = 0; k < plan.withoutIcon; ++k) perIcon();
    engine::IEnumerator batch = AsyncAssetLoader::LoadBatch<engine::Sprite>(
        std::move(plan.paths), IconBatchSize,
        [&plan](const std::string& key, const CatalogItem::SpritePtr& sprite) {
            auto it = plan.byKey.find(engine::AssetKey::Fold(key));
            if (it == plan.byKey.end()) return;
            for (const auto& item : it->second) item->icon = sprite;
        },
        perIcon);
    co_yield std::move(batch);
}

CategoryCatalogView::IconPlan CategoryCatalogView::PlanIcons() const {
    IconPlan plan;
    std::set<std::string> seen;
    // Thousands of items share a few spellings of a few paths: each spelling is folded and
    // normalised once, not once per item.
    std::unordered_map<std::string_view, std::vector<std::shared_ptr<CatalogItem>>*> bySpelling;
    if (!categories) return plan;
    for (int k = 0; k < static_cast<int>(categories->size()); ++k)
        for (const std::shared_ptr<CatalogItem>& item : ItemsOf(k)) {
            if (item->iconPath.empty()) {
                ++plan.withoutIcon;
                continue;
            }
            auto [it, fresh] = bySpelling.try_emplace(item->iconPath, nullptr);
            if (fresh) {
                if (seen.insert(engine::AssetKey::Fold(item->iconPath)).second) plan.paths.push_back(item->iconPath);
                // Pointers to map values stay valid while more keys are inserted, so they can be
                // kept per spelling. Two spellings that differ only in ASCII case give one path to
                // load, and the items of both land in the same list.
                it->second = &plan.byKey[engine::AssetKey::Fold(AsyncAssetLoader::NormalizeKey(item->iconPath))];
            }
            it->second->push_back(item);
        }
    return plan;
}

int CategoryCatalogView::CountDistinctIcons() const { return static_cast<int>(PlanIcons().paths.size()); }

int CategoryCatalogView::InitialEntryCount(int index) const {
    if (index < 0 || index >= static_cast<int>(containers.size())) return 0;
    if (!usesSceneContainers && index != 0) return 0;
    return static_cast<int>(ItemsOf(index).size());
}

// A scene category counts in full until built, since its existing children still need binding.
// Otherwise only missing entries count: 30 items with 12 children leave 18.
int CategoryCatalogView::CountPendingEntries() const {
    int pending = 0;
    for (int k = 0; k < static_cast<int>(containers.size()); ++k) {
        const int n = InitialEntryCount(k);
        if (usesSceneContainers) {
            if (!builtCategories.count(k)) pending += n;
        } else {
            pending += std::max(0, n - containers[static_cast<size_t>(k)]->transform()->childCount());
        }
    }
    return pending;
}

// Comparing sizes is enough because builtCategories is a set of container indexes. Without
// containers the answer is false, not true.
bool CategoryCatalogView::IsFullyBuilt() const {
    return categories && !containers.empty() && builtCategories.size() >= containers.size();
}

} // namespace mireholt
