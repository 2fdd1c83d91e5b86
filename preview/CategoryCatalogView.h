#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "preview/CatalogDatabase.h"
#include "preview/CategoryRegistry.h"

namespace engine {
class Button;
class ScrollRect;
}

namespace mireholt {

class CatalogDatabaseHolder;
class ItemSlotComposer;

// The catalogue: one scrolling container of entry buttons per category and tab buttons that
// switch between them. Entries are made lazily and a few a frame: during loading only the first
// category (64 a frame), then the category a tab shows and, in the background, every other one
// in turn (16 a frame). A stopped build resumes at its container's child count. Icons are
// preloaded in batches, each distinct path once. Main thread only.
class CategoryCatalogView : public engine::MonoBehaviour {
public:
    static constexpr int ShowEntriesPerFrame = 16;
    static constexpr int LoadingEntriesPerFrame = 64;
    static constexpr int IconBatchSize = 64;
    // Entries built while the view is hidden (during loading) wait inactive and show this many
    // a frame once their category is shown, so that no frame wakes a whole category at once.
    static constexpr int RevealEntriesPerFrame = 48;
    static constexpr std::string_view BuiltLogPrefix = "CategoryCatalogView: every category was built after ";
    static constexpr std::string_view BuiltLogSuffix = ".";

    engine::Ref<CatalogDatabaseHolder> holder;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::GameObject> containerPrefab;
    // Carries a CatalogEntryButton.
    engine::Ref<engine::GameObject> entryPrefab;
    engine::Ref<ItemSlotComposer> composer;
    std::vector<engine::Ref<engine::Button>> tabButtons;

    std::shared_ptr<CatalogDatabase> database;
    const std::vector<CategoryInfo>* categories = nullptr;
    std::vector<engine::Ref<engine::GameObject>> containers;
    // Categories whose container holds an entry for every item.
    std::set<int> builtCategories;
    engine::Coroutine showRoutine;
    engine::Coroutine backgroundRoutine;
    engine::Coroutine revealRoutine;
    int showingIndex = -1;
    bool initialized = false;
    bool usesSceneContainers = false;

    // One initialisation's progress: every icon loaded and every entry built is one step.
    struct InitProgress {
        int done = 0;
        int total = 0;
        std::function<void(float)> callback;
        void Step();
    };

    void Start() override;
    void OnDisable() override { StopBuilding(); }
    // Once; later calls return at once.
    void Initialize();
    engine::IEnumerator InitRoutine(std::function<void(float)> progress);
    void ShowCategory(int index);
    void ShowFirstCategory();
    void StopBuilding();

    engine::IEnumerator BuildCategoryRoutine(int index, int limit, std::function<void()> perEntry, int entriesPerFrame);
    engine::IEnumerator BuildOnShowRoutine(int index);
    engine::IEnumerator PreloadIconsRoutine(std::function<void()> perIcon);
    engine::IEnumerator BuildAllRoutine();
    // Shows the container's waiting entries, RevealEntriesPerFrame a frame.
    engine::IEnumerator RevealRoutine(int index);

    // What the icon preload loads: the distinct non-empty paths (compared ignoring ASCII case,
    // in the first spelling met), the items waiting for each by the folded key the loader
    // reports back, and how many items have no icon.
    struct IconPlan {
        std::vector<std::string> paths;
        std::map<std::string, std::vector<std::shared_ptr<CatalogItem>>> byKey;
        int withoutIcon = 0;
    };
    IconPlan PlanIcons() const;
    int CountDistinctIcons() const;
    int InitialEntryCount(int index) const;
    int CountPendingEntries() const;
    bool IsFullyBuilt() const;

private:
    engine::IEnumerator StartRoutine();
    void CreateContainers();
    bool FindSceneContainers();
    const CatalogDatabase::ItemList& ItemsOf(int index) const;
};

} // namespace mireholt
