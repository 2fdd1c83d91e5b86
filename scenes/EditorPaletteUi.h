#pragma once
#include <array>

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine

namespace mireholt {

class CategoryItemList;
class EditorHud;
class ItemListPanel;
class ItemPalettePanel;
class PlacementController;
class SearchPanel;
class SideDrawer;
class VariantPicker;
class WorldSaveController;

// The editor's ways of choosing an item: the five catalogue lists, filled from the content's
// catalogue at once; the side drawer with its seven tab buttons, holding the item palette
// (header, tag bar, tag panel, scrolled tab containers); the search box at the top right with its
// result rows (the head-up display's typing field); the current item's looks at the bottom right.
// The world load's catalogue reload is the palette's.
struct EditorPaletteUi {
    struct Context {
        engine::RectTransform* safeArea = nullptr;
        PlacementController* placement = nullptr;  // may be none: the palette then finds it by name
        WorldSaveController* saves = nullptr;      // may be none
        EditorHud* hud = nullptr;                  // may be none
    };
    struct Refs {
        std::array<CategoryItemList*, 5> lists{};
        ItemListPanel* itemLists = nullptr;
        ItemPalettePanel* palette = nullptr;
        SideDrawer* drawer = nullptr;
        SearchPanel* search = nullptr;
        VariantPicker* variants = nullptr;
        // The panels 5 and 6 the palette shows as they are; empty, their tab buttons hidden.
        engine::GameObject* extraPanel5 = nullptr;
        engine::GameObject* extraPanel6 = nullptr;
    };
    // The drawer's tab strip is this wide; the drawer's content starts right of it.
    static constexpr float TabStripWidth = 56.0f;
    static constexpr float PanelWidth = 400.0f;
    // Item buttons of the palette.
    static constexpr float ButtonWidth = 90.0f;
    static constexpr float ButtonHeight = 62.0f;
    static constexpr float SearchWidth = 260.0f;
    // The search box's top below the safe area's top.
    static constexpr float SearchTop = 92.0f;

    static Refs Build(const Context& context);
};

} // namespace mireholt
