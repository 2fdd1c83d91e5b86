// The palette's buttons, made a few a frame, and the catalogue reload the world load runs.
#include <algorithm>
#include <memory>

#include "editor/PlacementController.h"
#include "editor_ui/ItemPaletteButton.h"
#include "editor_ui/ItemPalettePanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "shell/AssetCache.h"

namespace mireholt {

struct ItemPalettePanel::ReloadProgress {
    int Done = 0;
    int Total = 0;
    std::function<void(float)> Callback;

    void Report() const {
        if (Callback) Callback(Total == 0 ? 1.0f : static_cast<float>(Done) / static_cast<float>(Total));
    }
    void Advance() {
        ++Done;
        Report();
    }
};

bool ItemPalettePanel::BuildNext(int tab, bool bindOnly, int childCount) {
    CategoryItemList* list = TabLists[static_cast<size_t>(tab)].get();
    engine::GameObject* container = TabContainers[static_cast<size_t>(tab)].get();
    if (!list || !container) return false;
    // The tab's counter moves before any button is touched, so two routines of one tab never
    // handle one line twice.
    const int i = BuiltCount[static_cast<size_t>(tab)];
    if (i >= static_cast<int>(list->Entries.size()) || (bindOnly && i >= childCount)) return false;
    BuiltCount[static_cast<size_t>(tab)] = i + 1;
    const PaletteEntryRef entry = PaletteEntryRef::To(list, static_cast<size_t>(i));
    if (bindOnly) {
        if (auto* button = container->transform()->GetChild(i)->gameObject()->GetComponent<ItemPaletteButton>())
            button->SetEntry(entry, Placement.get());
        return true;
    }
    if (!ButtonPrefab) return true;
    engine::GameObject* made = engine::Instantiate(ButtonPrefab.get(), container->transform());
    made->SetName(list->Entries[static_cast<size_t>(i)].DisplayName);
    if (auto* button = made->GetComponent<ItemPaletteButton>()) button->SetEntry(entry, Placement.get());
    return true;
}

engine::IEnumerator ItemPalettePanel::BuildRoutine(int tab) {
    const engine::Ref<ItemPalettePanel> self(this);
    if (!TabLists[static_cast<size_t>(tab)] || !TabContainers[static_cast<size_t>(tab)]) {
        co_return;
    }
    const bool bindOnly = ContainersFromScene;
    const int childCount = bindOnly ? TabContainers[static_cast<size_t>(tab)]->transform()->childCount() : 0;
    int inStep = 0;
    while (self && BuildNext(tab, bindOnly, childCount)) {
        if (++inStep >= std::max(1, ButtonsPerStep)) {
            inStep = 0;
            co_yield nullptr;
        }
    }
}

void ItemPalettePanel::EnsureBuilt(int tab) {
    if (tab < 0 || tab >= TabCount) return;
    const CategoryItemList* list = TabLists[static_cast<size_t>(tab)].get();
    if (!list || !TabContainers[static_cast<size_t>(tab)] ||
        BuiltCount[static_cast<size_t>(tab)] >= static_cast<int>(list->Entries.size()))
        return;
    if (buildRoutine_) StopCoroutine(buildRoutine_);
    buildRoutine_ = {};
    if (gameObject()->activeInHierarchy()) buildRoutine_ = StartCoroutine(BuildRoutine(tab));
}

int ItemPalettePanel::RemainingButtons(bool buildableOnly) const {
    int remaining = 0;
    for (int t = 0; t < TabCount; ++t) {
        const CategoryItemList* list = TabLists[static_cast<size_t>(t)].get();
        if (!list || (buildableOnly && !TabContainers[static_cast<size_t>(t)])) continue;
        remaining += std::max(0, static_cast<int>(list->Entries.size()) - BuiltCount[static_cast<size_t>(t)]);
    }
    return remaining;
}

std::vector<PaletteEntry*> ItemPalettePanel::CollectUnresolvedEntries() const {
    std::vector<PaletteEntry*> out;
    for (const auto& list : TabLists) {
        if (!list) continue;
        for (PaletteEntry& e : list->Entries)
            if (!e.HasDefinition()) out.push_back(&e);
    }
    return out;
}

engine::IEnumerator ItemPalettePanel::NothingToReload() { co_return; }

engine::IEnumerator ItemPalettePanel::ReloadCatalogue(std::function<void(float)> progress) {
    return ReloadRoutine(std::move(progress));
}

// The reload, run by its caller to its end (so also while the palette's object is inactive):
//   1. the palette's own start-up when it has not run; its build routine stops;
//   2. every line without a definition is resolved, PreloadPerStep a frame, one report each;
//   3. each tab still short of buttons is built here, a step a frame, with a report per step;
//   4. a last report, 1 once every buildable tab is complete.
engine::IEnumerator ItemPalettePanel::ReloadRoutine(std::function<void(float)> callback) {
    const engine::Ref<ItemPalettePanel> self(this);
    // Ends the reload on every exit, a stopped caller included.
    struct ReloadingScope {
        engine::Ref<ItemPalettePanel> panel;
        ~ReloadingScope() {
            if (panel) panel->Reloading = false;
        }
    } scope{self};

    auto progress = std::make_shared<ReloadProgress>();
    progress->Callback = std::move(callback);
    Initialise();
    Reloading = true;
    if (buildRoutine_) StopCoroutine(buildRoutine_);
    buildRoutine_ = {};

    std::vector<PaletteEntryRef> unresolved;
    std::vector<AssetCache::PreloadRequest> requests;
    for (const auto& list : TabLists) {
        if (!list) continue;
        for (size_t i = 0; i < list->Entries.size(); ++i) {
            const PaletteEntry& e = list->Entries[i];
            if (e.HasDefinition()) continue;
            unresolved.push_back(PaletteEntryRef::To(list.get(), i));
            requests.push_back({e.Address, e.AssetKey});
        }
    }
    progress->Total = RemainingButtons(true) + static_cast<int>(unresolved.size());
    progress->Report();
    // Built apart from the co_yield: temporaries inside that expression are not safe here.
    std::function<void(size_t, AssetCache::SpritePtr)> assign = [unresolved](size_t i, AssetCache::SpritePtr sprite) {
        if (i < unresolved.size())
            if (PaletteEntry* e = unresolved[i].get()) e->AssignSprite(sprite);
    };
    std::function<void()> advance = [progress] { progress->Advance(); };
    engine::IEnumerator preload = AssetCache::Preload(std::move(requests), std::max(1, PreloadPerStep), assign, advance);
    co_yield std::move(preload);

    auto catchUp = [&] {
        progress->Done = std::max(progress->Done, progress->Total - RemainingButtons(true));
        progress->Report();
    };
    for (int t = 0; t < TabCount && self; ++t) {
        const CategoryItemList* list = TabLists[static_cast<size_t>(t)].get();
        if (!list || !TabContainers[static_cast<size_t>(t)] ||
            BuiltCount[static_cast<size_t>(t)] >= static_cast<int>(list->Entries.size()))
            continue;
        engine::IEnumerator build = BuildRoutine(t);
        while (self && build.MoveNext()) {
            catchUp();
            co_yield nullptr;
        }
        if (self) catchUp();
    }
    if (!self) co_return;
    Reloading = false;
    catchUp();
}

void ItemPalettePanel::RestartLayoutRoutine() {
    if (!gameObject()->activeInHierarchy() || !enabled() || !Scroll) return;
    if (layoutRoutine_) StopCoroutine(layoutRoutine_);
    layoutRoutine_ = StartCoroutine(LayoutRoutine());
}

engine::IEnumerator ItemPalettePanel::LayoutRoutine() {
    co_yield nullptr;
    engine::Canvas::ForceUpdateCanvases();
    if (Scroll) {
        Scroll->StopMovement();
        Scroll->SetVerticalNormalizedPosition(1.0f);
    }
    layoutRoutine_ = {};
}

} // namespace mireholt
