#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "saves/SaveData.h"

namespace mireholt {

class GridPiece;

// The editor scene's keeper of the open layout: the live document, one saved record per placed
// piece (the very record object held in the document's list, found by the piece) and the dirty
// flag the autosave reads. Pieces report placement, removal and sprite changes through the three
// hooks; until a layout has been loaded (isReady) hooks and marks do nothing, so the load can
// spawn its pieces quietly and capture their records in one pass. One per scene, reachable as
// Instance while it lives. Main thread only.
class WorldSaveController : public engine::MonoBehaviour {
public:
    using Record = std::shared_ptr<PlacedObjectData>;

    void Awake() override;
    void OnDestroy() override;

    // The controller of the current scene; none when there is none or it was destroyed.
    static WorldSaveController* Instance();

    // --- scene values
    // Parent of all placed pieces: its direct children are the pieces.
    engine::GameObject* objectsRoot() const { return objectsRoot_.get(); }
    void SetObjectsRoot(engine::GameObject* root) { objectsRoot_ = root; }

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
    void OnPiecePlaced(GridPiece* piece);
    // Drops the piece's record, or else the last record that matches it; marks dirty only when
    // a record went. Inside a GridPiece batch, or when the piece is being destroyed, a known
    // record leaves the list later, all in one pass, so that bulk removals stay linear: at the
    // batch end, at the end of the destroy pass, or when data() is read, whichever comes first.
    void OnPieceRemoved(GridPiece* piece);
    // Takes the held-back records out of the document's list; the GridPiece batch end calls it.
    void ApplyPendingRemovals() const;
    // ApplyPendingRemovals on every live controller that holds some back.
    static void ApplyAllPendingRemovals();
    // Rewrites the piece's record; marks dirty only when a value changed. Never adds a record.
    void OnPieceChanged(GridPiece* piece);

    // Rebuilds the document's placed-object list and the records from the pieces under
    // objectsRoot, in child order.
    void CaptureAll();
    // The record kept for the piece; none when there is none.
    Record RecordOf(const GridPiece* piece) const;
    size_t recordCount() const { return records_.size(); }

    // --- records from pieces
    // A record filled from a live piece: object name; sprite name (object name when the item has
    // no live sprite); category; sorting order; world position. None for a piece or item that is
    // not live, and (refused with a warning) for a category outside 0 to 4 or a position that is
    // not finite.
    static Record CreateRecord(GridPiece* piece);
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
    bool CanTrack(GridPiece* piece) const;
    void EnsureData();
    bool RemoveRecordByMatch(GridPiece* piece);

    engine::Ref<engine::GameObject> objectsRoot_;
    std::string slotName_;
    std::shared_ptr<SaveData> data_;
    bool isReady_ = false;
    bool isDirty_ = false;
    // Keyed by the piece's instance id, which is never reused within a run.
    std::unordered_map<int, Record> records_;
    // Records already dropped from records_ that are still in the document's list.
    mutable std::unordered_set<const PlacedObjectData*> pendingRemovals_;
};

} // namespace mireholt
