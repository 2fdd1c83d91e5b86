#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TMP_InputField.h"

namespace mireholt {

// The editor's head-up display, as far as the other editor components depend on it: the flags by
// which the place tool, the camera and the rectangle selection stand still, and the blocking query
// that the hotbar and the variant picker ask. Every flag starts false and is never saved. Main
// thread only.
class EditorHud : public engine::MonoBehaviour {
public:
    // Move mode: the place tool and the selection stand still, the camera pans with the pointer.
    bool MoveMode = false;
    // True exactly while StatisticsPanel is active.
    bool StatisticsOpen = false;
    // True exactly while PauseMenu is active.
    bool PauseMenuOpen = false;
    // InputField had the keyboard focus at the start of this frame's update (components that
    // update earlier in the frame see the previous frame's value).
    bool IsTyping = false;
    // A key rebinding waits for its key.
    bool AwaitingKey = false;

    // The text input whose focus counts as typing.
    engine::Ref<engine::TMP_InputField> InputField;
    engine::Ref<engine::GameObject> PauseMenu;
    engine::Ref<engine::GameObject> DesktopPanel;
    engine::Ref<engine::GameObject> SecondaryPanel;
    engine::Ref<engine::GameObject> StatisticsPanel;
    // The progress overlay shown while a layout loads, and its bar (found under the overlay when
    // not set).
    engine::Ref<engine::GameObject> LoadingOverlay;
    engine::Ref<engine::Slider> ProgressBar;

    // Typing, awaiting a key, or the pause menu, desktop, secondary or statistics panel active
    // (their own active flags). Move mode does not block.
    bool IsUiBlocking() const;
    bool CanUseShortcuts() const { return !IsUiBlocking(); }

    // Shows or hides the pause menu and keeps PauseMenuOpen in step with it.
    void SetPauseMenuOpen(bool open);
    // Shows or hides the statistics panel and keeps StatisticsOpen in step with it.
    void SetStatisticsOpen(bool open);
    void ToggleMoveMode() { MoveMode = !MoveMode; }

    // Move mode gives the pointer to the camera, an open statistics panel or pause menu to the
    // panels (EditorTools claims, kept until the display goes).
    void Awake() override;
    void OnDestroy() override;
    // The progress overlay; each skips a missing overlay or bar.
    // Shows the overlay, then SetProgress.
    void ShowProgress(float progress);
    // The bar shows progress clamped to 0..1.
    void SetProgress(float progress);
    // SetProgress(1), then hides the overlay.
    void HideProgress();

    void Update() override;

    std::string TypeName() const override { return "EditorHud"; }
};

} // namespace mireholt
