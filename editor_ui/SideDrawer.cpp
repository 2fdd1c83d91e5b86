/*
 * Moves the content panel between a hidden and a shown x position and drives two animator flags
 * around the move. Opening and closing each start a coroutine that waits and then lowers its flag;
 * the opening one also brings the panel in. The open state and panel number decide whether a
 * button press opens, switches or closes.
 */
#include "editor_ui/SideDrawer.h"

#include <string>

#include "editor_ui/ItemPalettePanel.h"

namespace mireholt {

void SideDrawer::Start() {
    if (Handle) Animator = Handle->gameObject()->GetComponent<engine::Animator>();
    SetPanelX(HiddenX);
}

void SideDrawer::SetPanelX(float x) {
    if (!Panel) return;
    engine::Vector2 p = Panel->anchoredPosition();
    Panel->SetAnchoredPosition({x, p.y});
}

void SideDrawer::ShowTitle(int panel) {
    // A number outside 0 to 6 falls back to the first title, so 7 shows "Front".
    if (Title) Title->SetText(std::string(DrawerTitles[panel >= 0 && panel < 7 ? panel : 0]));
}

void SideDrawer::TogglePanel(int panel) {
    if (IsOpen && ShownPanel == panel) {
        Close();
        return;
    }
    if (Palette) Palette->SetPanel(panel);
    ShowTitle(panel);
    const bool wasOpen = IsOpen;
    IsOpen = true;
    ShownPanel = panel;
    // Switching panels in an open drawer changes only content and title; the animation is not run
    // again.
    if (wasOpen) return;
    if (Animator) Animator->SetBool(std::string(DrawerOpenParameter), true);
    if (openRoutine_) StopCoroutine(openRoutine_);
    openRoutine_ = StartCoroutine(OpenRoutine());
}

void SideDrawer::Close() {
    SetPanelX(HiddenX);
    ShownPanel = -1;
    IsOpen = false;
    // An opening under way would show the panel after this.
    if (openRoutine_) StopCoroutine(openRoutine_);
    openRoutine_ = {};
    if (Animator) {
        // The opening routine stopped above can no longer lower this flag, so it is lowered here.
        Animator->SetBool(std::string(DrawerOpenParameter), false);
        Animator->SetBool(std::string(DrawerCloseParameter), true);
    }
    // A wait left from an earlier close would lower the close flag too soon for this one.
    if (closeRoutine_) StopCoroutine(closeRoutine_);
    closeRoutine_ = StartCoroutine(CloseRoutine());
}

void SideDrawer::SetPanelTitle(int panel) {
    ShownPanel = panel;
    // Only 1 to 4 have their own title here; any other number shows "Front", unlike in ShowTitle.
    if (Title) Title->SetText(std::string(DrawerTitles[panel >= 1 && panel <= 4 ? panel : 0]));
}

engine::IEnumerator SideDrawer::OpenRoutine() {
    co_yield engine::WaitForSeconds{OpenDelay};
    SetPanelX(ShownX);
    if (Animator) Animator->SetBool(std::string(DrawerOpenParameter), false);
}

engine::IEnumerator SideDrawer::CloseRoutine() {
    co_yield engine::WaitForSeconds{OpenDelay};
    if (Animator) Animator->SetBool(std::string(DrawerCloseParameter), false);
}

void SideDrawer::Update() {
    if (!FillRect || !Handle) return;
    // With the handle at x = -660 the width is 300 and the fill's x is -150; at x = -360 both are
    // zero.
    const float w = FillOffset - Handle->anchoredPosition().x;
    const engine::Vector2 size = FillRect->sizeDelta();
    FillRect->SetSizeDelta({w, size.y});
    const engine::Vector2 at = FillRect->anchoredPosition();
    FillRect->SetAnchoredPosition({-w / 2.0f, at.y});
}

} // namespace mireholt
