#include "editor_ui/EditorHud.h"

#include "editor/EditorTools.h"
#include "engine/math/Mathf.h"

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

void EditorHud::Awake() {
    using User = EditorTools::PointerUser;
    EditorTools::Claim(this, User::Camera, [this] { return MoveMode; });
    EditorTools::Claim(this, User::Panels, [this] { return StatisticsOpen || PauseMenuOpen; });
}

void EditorHud::OnDestroy() { EditorTools::Withdraw(this); }

void EditorHud::ShowProgress(float progress) {
    if (LoadingOverlay) LoadingOverlay->SetActive(true);
    SetProgress(progress);
}

void EditorHud::SetProgress(float progress) {
    if (!ProgressBar && LoadingOverlay) ProgressBar = LoadingOverlay->GetComponentInChildren<engine::Slider>();
    if (ProgressBar) ProgressBar->SetValue(engine::Mathf::Clamp01(progress));
}

void EditorHud::HideProgress() {
    SetProgress(1.0f);
    if (LoadingOverlay) LoadingOverlay->SetActive(false);
}

void EditorHud::Update() {
    // First, so that everything later in this frame sees this frame's focus.
    IsTyping = InputField && InputField->isFocused();
}

} // namespace mireholt
