/*
 * Shows one palette panel at a time: a tab's own container, a shared container with the entries
 * that match the active tags, or one of two extra panels. Initialise finds or makes the
 * containers, builds the index and then the tag bar. After that, panel and tag changes set
 * CurrentPanel or ActiveTags and call Refresh, which works out from these two what is visible.
 * Buttons for filtered entries are pooled and bound anew on each filtered refresh.
 */
#include "editor_ui/ItemPalettePanel.h"

#include "editor/EditorNames.h"
#include "editor/PlacementController.h"
#include "editor_ui/ItemPaletteButton.h"
#include "editor_ui/SideDrawer.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/ObjectQueries.h"

namespace mireholt {

PaletteIndex::Lists ItemPalettePanel::ListPointers() const {
    PaletteIndex::Lists lists{};
    for (int t = 0; t < TabCount; ++t) lists[static_cast<size_t>(t)] = TabLists[static_cast<size_t>(t)].get();
    return lists;
}

void ItemPalettePanel::Initialise() {
    engine::Transform* parent = transform()->parent();
    auto childOfParent = [&](std::string_view name) -> engine::Transform* {
        return parent ? parent->Find(name) : nullptr;
    };
    if (!Placement) Placement = FindPlacementController();
    if (!TagGroups) TagGroups = engine::Resources::LoadAsset<TagGroupAsset>(TagGroupAssetPath);
    if (!TagPanel)
        if (engine::Transform* t = childOfParent(EditorNames::TagPanelObjectName))
            TagPanel = dynamic_cast<engine::RectTransform*>(t);
    if (!TagPanelButton) TagPanelButton = FindTagPanelButton();
    if (!TitleText)
        if (engine::Transform* t = childOfParent(EditorNames::PaletteTitleObjectName))
            TitleText = t->gameObject()->GetComponent<engine::TMP_Text>();
    if (!Drawer) Drawer = engine::FindAnyObjectByType<SideDrawer>();
    // The lookups above run on every call and fill in references still unset; the building below
    // happens once.
    if (Initialised) return;

    ContainersFromScene = FindContainers();
    if (!ContainersFromScene)
        for (int t = 0; t < TabCount; ++t) TabContainers[static_cast<size_t>(t)] = MakeContainer(TabContainerNames[t]);
    FilteredContainer = MakeContainer(FilteredContainerName);

    Index.RebuildEntries(ListPointers());
    Index.BuildGroups(TagGroups.get());
    BuildTagBar();
    WireTagPanelButton();
    if (FilteredContainer) FilteredContainer->SetActive(false);
    if (TagPanel) TagPanel->gameObject()->SetActive(false);
    CurrentPanel = 0;
    Refresh(false);
    Initialised = true;
}

engine::GameObject* ItemPalettePanel::MakeContainer(std::string_view name) {
    // Without the prefab the containers stay null, which is why the code using them tests each
    // one.
    if (!ContainerPrefab) return nullptr;
    // The template's own layout under the palette (a layout object fills it in).
    engine::GameObject* made = engine::Instantiate(ContainerPrefab.get(), transform());
    made->SetName(std::string(name));
    return made;
}

bool ItemPalettePanel::FindContainers() {
    bool all = true;
    for (int t = 0; t < TabCount; ++t) {
        TabContainers[static_cast<size_t>(t)] = FindContainer(TabContainerNames[t], t);
        all = all && TabContainers[static_cast<size_t>(t)];
    }
    // All or nothing: if a single tab has no usable container, those found for the others are
    // dropped as well and Initialise makes the whole set. The dropped ones stay hidden, because
    // FindContainer has already deactivated them.
    if (!all)
        for (auto& c : TabContainers) c = nullptr;
    return all;
}

engine::GameObject* ItemPalettePanel::FindContainer(std::string_view name, int tab) {
    engine::Transform* child = nullptr;
    for (int i = 0; i < transform()->childCount(); ++i)
        if (transform()->GetChild(i)->gameObject()->name() == name) {
            child = transform()->GetChild(i);
            break;
        }
    if (!child) return nullptr;
    const CategoryItemList* list = TabLists[static_cast<size_t>(tab)].get();
    const size_t n = list ? list->Entries.size() : 0;
    const auto buttons = child->gameObject()->GetComponentsInChildren<ItemPaletteButton>(true);
    // A prebuilt container counts only if it has a button for each entry and at least one button
    // with indices. For 12 entries, 11 buttons are refused, while 12 with one indexed are
    // accepted. With an empty or unset list, the name alone is enough.
    if (n > 0 && buttons.size() < n) return nullptr;
    bool indexed = n == 0;
    for (const ItemPaletteButton* b : buttons) indexed = indexed || b->HasIndices();
    if (!indexed) return nullptr;
    child->gameObject()->SetActive(false);
    return child->gameObject();
}

void ItemPalettePanel::SetPanel(int panel) {
    CurrentPanel = panel;
    Refresh(false);
}

// Hides everything first and then shows at most one container, so no caller has to know what was
// visible before. The tag filter applies to the tabs only; panels 5 and 6 ignore it. With advance
// set, a tab left without matches gives way to the next one that has some.
void ItemPalettePanel::Refresh(bool advance) {
    for (auto& c : TabContainers)
        if (c) c->SetActive(false);
    for (engine::GameObject* go : {FilteredContainer.get(), ExtraPanel5.get(), ExtraPanel6.get()})
        if (go) go->SetActive(false);
    shownContainer_ = nullptr;

    if (!ActiveTags.empty() && CurrentPanel >= 0 && CurrentPanel < TabCount) {
        auto list = FilterEntries(CurrentPanel);
        if (list.empty() && advance) {
            // Searches onward from the current tab and wraps round: with TabCount 5 and
            // CurrentPanel 3 it tries 4, 0, 1, 2 and then 3 again. If no tab has a match,
            // CurrentPanel stays and the filtered container is shown with no buttons in use.
            for (int step = 1; step <= TabCount; ++step) {
                const int tab = (CurrentPanel + step) % TabCount;
                auto other = FilterEntries(tab);
                if (other.empty()) continue;
                CurrentPanel = tab;
                if (Drawer) Drawer->SetPanelTitle(tab);
                list = std::move(other);
                break;
            }
        }
        ShowFiltered(list);
        if (FilteredContainer) FilteredContainer->SetActive(true);
        shownContainer_ = FilteredContainer;
    } else if (CurrentPanel >= 0 && CurrentPanel < TabCount) {
        EnsureBuilt(CurrentPanel);
        shownContainer_ = TabContainers[static_cast<size_t>(CurrentPanel)];
        if (shownContainer_) shownContainer_->SetActive(true);
    } else if (CurrentPanel == 5 || CurrentPanel == 6) {
        shownContainer_ = CurrentPanel == 5 ? ExtraPanel5 : ExtraPanel6;
        if (shownContainer_) shownContainer_->SetActive(true);
    }
    // The scroll view has to be pointed at the new container, or it would go on scrolling the
    // hidden one.
    if (Scroll && shownContainer_)
        if (auto* rt = dynamic_cast<engine::RectTransform*>(shownContainer_->transform())) Scroll->SetContent(rt);
    RestartLayoutRoutine();
    UpdateTitle();
    RefreshTagVisuals();
}

void ItemPalettePanel::UpdateTitle() {
    if (!TitleText) return;
    // A panel number out of range gets the first title; CurrentPanel itself is left alone.
    const int panel = CurrentPanel >= 0 && CurrentPanel < PanelCount ? CurrentPanel : 0;
    TitleText->SetText(std::string(PaletteTitles[panel]));
}

void ItemPalettePanel::ShowFiltered(const std::vector<const PaletteIndex::KeyedEntry*>& list) {
    if (!FilteredContainer) return;
    // The pool grows to the longest list seen and never shrinks. With 8 buttons, a list of 3 hides
    // five of them, and a later list of 10 makes two more.
    while (FilteredButtons.size() < list.size()) {
        // Without a prefab the pool cannot grow, so leaving here prevents an endless loop; entries
        // beyond the existing buttons are not shown.
        if (!ButtonPrefab) break;
        engine::GameObject* made = engine::Instantiate(ButtonPrefab.get(), FilteredContainer->transform());
        auto* button = made->GetComponent<ItemPaletteButton>();
        if (!button) button = made->AddComponent<ItemPaletteButton>();
        FilteredButtons.emplace_back(button);
    }
    for (size_t i = 0; i < FilteredButtons.size(); ++i) {
        ItemPaletteButton* button = FilteredButtons[i].get();
        if (!button) continue;
        const bool used = i < list.size();
        button->gameObject()->SetActive(used);
        if (!used) continue;
        // Named before binding, because SetEntry runs Init, which falls back on the object's name
        // when the line does not resolve.
        button->gameObject()->SetName(list[i]->DisplayName());
        button->SetEntry(list[i]->Entry, Placement.get());
    }
}

void ItemPalettePanel::ToggleTag(const std::string& tag) {
    if (tag.empty()) return;
    // erase returns 0 when the tag was not active, and only then is it inserted.
    if (!ActiveTags.erase(tag)) ActiveTags.insert(tag);
    Refresh(true);
    RefreshTagVisuals();
    RefreshTagPanelButton();
}

void ItemPalettePanel::SetTag(const std::string& tag, bool on) {
    if (SyncingToggles || tag.empty()) return;
    // True only if the set really changed, so repeating a toggle's present state causes no
    // refresh.
    const bool changed = on ? ActiveTags.insert(tag).second : ActiveTags.erase(tag) > 0;
    if (!changed) return;
    Refresh(true);
    RefreshTagVisuals();
    RefreshTagPanelButton();
}

void ItemPalettePanel::ClearTags() {
    if (!ActiveTags.empty()) {
        ActiveTags.clear();
        // No advance here: with no tags left, the current tab is shown unfiltered.
        Refresh(false);
    }
    RefreshTagVisuals();
    RefreshTagPanelButton();
}

} // namespace mireholt
