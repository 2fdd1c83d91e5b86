#pragma once
#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "editor/CategoryItemList.h"
#include "editor/TagGroupAsset.h"
#include "editor_ui/EditorUiLookup.h"
#include "editor_ui/PaletteIndex.h"
#include "engine/core/Coroutine.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TMP_Text.h"
#include "engine/ui/Toggle.h"

namespace mireholt {

class ItemPaletteButton;
class PlacementController;
class SideDrawer;

// The editor's item palette: seven panels, one shown at a time. Panels 0 to 4 are the category
// tabs (Front, Middle, Back, Detail, Overlay), each a scrolled container of one button per line of
// its list, built ButtonsPerStep a frame when the tab is first shown; panels 5 and 6 are content
// the scene supplies, only shown and hidden here. Selected tags narrow a tab to the lines of the
// selected groups, shown sorted by name in a pool of buttons of their own; a tab left empty moves
// the palette on to the next tab with results. Main thread only.
//
// Start-up, once: find the references, take or make the tab containers, make the filtered view's
// container, index the lines and the groups, build the tag bar, show panel 0.
class ItemPalettePanel : public engine::MonoBehaviour {
public:
    static constexpr int TabCount = PaletteIndex::TabCount;
    static constexpr int PanelCount = 7;

    // Scene names and the resource path this looks up.
    static constexpr std::string_view TabContainerNames[TabCount] = {"TabContainer0", "TabContainer1", "TabContainer2",
                                                                     "TabContainer3", "TabContainer4"};
    static constexpr std::string_view FilteredContainerName = "FilteredContainer";
    static constexpr std::string_view TagGroupAssetPath = "Editor/Palette/TagGroups";
    // The header of panels 0 to 6.
    static constexpr std::string_view PaletteTitles[PanelCount] = {
        "Solid blocks and ores",    "Platforms, ropes and ladders", "Walls behind everything",
        "Lights and small things",  "Marks drawn over the board",   "Your own pictures",
        "More items"};

    // The tag bar's colours.
    static constexpr engine::Color TagOnColour{0.22f, 0.23f, 0.27f, 0.98f};
    static constexpr engine::Color TagOffColour{0.10f, 0.10f, 0.10f, 0.92f};
    static constexpr engine::Color TagButtonActiveColour{0.23f, 0.24f, 0.29f, 0.96f};
    static constexpr engine::Color TagButtonIdleColour{0.13f, 0.13f, 0.13f, 0.92f};

    // The tag bar's scene names.
    static constexpr std::string_view TagPanelButtonObjectName = "TagPanelButton";
    static constexpr std::string_view TagContentObjectName = "TagContent";
    static constexpr std::string_view TagContentFallbackObjectName = "Content";
    static constexpr std::string_view ClearTagsButtonName = "Clear tags";
    static constexpr std::string_view ClearTagsButtonOldName = "ClearTags";

    // --- fields, in the order the scene knows them
    std::array<engine::Ref<CategoryItemList>, TabCount> TabLists;
    engine::Ref<engine::GameObject> ButtonPrefab;
    engine::Ref<engine::GameObject> ContainerPrefab;
    // Loaded from TagGroupAssetPath when not set.
    engine::Ref<TagGroupAsset> TagGroups;
    // Found by name (EditorNames::PlacementControllerObjectName) when not set.
    engine::Ref<PlacementController> Placement;
    // The child EditorNames::TagPanelObjectName of the palette's parent when not set.
    engine::Ref<engine::RectTransform> TagPanel;
    engine::Ref<engine::Button> TagPanelButton;
    // The text of the child EditorNames::PaletteTitleObjectName of the palette's parent when not set.
    engine::Ref<engine::TMP_Text> TitleText;
    // Any active side drawer when not set.
    engine::Ref<SideDrawer> Drawer;
    int ButtonsPerStep = 16;
    int PreloadPerStep = 64;
    std::array<engine::Ref<engine::GameObject>, TabCount> TabContainers;
    engine::Ref<engine::GameObject> FilteredContainer;
    engine::Ref<engine::GameObject> ExtraPanel5;
    engine::Ref<engine::GameObject> ExtraPanel6;
    engine::Ref<engine::ScrollRect> Scroll;

    // --- state
    PaletteIndex Index;
    // Grows, never shrinks.
    std::vector<engine::Ref<ItemPaletteButton>> FilteredButtons;
    std::vector<engine::Ref<engine::Toggle>> TagToggles;
    std::map<const engine::Toggle*, std::string> ToggleTags;
    std::map<const engine::Toggle*, engine::Ref<engine::Graphic>> ToggleGraphics;
    engine::Ref<engine::Button> ClearTagsButton;
    engine::Ref<engine::Graphic> ClearTagsGraphic;
    std::set<std::string> ActiveTags;
    int CurrentPanel = 0;
    bool SyncingToggles = false;
    // Per tab, how many lines already have a bound button; never reset.
    std::array<int, TabCount> BuiltCount{};
    bool Initialised = false;
    bool Reloading = false;
    bool ContainersFromScene = false;

    void Start() override { Initialise(); }
    void OnEnable() override { RestartLayoutRoutine(); }

    // Finds missing references; the first call also builds containers, index, groups and tag bar
    // and shows panel 0.
    void Initialise();
    // Shows the panel (the side drawer's choice).
    void SetPanel(int panel);
    // Shows the current panel, filtered while tags are selected; with advance, a tab that the
    // tags leave empty gives way to the next one with results.
    void Refresh(bool advance);
    void ToggleTag(const std::string& tag);
    void SetTag(const std::string& tag, bool on);
    void ClearTags();

    static int TabForCategory(ItemCategory category) { return PaletteIndex::TabForCategory(category); }
    // The lines of the tab that pass the tag filter, sorted by name.
    std::vector<const PaletteIndex::KeyedEntry*> FilterEntries(int tab) const {
        return Index.Filter(tab, ActiveTags);
    }
    // The container a panel shows now (the filtered one while filtering), or none.
    engine::GameObject* ShownContainer() const { return shownContainer_.get(); }

    // --- building (ItemPalettePanelBuild.cpp)
    // A routine for the world load to run to its end: resolves every line without a definition
    // (PreloadPerStep a frame), then completes every tab's buttons, reporting 0 to 1 without going
    // back; tabs that cannot be built (no list or container) are not counted.
    engine::IEnumerator ReloadCatalogue(std::function<void(float)> progress);
    // A routine that ends at once (for a caller whose palette is gone).
    static engine::IEnumerator NothingToReload();
    // Starts the tab's build routine when it has buttons to go.
    void EnsureBuilt(int tab);
    // Buttons still to be made, over the tabs that have a list (with a container, if so asked).
    int RemainingButtons(bool buildableOnly = false) const;
    std::vector<PaletteEntry*> CollectUnresolvedEntries() const;
    // Scrolls the shown container to its top one frame later.
    void RestartLayoutRoutine();
    bool IsBuilding() const { return buildRoutine_.isRunning(); }

    // --- tag bar (ItemPaletteTagBar.cpp)
    void BuildTagBar();
    std::vector<std::string> TagNames() const;
    engine::RectTransform* FindTagContent() const;
    void LayoutTagToggles(engine::RectTransform* content, std::vector<engine::Toggle*> toggles,
                          const std::vector<std::string>& names);
    void RefreshTagVisuals();
    void RefreshTagPanelButton();
    void ToggleTagPanel();
    engine::Button* FindTagPanelButton() const;
    void WireTagPanelButton();

    std::string TypeName() const override { return "ItemPalettePanel"; }

private:
    struct ReloadProgress;
    // One tab's build: binds or creates buttons, ButtonsPerStep a step.
    engine::IEnumerator BuildRoutine(int tab);
    engine::IEnumerator ReloadRoutine(std::function<void(float)> progress);
    engine::IEnumerator LayoutRoutine();
    // One step's work of a build: the next button of the tab; false when the tab is done.
    bool BuildNext(int tab, bool bindOnly, int childCount);

    bool FindContainers();
    engine::GameObject* FindContainer(std::string_view name, int tab);
    engine::GameObject* MakeContainer(std::string_view name);
    void ShowFiltered(const std::vector<const PaletteIndex::KeyedEntry*>& list);
    void UpdateTitle();
    PaletteIndex::Lists ListPointers() const;

    engine::Ref<engine::GameObject> shownContainer_;
    engine::Coroutine buildRoutine_;
    engine::Coroutine layoutRoutine_;
    OwnedListener<engine::Button> tagPanelClick_;
    OwnedListener<engine::Button> clearClick_;
    std::vector<std::pair<engine::Ref<engine::Toggle>, engine::ListenerId>> toggleListeners_;
};

} // namespace mireholt
