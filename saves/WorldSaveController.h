#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "editor/PieceOwner.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/TMP_Text.h"
#include "saves/SaveData.h"
#include "shell/AssetCache.h"

namespace mireholt {

class EditorHud;
class GridPiece;
class MapImageExporter;
class TabGroup;

// The editor scene's keeper of the open layout: the live document, one saved record per placed
// piece (the very record object held in the document's list, found by the piece) and the dirty
// flag the autosave reads. Pieces report placement, removal and sprite changes through the three
// hooks; until a layout has been loaded (isReady) hooks and marks do nothing, so the load can
// spawn its pieces quietly and capture their records in one pass. One per scene, reachable as
// Instance while it lives. Main thread only.
class WorldSaveController : public PieceOwner {
public:
    using Record = std::shared_ptr<PlacedObjectData>;

    void Awake() override;
    void OnDestroy() override;
    // Opens the slot the menu handed over (or goes back to the menu when there is none).
    void Start() override;

    // The controller of the current scene; none when there is none or it was destroyed.
    static WorldSaveController* Instance();

    // --- scene values
    // Parent of all placed pieces: its direct children are the pieces.
    engine::GameObject* objectsRoot() const { return objectsRoot_.get(); }
    void SetObjectsRoot(engine::GameObject* root) { objectsRoot_ = root; }
    // Renders the thumbnails; without it saves keep the thumbnail they have.
    engine::Ref<MapImageExporter> Exporter;
    // The background pages: the current page is the document's BackgroundTab.
    engine::Ref<TabGroup> Tabs;
    // The autosave's status line.
    engine::Ref<engine::TMP_Text> StatusText;

    // --- state other components read
    // The live document; none before a layout is loaded. Its lists are changed in place; read
    // them through here, which first applies removals held back during a bulk edit.
    const std::shared_ptr<SaveData>& data() const;
    // Installs the document the load read (the load alone replaces it).
    void SetData(std::shared_ptr<SaveData> data);
    const std::string& slotName() const { return slotName_; }
    void SetSlotName(std::string name) { slotName_ = std::move(name); }
    // A layout has been loaded and its pieces built; set by the load.
    bool isReady() const { return isReady_; }
    void SetReady(bool ready) { isReady_ = ready; }

    // --- dirty tracking
    // Sets the dirty flag of the live, ready Instance; otherwise nothing.
    static void MarkDirty();
    // Sets this controller's dirty flag when it is ready.
    void MarkSelfDirty();
    bool IsDirty() const { return isDirty_; }
    // After a save or a load.
    void ClearDirty() { isDirty_ = false; }

    // --- piece hooks (no effect while not ready, without a document, or for a piece or item
    // that is not live)
    // Adds the piece's record (or refreshes the one it has) and marks dirty.
    void OnPiecePlaced(GridPiece* piece) override;
    // Drops the piece's record, or else the last record that matches it; marks dirty only when
    // a record went. Inside a GridPiece batch, or when the piece is being destroyed, a known
    // record leaves the list later, all in one pass, so that bulk removals stay linear: at the
    // batch end, at the end of the destroy pass, or when data() is read, whichever comes first.
    void OnPieceRemoved(GridPiece* piece) override;
    // The live document's first custom image of that name.
    CustomImageAnswer FindCustomImage(std::string_view name, ItemDefinition::Picture& main,
                                      ItemDefinition::Picture& variant) const override;
    // Takes the held-back records out of the document's list; the GridPiece batch end calls it.
    void ApplyPendingRemovals() const;
    // ApplyPendingRemovals on every live controller that holds some back.
    static void ApplyAllPendingRemovals();
    // Rewrites the piece's record; marks dirty only when a value changed. Never adds a record.
    void OnPieceChanged(GridPiece* piece) override;
    const SaveData* Layout() const override { return data().get(); }

    // Rebuilds the document's placed-object list and the records from the pieces under
    // objectsRoot, in child order, and takes the tab from Tabs.
    void CaptureAll();

    // --- loading
    static constexpr std::string_view MenuSceneName = "MainMenu";
    static constexpr std::string_view EditingPresenceText = "Editing a layout";
    // The two category-2 ids an older version had swapped.
    static constexpr std::string_view SwappedPairA = "Rope";
    static constexpr std::string_view SwappedPairB = "Hemp Rope";
    // Older versions saved some names with their look's suffix; the load cuts these 4 characters.
    static constexpr std::string_view NameSuffix = "_Top";
    // The menu's message for a slot that has files none of which can be read.
    static constexpr std::string_view LoadErrorPrefix = "The save \"";
    static constexpr std::string_view LoadErrorInfix = "\" could not be opened: ";
    // Pieces spawned, and then pieces captured, between two frames of the load.
    static constexpr int SpawnsPerStep = 100;
    static constexpr int CapturesPerStep = 2000;

    // Older item ids and the ids that replace them; ids whose category was corrected; the sorting
    // order of each category (0 → 7, 1 → 1, 2 → 4, 3 → 6, 4 → 6).
    static const std::unordered_map<std::string, std::string>& IdRenames();
    static const std::unordered_map<std::string, int32_t>& CategoryById();
    static int32_t DefaultSortingOrder(int32_t category);
    // Repairs a loaded record in place (ids, the swapped pair, renames, category, sorting order,
    // name suffix); false when it is to be dropped: no id, or (with a warning) a category
    // outside 0 to 4 or a position that is not finite or off the board.
    static bool RepairRecord(PlacedObjectData& record);
    // The swap of the two category-2 ids; whether it applied.
    static bool FixSwappedPair(PlacedObjectData& record);
    // The sprite of a record: the document's own picture for a custom id (the fallback sprite
    // when it cannot be built; none without such an entry), else the content's under the three keys.
    static AssetCache::SpritePtr ResolveSprite(const SaveData* document, const PlacedObjectData& record);
    static AssetCache::SpritePtr ResolveCustomSprite(const SaveData* document, const std::string& id);

    // The item palette's reload, run as a nested routine after the pieces are built and given
    // the progress of the reload (0 to 1); unset until the editor has a palette.
    std::function<engine::IEnumerator(std::function<void(float)>)> ReloadCatalogue;
    // The load ended without a readable layout (or with an error) and the menu is loading.
    bool loadFailed() const { return loadFailed_; }
    // The routine of the load: progress, pieces, records, palette, then ready and armed.
    engine::IEnumerator LoadWorldRoutine();

    // --- saving
    // Texts of the status line and the log.
    static constexpr std::string_view AutosaveMethodName = "AutosaveTick";
    static constexpr std::string_view SavedStatusText = "Saved";
    static constexpr std::string_view SaveFailedPrefix = "Autosave failed: ";
    static constexpr std::string_view GenericSaveErrorText = "the layout could not be written.";
    static constexpr std::string_view AutosaveFailedLogText = "WorldSaveController: the autosave failed";
    static constexpr std::string_view CaptureFailedPrefix = "WorldSaveController: no new thumbnail: ";
    static constexpr std::string_view DeferredCaptureFailedPrefix = "WorldSaveController: the deferred thumbnail failed: ";
    static constexpr std::string_view RewriteFailedPrefix = "WorldSaveController: the thumbnail could not be written: ";
    // Seconds of game time: the first autosave after a load, after a pause, and the period.
    static constexpr float FirstAutosaveDelay = 15.0f;
    static constexpr float ResumedAutosaveDelay = 60.0f;
    static constexpr float AutosavePeriod = 60.0f;
    static constexpr float StatusClearDelay = 1.0f;

    // Writes the slot (and a backup with makeBackup) when ready and not paused, and clears the
    // dirty flag; whether it ran. A save that does not run leaves the flag. withThumbnail lets
    // it take a new thumbnail, onlyIfChanged keeps the present one while it still shows the
    // content, deferThumbnail takes it at the end of the next frame from a snapshot and rewrites
    // the slot then. Write errors are thrown (the dirty flag stays).
    bool Save(bool makeBackup, bool withThumbnail, bool onlyIfChanged, bool deferThumbnail);
    // Leaving the editor: writes the slot even when nothing changed (no backup).
    bool SaveIfNeeded();
    bool SaveNow() { return SaveIfNeeded(); }
    // After a custom image changed: writes with a new thumbnail in every case.
    bool SaveIfAutosave();
    // The autosave: saves with a backup and a deferred thumbnail when ready, not paused and
    // dirty; shows the outcome in StatusText; never throws.
    void AutosaveTick();
    // A routine that waits while the autosave is paused (a map export holds it), then SaveIfNeeded.
    engine::IEnumerator SaveWhenUnpaused();
    // Nestable; the outermost pause cancels a pending autosave, the matching resume re-arms it
    // (60 s, then every 60 s) when it had been pending and the controller is ready.
    void PauseAutosave();
    void ResumeAutosave();
    bool IsAutosavePaused() const { return autosavePauseCount_ > 0; }
    bool IsAutosaveArmed() const { return IsInvoking(std::string(AutosaveMethodName)); }
    // Arms the repeating autosave.
    void ArmAutosave(float firstDelay, float period);
    int saveCounter() const { return saveCounter_; }
    int32_t contentHash() const { return contentHash_; }
    int32_t thumbnailHash() const { return thumbnailHash_; }
    bool hasThumbnail() const { return hasThumbnail_; }
    // A deferred thumbnail waits, or its rewrite of the slot has not reported yet.
    bool thumbnailPending() const { return thumbnailRoutine_.isRunning(); }
    // Hashes and flags as after a load of the current document.
    void ResetSaveState();
    // The record kept for the piece; none when there is none.
    Record RecordOf(const GridPiece* piece) const;
    size_t recordCount() const { return records_.size(); }

    // --- records from pieces
    // A record filled from a live piece: object name; sprite name (object name when the item has
    // no live sprite); category; sorting order; world position. None for a piece or item that is
    // not live, and (refused with a warning) for a category outside 0 to 4 or a position that is
    // not finite.
    static Record CreateRecord(GridPiece* piece);
    // CaptureAll in parts: clears the records, handing the old list to `previous` when given
    // (the objects root, or null when there is none), adds one piece's record (none for a piece
    // without a valid one), takes the tab.
    engine::GameObject* BeginCapture(std::vector<Record>* previous = nullptr);
    void CapturePiece(GridPiece* piece);
    void EndCapture();
    // Overwrites all seven fields from the piece; whether any differed (positions compared
    // approximately). False, leaving the record, when the piece cannot give a valid record.
    static bool UpdateRecord(PlacedObjectData* record, GridPiece* piece);

    // --- change detection and copies
    // A hash of the tab, the reserved bytes, the placed objects and the custom images, the same
    // for the same content within a run (list order, thumbnail and hotbar do not count). 0 for none.
    static int32_t ContentHash(const SaveData* document);
    // The bytes' length folded with every (length ÷ 8)-th byte and the last one; 0 for none or empty.
    static int32_t HashBytes(const SharedBytes& bytes);
    static int32_t HashPlacedObject(const PlacedObjectData* record);
    static int32_t HashCustomImage(const CustomImageEntry* entry);
    static int32_t HashPlacedObjects(const SaveData::List<PlacedObjectData>& list);
    static int32_t HashCustomImages(const SaveData::List<CustomImageEntry>& list);
    // A copy for the deferred thumbnail: new records and entries, shared byte arrays, an empty
    // thumbnail; absent lists become empty and absent elements are left out. None for none.
    static std::shared_ptr<SaveData> Snapshot(const SaveData* document);
    static std::vector<std::shared_ptr<PlacedObjectData>> ClonePlacedObjects(const SaveData::List<PlacedObjectData>& list);
    static std::vector<std::shared_ptr<CustomImageEntry>> CloneCustomImages(const SaveData::List<CustomImageEntry>& list);
    static std::vector<std::shared_ptr<HotbarEntry>> CloneHotbarEntries(const SaveData::List<HotbarEntry>& list);

private:
    struct SaveSwitches {
        bool makeBackup, withThumbnail, onlyIfChanged, deferThumbnail;
    };
    void SaveBody(const SaveSwitches& s);
    bool ShouldCaptureThumbnail(bool withThumbnail, bool onlyIfChanged) const;
    int WriteSlot(bool makeBackup, bool stripThumbnail, std::string& backupPath);
    bool IsCurrentSave(int saveNumber, const std::shared_ptr<SaveData>& snapshot) const;
    void StartDeferredThumbnail(int32_t saveHash, int saveNumber, std::shared_ptr<SaveData> snapshot,
                                std::string backupPath);
    engine::IEnumerator DeferredThumbnailRoutine(int32_t saveHash, int saveNumber, std::shared_ptr<SaveData> snapshot,
                                                 std::string backupPath);
    // A rewrite still on the writer thread writes nothing more (before a later write of the slot).
    void SupersedeRewrite();
    // Blocks until a rewrite still on the writer thread is done with the slot's files.
    void WaitForRewrite();
    engine::IEnumerator StatusClearRoutine();
    void SetStatus(const std::string& text);
    void ReportPaletteProgress(float progress);
    void FailLoad(const std::string& reason);

    bool CanTrack(GridPiece* piece) const;
    void EnsureData();
    bool RemoveRecordByMatch(GridPiece* piece);

    engine::Ref<engine::GameObject> objectsRoot_;
    std::string slotName_;
    std::shared_ptr<SaveData> data_;
    bool isReady_ = false;
    bool isDirty_ = false;
    int autosavePauseCount_ = 0;
    bool autosaveWasPending_ = false;
    int32_t contentHash_ = 0;
    int32_t thumbnailHash_ = 0;
    bool hasThumbnail_ = false;
    int saveCounter_ = 0;
    engine::Coroutine thumbnailRoutine_;
    struct ThumbnailRewrite;
    std::shared_ptr<ThumbnailRewrite> rewrite_;
    engine::Ref<EditorHud> hud_;
    bool loadFailed_ = false;
    // Keyed by the piece's instance id, which is never reused within a run.
    // Its nodes are pooled (a board's thousands, made and dropped with their pieces).
    std::unordered_map<int, Record, std::hash<int>, std::equal_to<int>,
                       engine::BlockPoolAllocator<std::pair<const int, Record>>>
        records_;
    // Records already dropped from records_ that are still in the document's list (each once).
    mutable std::vector<const PlacedObjectData*> pendingRemovals_;
};

} // namespace mireholt
