#include "editor_ui/EditorHud.h"

namespace mireholt {
namespace {

bool ShownSelf(const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeSelf(); }

} // namespace

bool EditorHud::IsUiBlocking() const {
    return IsTyping || AwaitingKey || ShownSelf(PauseMenu) || ShownSelf(DesktopPanel) || ShownSelf(SecondaryPanel) ||
           ShownSelf(StatisticsPanel);
}

void EditorHud::SetPauseMenuOpen(bool open) {
    if (PauseMenu && PauseMenu->activeSelf() != open) PauseMenu->SetActive(open);
    PauseMenuOpen = open;
}

void EditorHud::SetStatisticsOpen(bool open) {
    if (StatisticsPanel && StatisticsPanel->activeSelf() != open) StatisticsPanel->SetActive(open);
    StatisticsOpen = open;
}

void EditorHud::Update() {
    // First, so that everything later in this frame sees this frame's focus.
    IsTyping = InputField && InputField->isFocused();
}

} // namespace mireholt
