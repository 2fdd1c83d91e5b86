#pragma once
#include <string_view>

#include "engine/core/Coroutine.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/render/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TMP_Text.h"

namespace mireholt {

class ItemPalettePanel;

// The slide-in drawer that holds the item palette. Seven buttons open it on a palette panel; the
// button of the panel already open closes it. Opening raises the handle animator's open flag for
// half a second and shows the content panel once it has passed; closing hides the panel at once
// and raises the close flag. The header names the open panel. Main thread only.
class SideDrawer : public engine::MonoBehaviour {
public:
    static constexpr float HiddenX = -1000.0f;
    static constexpr float ShownX = 60.0f;
    static constexpr float OpenDelay = 0.5f;
    static constexpr float FillOffset = -360.0f;
    static constexpr std::string_view DrawerOpenParameter = "DrawerOpen";
    static constexpr std::string_view DrawerCloseParameter = "DrawerClose";
    static constexpr std::string_view DrawerTitles[7] = {"Front", "Middle", "Back", "Detail", "Overlay",
                                                         "Custom images", "More"};

    // Follows the handle every frame: width −360 − the handle's x, centred at minus half of it.
    engine::Ref<engine::RectTransform> FillRect;
    // The content panel, which holds the palette.
    engine::Ref<engine::RectTransform> Panel;
    // Carries the animator.
    engine::Ref<engine::RectTransform> Handle;
    bool IsOpen = false;
    // The palette panel shown; -1 while closed.
    int ShownPanel = -1;
    engine::Ref<ItemPalettePanel> Palette;
    engine::Ref<engine::TMP_Text> Title;
    engine::Ref<engine::Animator> Animator;

    void Start() override;
    void Update() override;

    void TogglePanel(int panel);
    void TogglePanel0() { TogglePanel(0); }
    void TogglePanel1() { TogglePanel(1); }
    void TogglePanel2() { TogglePanel(2); }
    void TogglePanel3() { TogglePanel(3); }
    void TogglePanel4() { TogglePanel(4); }
    void TogglePanel5() { TogglePanel(5); }
    void TogglePanel6() { TogglePanel(6); }
    // Hides the panel at once; an opening still under way does not show it afterwards.
    void Close();
    // The palette moved itself to this tab: the drawer shows its title. An open drawer counts as
    // open on it; a closed one stays closed and only keeps the panel and title.
    void SetPanelTitle(int panel);

    std::string TypeName() const override { return "SideDrawer"; }

private:
    void SetPanelX(float x);
    void ShowTitle(int panel);
    engine::IEnumerator OpenRoutine();
    engine::IEnumerator CloseRoutine();

    engine::Coroutine openRoutine_;
    engine::Coroutine closeRoutine_;
};

} // namespace mireholt
