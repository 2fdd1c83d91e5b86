#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TMP_InputField.h"
#include "engine/ui/TMP_Text.h"

namespace mireholt {

class ClipboardTool;
class MapImageExporter;
class PlacementController;
class UndoManager;
class WorldSaveController;

// One item name of the statistics and how many pieces carry it.
struct ObjectCountEntry {
    std::string Name;
    int Count = 1;
    void Increment(int n) { Count += n; }
};

// The frame of the editor's screen: the button row (pause, move mode, panel, export, statistics,
// undo, redo), the pause menu with its two sub-panels, the key rebinding and the leave button,
// the statistics panel, and the progress overlay of loading and leaving. It owns the editor's
// shortcuts (four bound keys and Escape), closes its popups on presses outside their windows and
// publishes the flags by which the other editor components stand still. Every flag starts false
// and is never saved. Main thread only.
class EditorHud : public engine::MonoBehaviour {
public:
    // --- texts
    static constexpr std::string_view StatisticsLinePrefix = "";
    static constexpr std::string_view StatisticsSeparator = ": ";
    static constexpr std::string_view StatisticsLineSeparator = "\n";
    static constexpr std::string_view EmptyStatisticsText = "The board is empty: nothing to count yet.";
    static constexpr std::string_view RebindPromptText = "Press a key\u2026";
    static constexpr std::string_view LeaveFailedPrefix = "The layout could not be saved, so you are still here: ";
    static constexpr std::string_view LeaveFailedFallback = "the file could not be written";
    static constexpr std::string_view QuitSaveFailedLog = "EditorHud: the layout could not be saved at quit: ";
    static constexpr std::string_view QuitSaveSkippedLog =
        "EditorHud: the layout was not saved at quit: a map export holds the autosave";
    // Seconds the copy notice stays.
    static constexpr float ToastSeconds = 1.0f;

    // --- the button row (scene)
    engine::Ref<engine::Button> PauseButton;
    engine::Ref<engine::Button> MoveModeButton;
    engine::Ref<engine::Button> TogglePanelButton;
    engine::Ref<engine::Button> ExportButton;
    engine::Ref<engine::Button> StatisticsButton;
    engine::Ref<engine::Button> UndoButton;
    engine::Ref<engine::Button> RedoButton;

    // --- state other components read
    // Move mode: the place tool and the selection stand still, the camera pans with the pointer.
    bool MoveMode = false;
    // True exactly while StatisticsPanel is active.
    bool StatisticsOpen = false;
    // True exactly while PauseMenu is active (and while the editor is being left).
    bool PauseMenuOpen = false;

    // Shown and hidden by the panel button and the bound key; not a popup. May be none.
    engine::Ref<engine::GameObject> ToggledPanel;
    // Receives export requests.
    engine::Ref<MapImageExporter> Exporter;

    // --- statistics
    engine::Ref<engine::GameObject> StatisticsPanel;
    engine::Ref<engine::RectTransform> StatisticsWindow;
    // Working lists of a count, empty between counts.
    std::vector<ObjectCountEntry> ObjectCounts;
    std::vector<std::string> StatisticsLines;
    // The pieces under it are counted.
    engine::Ref<engine::GameObject> PiecesRoot;
    engine::Ref<engine::TMP_Text> StatisticsText;
    // Copied under the statistics panel for ToastSeconds after copying. May be none.
    engine::Ref<engine::GameObject> ToastPrefab;
    engine::Ref<engine::Button> StatisticsCloseButton;
    engine::Ref<engine::Button> StatisticsCopyButton;

    // --- the pause menu
    engine::Ref<engine::GameObject> PauseMenu;
    engine::Ref<engine::RectTransform> PauseWindow;
    engine::Ref<engine::Button> ResumeButton;
    engine::Ref<engine::Button> SecondaryPanelButton;
    engine::Ref<engine::Button> DesktopPanelButton;
    engine::Ref<engine::Button> LeaveButton;
    // Shows why leaving failed (red); empty otherwise. May be none.
    engine::Ref<engine::TMP_Text> LeaveErrorText;
    engine::Ref<WorldSaveController> SaveController;
    // Closed before leaving (and before the save at quit), so that a cut not pasted goes back.
    engine::Ref<ClipboardTool> Clipboard;
    // The progress overlay shown while a layout loads and while the editor is left, and its bar
    // (found under the overlay when not set).
    engine::Ref<engine::GameObject> LoadingOverlay;
    engine::Ref<engine::Slider> ProgressBar;
    // The overlay's caption while leaving. May be none.
    engine::Ref<engine::TMP_Text> LoadingText;

    // --- key rebinding
    engine::Ref<engine::TMP_Text> RebindLabel;
    engine::KeyCode CapturedKey = engine::KeyCode::None;
    // A key rebinding waits for its key.
    bool AwaitingKey = false;
    // The key names of the bindings: Undo, Redo, ZoomIn, ZoomOut, PanLeft, PanRight, PanUp,
    // PanDown, MoveMode, TogglePanel, ExportImage, Statistics, Variant1..Variant6.
    static constexpr std::array<std::string_view, 18> BindingLabelOrder = {
        "Undo",   "Redo",        "ZoomIn",      "ZoomOut",    "PanLeft",  "PanRight",
        "PanUp",  "PanDown",     "MoveMode",    "TogglePanel", "ExportImage", "Statistics",
        "Variant1", "Variant2", "Variant3",    "Variant4",   "Variant5", "Variant6"};
    std::array<engine::Ref<engine::TMP_Text>, 18> BindingLabels;

    // --- the pause menu's sub-panels
    engine::Ref<engine::GameObject> DesktopPanel;
    engine::Ref<engine::RectTransform> DesktopPanelWindow;
    engine::Ref<engine::Button> DesktopPanelCloseButton;
    // The text input whose focus counts as typing.
    engine::Ref<engine::TMP_InputField> InputField;
    // InputField had the keyboard focus at the start of this frame's update (components that
    // update earlier in the frame see the previous frame's value).
    bool IsTyping = false;
    engine::Ref<engine::GameObject> SecondaryPanel;
    engine::Ref<engine::RectTransform> SecondaryPanelWindow;
    engine::Ref<engine::Button> SecondaryPanelCloseButton;
    engine::Ref<UndoManager> Undo;
    engine::Ref<engine::Canvas> RootCanvas;
    // A press that closes a popup is the popup's: the place tool does not paint with it.
    engine::Ref<PlacementController> Placement;

    // --- the blocking query
    // Typing, awaiting a key, or the pause menu, desktop, secondary or statistics panel active
    // (their own active flags). Move mode does not block.
    bool IsUiBlocking() const;
    bool CanUseShortcuts() const { return !IsUiBlocking(); }

    // --- the progress overlay; each skips a missing overlay or bar
    // Shows the overlay, then SetProgress.
    void ShowProgress(float progress);
    // The bar shows progress clamped to 0..1.
    void SetProgress(float progress);
    // SetProgress(1), then hides the overlay.
    void HideProgress();

    // --- button handlers
    void OpenPauseMenu();
    void ClosePauseMenu();
    void ToggleMoveMode() { MoveMode = !MoveMode; }
    // ToggledPanel flips; nothing without one.
    void TogglePanel();
    void RequestExport();
    // Flips the statistics panel and counts the board (also when it hides).
    void ToggleStatistics();
    void CloseStatistics();
    // The statistics text to the clipboard, and the notice for a second.
    void CopyStatistics();
    void OpenSecondaryPanel();
    void CloseSecondaryPanel();
    void OpenDesktopPanel();
    void CloseDesktopPanel();
    // Shows or hides the pause menu and keeps PauseMenuOpen in step with it.
    void SetPauseMenuOpen(bool open);
    // Shows or hides the statistics panel and keeps StatisticsOpen in step with it.
    void SetStatisticsOpen(bool open);
    // No UI object stays selected.
    static void ClearSelection();

    // --- statistics
    // The statistics text of the pieces under root: one line per item name in the order first met.
    // Empty when there is none.
    std::string CountObjects();

    // --- rebinding (a rebind button calls SetRebindLabel with its label, then StartRebind)
    // Ignored while a key is awaited: the label of the rebinding under way stays its own.
    void SetRebindLabel(engine::TMP_Text* label);
    // Starts a rebinding of the action; ignored while one waits for its key.
    void StartRebind(std::string actionName);
    // Shows every binding's key name on its label.
    void RefreshBindingLabels();

    // --- leaving
    // Closes the clipboard tool, saves (after a map export's pause ends) and loads the menu with
    // progress. Ignored while leaving. A failed save keeps the user in the editor: the overlay goes,
    // the pause menu comes back with the error in red.
    void LeaveEditor();
    bool IsLeaving() const { return leaving_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Closing the window (or a termination) in the editor saves a changed layout first.
    void OnApplicationQuit() override;

    std::string TypeName() const override { return "EditorHud"; }

private:
    void WireButtons();
    void HandleOutsidePresses();
    void HandleBoundKeys();
    void HandleEscape();
    void RefreshUndoButtons();
    engine::IEnumerator RebindRoutine(std::string actionName);
    engine::IEnumerator WaitForKeyRoutine();
    engine::IEnumerator LeaveRoutine();
    engine::IEnumerator FinishLeavingRoutine(std::string slotName);
    engine::IEnumerator DestroyAfterDelay(engine::Ref<engine::GameObject> toast);
    void ShowLeaveError(const std::string& text);
    void FindBar();

    bool leaving_ = false;
};

} // namespace mireholt
