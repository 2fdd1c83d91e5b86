// The head-up display's state, its buttons and popups, the shortcuts and the progress overlay.
#include "editor_ui/EditorHud.h"

#include "editor/EditorPointer.h"
#include "editor/EditorTools.h"
#include "editor/ClipboardTool.h"
#include "editor/PlacementController.h"
#include "editor/UndoManager.h"
#include "engine/core/Application.h"
#include "engine/math/Mathf.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "engine/render/Camera.h"
#include "saves/MapImageExporter.h"
#include "shell/KeyBindings.h"
#include "shell/LegacyInput.h"

namespace mireholt {
namespace {

// Looks at the panel's own switch, not its parents'; a missing panel counts as not shown.
bool ShownSelf(const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeSelf(); }

// The popup's window: the first rect below it (inactive ones included), else its own rect.
engine::RectTransform* FindWindowRect(engine::GameObject* popup) {
    if (!popup) return nullptr;
    for (auto* rt : popup->GetComponentsInChildren<engine::RectTransform>(true))
        if (rt->gameObject() != popup) return rt;
    return popup->GetComponent<engine::RectTransform>();
}

// A missing window never counts as outside.
bool IsOutside(const engine::Ref<engine::RectTransform>& window, engine::Vector2 position) {
    return window && !engine::RectTransformUtility::RectangleContainsScreenPoint(window.get(), position,
                                                                                 engine::Camera::main());
}

// Adds to the listeners already there, so wiring must happen once per button: with two handlers, a
// click on the panel button would toggle the panel twice and change nothing.
void Wire(const engine::Ref<engine::Button>& button, EditorHud* hud, void (EditorHud::*handler)()) {
    if (!button) return;
    const engine::Ref<EditorHud> self(hud);
    button->onClick().AddListener([self, handler] {
        if (self) (self.get()->*handler)();
    });
}

} // namespace

bool EditorHud::IsUiBlocking() const {
    return IsTyping || AwaitingKey || ShownSelf(PauseMenu) || ShownSelf(DesktopPanel) || ShownSelf(SecondaryPanel) ||
           ShownSelf(StatisticsPanel) || leaving_;
}

// The flag is kept beside the panel because the pointer claim made in Awake reads the flag. It is
// set even when there is no panel object.
void EditorHud::SetPauseMenuOpen(bool open) {
    if (PauseMenu && PauseMenu->activeSelf() != open) PauseMenu->SetActive(open);
    PauseMenuOpen = open;
}

void EditorHud::SetStatisticsOpen(bool open) {
    if (StatisticsPanel && StatisticsPanel->activeSelf() != open) StatisticsPanel->SetActive(open);
    StatisticsOpen = open;
}

// Leaves no control selected, so the button just clicked does not keep the focus.
void EditorHud::ClearSelection() {
    if (engine::EventSystem* events = engine::EventSystem::current()) events->SetSelectedGameObject(nullptr);
}

// --- handlers

void EditorHud::OpenPauseMenu() {
    // An earlier failure to leave is old news once the menu is opened again.
    if (LeaveErrorText) LeaveErrorText->SetText("");
    SetPauseMenuOpen(true);
    ClearSelection();
}

void EditorHud::ClosePauseMenu() {
    SetPauseMenuOpen(false);
    ClearSelection();
}

void EditorHud::TogglePanel() {
    if (ToggledPanel) ToggledPanel->SetActive(!ToggledPanel->activeSelf());
}

void EditorHud::RequestExport() {
    if (Exporter) Exporter->RequestExport();
}

void EditorHud::CloseStatistics() {
    SetStatisticsOpen(false);
    ClearSelection();
}

// The pause menu stays open beneath; that is why outside presses and Escape deal with the
// sub-panels before the menu.
void EditorHud::OpenSecondaryPanel() {
    if (SecondaryPanel) SecondaryPanel->SetActive(true);
    ClearSelection();
}

void EditorHud::CloseSecondaryPanel() {
    if (SecondaryPanel) SecondaryPanel->SetActive(false);
    ClearSelection();
}

void EditorHud::OpenDesktopPanel() {
    if (DesktopPanel) DesktopPanel->SetActive(true);
    ClearSelection();
}

void EditorHud::CloseDesktopPanel() {
    if (DesktopPanel) DesktopPanel->SetActive(false);
    ClearSelection();
}

// --- the progress overlay

void EditorHud::ShowProgress(float progress) {
    // The overlay is switched on before SetProgress looks for the bar, as FindBar does not ask for
    // inactive objects.
    if (LoadingOverlay) LoadingOverlay->SetActive(true);
    SetProgress(progress);
}

void EditorHud::FindBar() {
    if (!ProgressBar && LoadingOverlay) ProgressBar = LoadingOverlay->GetComponentInChildren<engine::Slider>();
}

void EditorHud::SetProgress(float progress) {
    FindBar();
    // Values outside 0 to 1 are clamped, so 1.3 shows as a full bar.
    if (ProgressBar) ProgressBar->SetValue(engine::Mathf::Clamp01(progress));
}

void EditorHud::HideProgress() {
    SetProgress(1.0f);
    if (LoadingOverlay) LoadingOverlay->SetActive(false);
}

// --- life

// Move mode gives the pointer to the camera, an open popup to the panels (EditorTools claims,
// kept until the display goes).
void EditorHud::Awake() {
    using User = EditorTools::PointerUser;
    EditorTools::Claim(this, User::Camera, [this] { return MoveMode; });
    EditorTools::Claim(this, User::Panels, [this] { return StatisticsOpen || PauseMenuOpen || leaving_; });
}

// The claims capture a bare this, so they must be withdrawn before the object is gone.
void EditorHud::OnDestroy() { EditorTools::Withdraw(this); }

void EditorHud::WireButtons() {
    Wire(PauseButton, this, &EditorHud::OpenPauseMenu);
    Wire(MoveModeButton, this, &EditorHud::ToggleMoveMode);
    Wire(TogglePanelButton, this, &EditorHud::TogglePanel);
    Wire(ExportButton, this, &EditorHud::RequestExport);
    Wire(StatisticsButton, this, &EditorHud::ToggleStatistics);
    if (UndoButton) {
        // The handlers keep the reference as it is at this moment, so Undo has to be set before
        // Start runs.
        const engine::Ref<UndoManager> undo = Undo;
        UndoButton->onClick().AddListener([undo] {
            if (undo) undo->Undo();
        });
    }
    if (RedoButton) {
        const engine::Ref<UndoManager> undo = Undo;
        RedoButton->onClick().AddListener([undo] {
            if (undo) undo->Redo();
        });
    }
    Wire(StatisticsCloseButton, this, &EditorHud::CloseStatistics);
    Wire(StatisticsCopyButton, this, &EditorHud::CopyStatistics);
    Wire(ResumeButton, this, &EditorHud::ClosePauseMenu);
    Wire(SecondaryPanelButton, this, &EditorHud::OpenSecondaryPanel);
    Wire(DesktopPanelButton, this, &EditorHud::OpenDesktopPanel);
    Wire(LeaveButton, this, &EditorHud::LeaveEditor);
    Wire(DesktopPanelCloseButton, this, &EditorHud::CloseDesktopPanel);
    Wire(SecondaryPanelCloseButton, this, &EditorHud::CloseSecondaryPanel);
}

void EditorHud::Start() {
    WireButtons();
    FindBar();
    if (EditorPointer::IsMobilePlatform() && DesktopPanelButton) DesktopPanelButton->gameObject()->SetActive(false);
    // A panel button with no panel to show would promise what it cannot do.
    if (TogglePanelButton && !ToggledPanel) TogglePanelButton->gameObject()->SetActive(false);
    RefreshBindingLabels();
    // Windows that are already assigned are kept; the search only fills the gaps. A popup for
    // which none is found cannot be closed by an outside press.
    if (!StatisticsWindow) StatisticsWindow = FindWindowRect(StatisticsPanel.get());
    if (!DesktopPanelWindow) DesktopPanelWindow = FindWindowRect(DesktopPanel.get());
    if (!SecondaryPanelWindow) SecondaryPanelWindow = FindWindowRect(SecondaryPanel.get());
    if (!PauseWindow) PauseWindow = FindWindowRect(PauseMenu.get());
    if (!RootCanvas)
        if (auto* canvas = GetComponentInParent<engine::Canvas>()) RootCanvas = canvas->rootCanvas();
    // Arrow keys pan the view; they never move the focus between controls.
    if (RootCanvas)
        for (auto* selectable : RootCanvas->GetComponentsInChildren<engine::Selectable>(true)) {
            engine::Navigation n = selectable->navigation();
            if (n.mode == engine::Navigation::Mode::None) continue;
            n.mode = engine::Navigation::Mode::None;
            selectable->SetNavigation(n);
        }
    ClearSelection();
}

void EditorHud::Update() {
    // First, so that everything later in this frame sees this frame's focus.
    IsTyping = InputField && InputField->isFocused();
    // While leaving, only IsTyping is still updated; presses, shortcuts and Escape are ignored.
    if (leaving_) return;
    HandleOutsidePresses();
    // A rebinding takes the key of its frame: nothing else acts on it.
    const bool rebinding = AwaitingKey;
    if (!rebinding) {
        // Typing silences the shortcuts, which could be letters of the text, but Escape works all
        // the same.
        if (!IsTyping) HandleBoundKeys();
        HandleEscape();
    }
    RefreshUndoButtons();
    // Comes after the key handlers, so the captured key triggers nothing in its own frame. Until a
    // key is pressed, this asks again each frame; the result is left in CapturedKey.
    if (AwaitingKey) {
        engine::KeyCode key = engine::KeyCode::None;
        if (KeyBindings::TryGetPressedKey(key)) {
            CapturedKey = key;
            AwaitingKey = false;
        }
    }
}

void EditorHud::HandleOutsidePresses() {
    if (!ClipboardTool::IsNewPress()) return;
    engine::Vector2 at;
    if (!EditorPointer::TryGetPointerPosition(at)) return;
    bool closed = false;
    // Tested apart from the other popups, so one press can close the statistics and a sub-panel or
    // the pause menu together.
    if (ShownSelf(StatisticsPanel) && IsOutside(StatisticsWindow, at)) {
        CloseStatistics();
        closed = true;
    }
    // While a sub-panel is shown the pause menu is not tested at all. A press outside both closes
    // only the sub-panel, and it takes another press to close the menu.
    if (ShownSelf(DesktopPanel) || ShownSelf(SecondaryPanel)) {
        // A press inside a sub-panel never closes the pause menu beneath it.
        if (ShownSelf(DesktopPanel) && IsOutside(DesktopPanelWindow, at)) {
            CloseDesktopPanel();
            closed = true;
        }
        if (ShownSelf(SecondaryPanel) && IsOutside(SecondaryPanelWindow, at)) {
            CloseSecondaryPanel();
            closed = true;
        }
    } else if (ShownSelf(PauseMenu) && IsOutside(PauseWindow, at)) {
        ClosePauseMenu();
        closed = true;
    }
    // Keeps the press that closed a popup from also acting on the board while it is held.
    if (closed && Placement) Placement->IgnorePrimaryUntilRelease();
}

// At most one action runs per frame; if two bound keys go down together, the one tested first
// wins.
void EditorHud::HandleBoundKeys() {
    const engine::Ref<KeyBindings> keys = KeyBindings::Instance();
    if (!keys) return;
    if (KeyBindings::IsDown(keys->MoveMode)) {
        ToggleMoveMode();
    } else if (KeyBindings::IsDown(keys->TogglePanel)) {
        TogglePanel();
    } else if (KeyBindings::IsDown(keys->ExportImage)) {
        RequestExport();
    } else if (KeyBindings::IsDown(keys->Statistics)) {
        ToggleStatistics();
    }
}

// Closes one layer per press. With the desktop panel and the statistics open over the pause menu,
// the first Escape closes the desktop panel, the second the statistics and the third the menu.
// With nothing open, it opens the menu.
void EditorHud::HandleEscape() {
    if (!LegacyInput::GetKeyDown(engine::KeyCode::Escape)) return;
    const bool secondary = ShownSelf(SecondaryPanel), desktop = ShownSelf(DesktopPanel);
    if (!secondary && !desktop && !ShownSelf(StatisticsPanel)) {
        if (ShownSelf(PauseMenu))
            ClosePauseMenu();
        else
            OpenPauseMenu();
    } else if (secondary && !desktop) {
        CloseSecondaryPanel();
    } else if (desktop && !secondary) {
        CloseDesktopPanel();
    } else if (ShownSelf(StatisticsPanel)) {
        CloseStatistics();
    }
}

// Polled every frame, so the buttons follow the undo history without any notice from it. With no
// manager they stay as they are.
void EditorHud::RefreshUndoButtons() {
    if (!Undo) return;
    if (UndoButton) UndoButton->SetInteractable(!Undo->IsUndoEmpty());
    if (RedoButton) RedoButton->SetInteractable(!Undo->IsRedoEmpty());
}

} // namespace mireholt
