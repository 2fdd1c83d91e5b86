#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/platform/FileDialogResult.h"
#include "engine/text/UnicodeText.h"
#include "saves/SaveSlotInfo.h"
#include "shell/PreviewStartPanel.h"
#include "shell/SavesTabHooks.h"

namespace engine {
class Button;
class CanvasScaler;
class Image;
class Slider;
class Sprite;
class Texture2D;
class TMP_InputField;
class TMP_Text;
class Toggle;
class Transform;
}

namespace mireholt {

class SaveBrowserItem;
struct ImageImportResult;

// The save browser on the main menu's saves tab, which also runs the menu's start-up.
//
// The slot list comes from a process-wide cache of slot records that outlives the menu scene:
// returning from the editor shows the list at once and re-reads only the slots the editor marked
// pending. Rows are made a few per frame within a real-time budget, then their thumbnails are
// read the same way. Selecting a slot shows its details and backups; the screen's buttons create,
// rename, duplicate, delete (after a confirmation), import, export, restore a backup and open,
// and build a slot from a picture of a board. Every action reports on the status line (white,
// red for errors), which clears itself 2 s later.
//
// The component sits on an object active from the start, so its start-up runs when the menu
// opens; the saves tab reaches it through SaveBrowserTabRelay. Main thread only.
class SaveBrowserMenu : public engine::MonoBehaviour, public SavesTabHooks {
public:
    // ----- The process-wide cache (static; survives scene changes).

    static constexpr const char* UpsertWarningPrefix = "SaveBrowserMenu: the record of '";
    static constexpr const char* UpsertWarningInfix = "' could not be refreshed: ";

    // Notes that a slot's record is out of date: sets the pending flag (also for an empty
    // name) and remembers a non-empty name.
    static void MarkPending(const std::string& name);
    // Re-reads the slot's record with its thumbnail into the cache (replacing the entry of that
    // name ignoring case, or adding it) and keeps the cache sorted; true then. False, changing
    // nothing, for an empty name; false, marking it pending, while the cache is not loaded or
    // when the read fails (a warning is logged). Never throws.
    static bool UpsertEntry(const std::string& name);

    // Display order: a missing record after a present one, then ListsBefore.
    static bool CompareSlots(const SaveSlotInfo* a, const SaveSlotInfo* b);
    static void ClearCache();
    // The cache becomes the list (loaded, nothing pending flagged; pending names stay).
    static void SetCache(const std::vector<SaveSlotInfo>& list);
    // A copy of the cached list; none while the cache is not loaded.
    static std::optional<std::vector<SaveSlotInfo>> TryGetCachedList();

    static bool cacheLoaded();
    static bool hasPendingSlots();
    static bool IsPending(const std::string& name);
    static size_t pendingCount();
    // Takes the pending names (the cache refresh consumes them).
    static std::vector<std::string> TakePending();
    // Keeps a thumbnail a row read in the cached record of that slot (when it has none), so
    // that later screens have it at once.
    static void StoreThumbnail(const std::string& name, const SharedBytes& thumbnail);

    // ----- Fixed data.

    static constexpr std::string_view MenuObjectName = "SaveBrowserMenu";
    static constexpr std::string_view PopupName = "MessagePopup";
    static constexpr std::string_view PopupContentName = "Content";
    static constexpr std::string_view PopupMessageName = "Message";
    static constexpr std::string_view PopupButtonName = "Button";
    static constexpr std::string_view NewSavePanelName = "NewSavePanel";
    static constexpr std::string_view PanelStatusName = "PanelStatus";
    static constexpr std::array<std::string_view, 2> CancelNames = {"NewSaveCancelButton", "Cancel"};
    static constexpr std::array<std::string_view, 2> CreateNames = {"NewSaveCreateButton", "Create"};
    static constexpr std::array<std::string_view, 2> ImportNames = {"NewSaveImportButton", "Import a file"};
    static constexpr std::array<std::string_view, 2> PictureNames = {"NewSavePictureButton", "Map from a picture"};
    static constexpr std::string_view ConfirmDialogName = "ConfirmDialog";
    static constexpr std::string_view ConfirmMessageName = "ConfirmMessage";
    static constexpr std::string_view ConfirmYesName = "ConfirmYesButton";
    static constexpr std::string_view ConfirmNoName = "ConfirmNoButton";
    static constexpr std::string_view TextAreaName = "Text Area";
    static constexpr std::string_view PreviewStartOption = "Catalogue";
    static constexpr std::string_view PreviewSceneName = PreviewStartPanel::PreviewSceneName;
    static constexpr int EditorSceneIndex = 1;
    static constexpr engine::Color White{1, 1, 1, 1};
    static constexpr engine::Color Red{1, 0, 0, 1};
    static constexpr engine::Color Yellow{1, 0.92156863f, 0.015686275f, 1};
    // Real seconds a row batch may take per frame, with the tab in view and without.
    static constexpr double FastRowBudget = 0.006;
    static constexpr double RowBudget = 0.002;
    // With the tab in view a whole frame of the fill aims at this, a margin under the row
    // budget for a loaded machine; its rows never get less than the floor.
    static constexpr double FastFillFrame = 0.0035;
    static constexpr double FastRowFloor = 0.001;
    static constexpr double FastThumbnailBudget = 0.002;
    static constexpr double ThumbnailBudget = 0.001;
    // A thumbnail is decoded this many rows at a time: small enough that the frame budget is
    // checked often, even on a loaded machine.
    static constexpr int ThumbnailBandRows = 16;
    static constexpr float StatusClearSeconds = 2.0f;
    static constexpr float CachedListDelay = 0.05f;
    static constexpr float ColdListDelay = 1.25f;
    // The decorations' places around which the start-up scatters them, and their angles.
    static constexpr std::array<engine::Vector2, 6> decorationPositions = {
        engine::Vector2{-245, -120}, engine::Vector2{-75, 48},   engine::Vector2{150, 82},
        engine::Vector2{330, -28},   engine::Vector2{255, -118}, engine::Vector2{55, -82}};
    static constexpr std::array<float, 6> decorationAngles = {-8, 6, -4, 10, -6, 4};
    // Legacy leftovers the folder tidy removes.
    static constexpr std::string_view LegacyFolderName = "Legacy";
    static constexpr std::string_view SecondLegacyFolderName = "OldSaves";
    static constexpr std::array<std::string_view, 3> LegacyFileNames = {"index.dat", "settings.dat", "thumbs.db"};

    // ----- Scene references (set by the scene, or found at start).

    engine::Ref<engine::GameObject> listContainer;
    engine::Ref<engine::GameObject> rowPrefab;
    engine::Ref<engine::TMP_Text> statusLabel;
    engine::Ref<engine::TMP_Text> versionLabel;
    engine::Ref<engine::GameObject> loadingRoot;
    engine::Ref<engine::Slider> loadingProgress;
    engine::Ref<engine::CanvasScaler> canvasScaler;
    engine::Ref<engine::Toggle> privacyToggle;
    engine::Ref<engine::TMP_Text> privacyLabel;
    engine::Ref<engine::GameObject> feedPanel;
    engine::Ref<engine::Toggle> fullscreenToggle;
    engine::Ref<engine::TMP_Text> fullscreenLabel;

    engine::Ref<engine::GameObject> detailsPanel;
    engine::Ref<engine::GameObject> noSelectionHint;
    // Shown instead of the hint while the list is built and empty.
    engine::Ref<engine::GameObject> emptyListHint;
    engine::Ref<engine::Image> detailsThumbnail;
    engine::Ref<engine::TMP_Text> detailsNameLabel;
    engine::Ref<engine::TMP_Text> detailsDateLabel;
    engine::Ref<engine::TMP_Text> detailsInfoLabel;
    // Red: why the selected slot cannot be opened; empty when it can.
    engine::Ref<engine::TMP_Text> detailsProblemLabel;
    // Made not interactable for a slot that cannot be opened.
    engine::Ref<engine::Button> openButton;
    engine::Ref<engine::GameObject> backupListContainer;
    engine::Ref<engine::GameObject> backupRowPrefab;
    engine::Ref<engine::TMP_Text> backupEmptyLabel;
    engine::Ref<engine::TMP_InputField> renameField;

    engine::Ref<engine::GameObject> messagePopup;
    engine::Ref<engine::TMP_Text> messageLabel;
    engine::Ref<engine::Button> messageButton;
    engine::Ref<engine::TMP_Text> messageButtonLabel;

    engine::Ref<engine::GameObject> newSavePanel;
    engine::Ref<engine::TMP_InputField> newSaveNameField;
    engine::Ref<engine::Button> newSaveCancelButton;
    engine::Ref<engine::Button> newSaveCreateButton;
    engine::Ref<engine::Button> newSaveImportButton;
    engine::Ref<engine::Button> newSavePictureButton;
    engine::Ref<engine::TMP_Text> panelStatusLabel;
    engine::Ref<engine::GameObject> panelStatusObject;

    engine::Ref<engine::GameObject> confirmDialog;
    engine::Ref<engine::TMP_Text> confirmMessageLabel;
    engine::Ref<engine::Button> confirmYesButton;
    engine::Ref<engine::Button> confirmNoButton;

    // ----- Engine messages.

    // The screen's set-up: its popup, panels and dialog found, before any user action.
    void Awake() override;
    // The menu's start-up.
    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "SaveBrowserMenu"; }

    // ----- The list.

    void OnSavesTabShown() override;
    void OnSavesTabHidden() override;
    void ReloadList();
    void StartListFillIfIdle();
    void StartThumbnailRefresh();
    void StartCacheRefresh();
    void StopAllRoutines();
    void ClearRows();
    // Rebinds the rows to the records of the same name; rows are neither added nor removed.
    void UpdateRows(const std::vector<SaveSlotInfo>& list);

    const std::vector<engine::Ref<SaveBrowserItem>>& rows() const { return rows_; }
    bool listBuilt() const { return listBuilt_; }
    bool fastFill() const { return fastFill_; }
    bool listFilling() const { return Running(listFillRoutine_); }
    bool thumbnailsLoading() const { return Running(thumbnailRoutine_); }
    bool cacheRefreshing() const { return Running(cacheRefreshRoutine_); }
    bool detailsLoading() const { return Running(detailsRoutine_); }
    // Seconds of real time the longest row batch of the last fill took, and its frame count.
    double longestRowBatch() const { return longestRowBatch_; }
    int rowFillFrames() const { return rowFillFrames_; }

    // The clock the budgets are measured with (seconds); tests may replace it.
    static std::function<double()>& BudgetClock();

    // ----- Selection and actions.

    void SelectSlot(const std::string& name);
    void ClearSelection();
    void OpenSelected();
    void OpenPreview(const std::string& option);
    void RestoreBackupAndOpen(const std::string& backupPath);
    void RenameSelected();
    void DuplicateSelected();
    void AskDeleteSelected();
    void ShowDeleteConfirm();
    void ConfirmDelete(const std::string& name);
    void CloseConfirm();
    void ImportSlotFile();
    void HandleImportResult(const engine::FileDialogResult& result);
    void ImportFromPath(const std::string& path);
    void ImportSlotFromPath(const std::string& path) { ImportFromPath(path); }
    void ExportSelected();
    void ShowNewSavePanel();
    void CancelNewSave();
    void CreateNewSave();
    void ImportFromNewSavePanel();
    void ImportPictureFromPanel();
    void StartPictureImport(const std::string& path);
    void OnPictureImportFinished(const std::string& error);

    void SetStatus(const std::string& text, engine::Color colour);
    void SetPanelStatus(const std::string& text, engine::Color colour);
    void ShowError(const std::string& text);
    void ShowInfo(const std::string& text);
    void ShowMessage(const std::string& text, const std::string& buttonLabel, std::function<void()> onClose);

    const std::string& selectedSlot() const { return selectedSlot_; }
    const std::string& pendingNewSlot() const { return pendingNewSlot_; }
    bool pictureImportBusy() const { return pictureImportBusy_; }
    // The latest record of a listed slot (ignoring case); none when not listed.
    const SaveSlotInfo* InfoOf(const std::string& name) const;

    // ----- Details and UI objects.

    void UpdateDetailsLabels(const SaveSlotInfo* record);
    void ShowThumbnail(const SharedBytes& bytes);
    void ClearThumbnail();
    void FillBackupList(const std::string& name);
    void ResetDetailsImage();

    // An active object of that name, else any object of a loaded scene of that name.
    static engine::GameObject* FindObjectByName(std::string_view name);
    void EnsurePopup();
    void EnsureNewSavePanel();
    void EnsureConfirmDialog();
    // The button's object name, or its first text, is one of the names (ignoring case).
    static bool ButtonMatches(const engine::Button* button, std::span<const std::string_view> names);
    // Adds the action once, unless the scene already wires the button to handlerName here.
    void BindButton(engine::Button* button, std::function<void()> action, std::string_view handlerName);
    bool HasPersistentListener(const engine::Button* button, std::string_view handlerName) const;
    static void FixInputTextViewport(engine::TMP_InputField* field);
    static void UseRectClipping(engine::GameObject* object);

    // ----- Start-up.

    void OnPrivacyToggled(bool on);
    void OnFullscreenToggled(bool on);
    void ApplyPrivacyDisplay(bool on);
    void UpdateFullscreenLabel(bool on);
    void InitializeFeed();
    void BuildFullscreenToggle();
    void ScatterDecorations();
    static bool IsMobilePlatform();
    // Removes what older versions left in the save root (the temporary folder's files among
    // them), never anything outside the program's own folders.
    static void ResetSaveFolders();
    static void DeleteFileIfPresent(const std::string& path);
    static void DeleteFilesIn(const std::string& folder);
    static void DeleteFolderIfEmpty(const std::string& folder);
    engine::GameObject* CreateUiObject(const std::string& name, engine::Transform* parent);
    engine::TMP_Text* CreateUiLabel(const std::string& name, engine::Transform* parent);

private:
    static bool Running(const engine::Coroutine& c) { return c && c.isRunning(); }
    void Stop(engine::Coroutine& c);

    engine::IEnumerator ListFillRoutine();
    engine::IEnumerator ThumbnailRoutine();
    engine::IEnumerator CacheRefreshRoutine();
    engine::IEnumerator DetailsRoutine(std::string name);
    engine::IEnumerator DelayedListStartRoutine();
    engine::IEnumerator StatusClearRoutine();
    engine::IEnumerator OpenEditorRoutine();
    engine::IEnumerator PreviewRoutine();
    engine::IEnumerator ImportFromPictureRoutine(std::string path);
    engine::IEnumerator PrepareSaveFoldersRoutine();

    void StartListFill();
    void ShowListHint();
    void SetUpPrivacyAndFeed();
    void SetUpFullscreenToggle();
    // Runs a slot-store action whose write errors would otherwise escape; false after showing
    // the error in red.
    bool Guarded(const std::function<void()>& action);
    void ShowProblem(const std::string& name, const SaveSlotInfo* record);

    std::vector<engine::Ref<SaveBrowserItem>> rows_;
    std::map<std::string, SaveSlotInfo> infoByName_;  // by folded name
    bool listBuilt_ = false;
    bool fastFill_ = false;
    engine::Coroutine listFillRoutine_, thumbnailRoutine_, detailsRoutine_, statusClearRoutine_,
        cacheRefreshRoutine_, pictureRoutine_;
    std::string selectedSlot_;
    std::string pendingNewSlot_;
    bool pictureImportBusy_ = false;
    std::shared_ptr<engine::Sprite> detailsSprite_;
    std::shared_ptr<engine::Texture2D> detailsTexture_;
    double longestRowBatch_ = 0;
    int rowFillFrames_ = 0;
};

// On the saves tab's root: hands the tab bar's hooks to the save browser.
class SaveBrowserTabRelay : public engine::MonoBehaviour, public SavesTabHooks {
public:
    engine::Ref<SaveBrowserMenu> Menu;
    void OnSavesTabShown() override {
        if (Menu) Menu->OnSavesTabShown();
    }
    void OnSavesTabHidden() override {
        if (Menu) Menu->OnSavesTabHidden();
    }
    std::string TypeName() const override { return "SaveBrowserTabRelay"; }
};

} // namespace mireholt
