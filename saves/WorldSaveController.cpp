/*
 * Keeps the document's list of placed objects in step with the pieces on the board, and supplies
 * the hashes and copies used to compare and snapshot a document. The map from instance id and the
 * document's list share one record per tracked piece, so a refresh through the map changes the
 * document at once. Bulk removals leave the map first and the list later; data(), SetData and
 * OnDestroy apply them before the document is read, replaced or let go. A capture rebuilds map and
 * list from the scene through BeginCapture, CapturePiece and EndCapture, in that order.
 */
#include "saves/WorldSaveController.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

#include "editor/BoardGeometry.h"
#include "editor/GridPiece.h"
#include "editor/ItemCategory.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "shell/TabGroup.h"

namespace mireholt {
namespace {

engine::Ref<WorldSaveController>& InstanceRef() {
    static engine::Ref<WorldSaveController> instance;
    return instance;
}

// Controllers holding back removals; rarely more than one.
std::vector<engine::Ref<WorldSaveController>>& Deferring() {
    // Never deleted, so the list still exists while other statics are destroyed at exit.
    static auto* list = new std::vector<engine::Ref<WorldSaveController>>();
    return *list;
}

// 32-bit arithmetic that wraps, as the hash is defined.
uint32_t Mix(uint32_t h, int32_t v) { return h * 31u + static_cast<uint32_t>(v); }

// Order counts: {1, 2} gives (17 · 31 + 1) · 31 + 2 = 16370, while {2, 1} gives 16400.
int32_t Combine(std::initializer_list<int32_t> values) {
    uint32_t h = 17u;
    for (int32_t v : values) h = Mix(h, v);
    return static_cast<int32_t>(h);
}

int32_t HashString(const std::string& s) {
    // Stable for the run, which is all the comparisons need.
    return static_cast<int32_t>(static_cast<uint32_t>(std::hash<std::string>{}(s)));
}

// Thousandths of a unit: 1.25 and 1.2504 both give 1250, so tiny drift does not change a hash.
int32_t Milli(float v) { return engine::Mathf::RoundToInt(v * 1000.0f); }

template <class T, class F>
int32_t HashList(const SaveData::List<T>& list, F&& element) {
    if (!list) return 0;
    // Sum and exclusive-or do not depend on order, so a reordered list hashes the same. Two equal
    // elements cancel out in x but still count in sum. An absent element adds 0 but counts in the
    // size; an empty list gives 506447, unlike the 0 of an absent one.
    uint32_t sum = 0;
    uint32_t x = 0;
    for (const auto& e : *list) {
        const auto h = static_cast<uint32_t>(element(e.get()));
        sum += h;
        x ^= h;
    }
    return Combine({static_cast<int32_t>(list->size()), static_cast<int32_t>(sum), static_cast<int32_t>(x)});
}

SharedBytes OrEmpty(const SharedBytes& bytes) { return bytes ? bytes : MakeBytes(); }


bool SamePosition(const PlacedObjectData& a, const PlacedObjectData& b) {
    return engine::Mathf::Approximately(a.X, b.X) && engine::Mathf::Approximately(a.Y, b.Y) &&
           engine::Mathf::Approximately(a.Z, b.Z);
}

} // namespace

void WorldSaveController::Awake() {
    InstanceRef() = this;
    // A full board's records from the start: filling the board never rehashes them.
    records_.reserve(static_cast<size_t>(BoardGeometry::CellCount) * ItemCategories::Count);
    // Both hooks are static and hold no pointer to this controller: one looks up Instance when
    // called, the other walks the Deferring list.
    SetBoardHooks({&WorldSaveController::MarkDirty, &WorldSaveController::ApplyAllPendingRemovals});
}

PieceOwner::CustomImageAnswer WorldSaveController::FindCustomImage(std::string_view name, ItemDefinition::Picture& main,
                                                                   ItemDefinition::Picture& variant) const {
    const SaveData* document = data().get();
    if (!document || !document->CustomImages) return CustomImageAnswer::NoLayout;
    for (const auto& entry : *document->CustomImages)
        if (entry && entry->Name == name) {
            // The two outputs are written only when an entry is found; on the other answers they
            // keep what the caller put there.
            main = entry->Png;
            variant = entry->VariantPng;
            return CustomImageAnswer::Found;
        }
    return CustomImageAnswer::NotFound;
}

void WorldSaveController::OnDestroy() {
    // Whatever opens the slot next finds the thumbnail's rewrite done.
    WaitForRewrite();
    ApplyPendingRemovals();
    // A newer controller may have taken the place in its own Awake; its registration must stay.
    if (InstanceRef().get() == this) InstanceRef() = nullptr;
}

// The reference is to the member itself, so after SetData it shows the new document. Copy the
// pointer to hold on to the old one.
const std::shared_ptr<SaveData>& WorldSaveController::data() const {
    ApplyPendingRemovals();
    return data_;
}

void WorldSaveController::SetData(std::shared_ptr<SaveData> data) {
    ApplyPendingRemovals();  // they belong to the document being replaced
    data_ = std::move(data);
}

void WorldSaveController::ApplyPendingRemovals() const {
    if (pendingRemovals_.empty()) return;
    if (data_ && data_->PlacedObjects) {
        // Sorted once, then searched: cheaper than hashing for the tens of thousands a cleared
        // board brings.
        std::sort(pendingRemovals_.begin(), pendingRemovals_.end());
        // Records are matched by address, not by value, so an equal record of another piece stays.
        // The list's own pointer keeps a held-back record alive until this point, so its address
        // cannot pass to a new record meanwhile. The remaining records keep their order.
        std::erase_if(*data_->PlacedObjects, [this](const Record& r) {
            return r && std::binary_search(pendingRemovals_.begin(), pendingRemovals_.end(), r.get());
        });
    }
    pendingRemovals_.clear();
}

void WorldSaveController::ApplyAllPendingRemovals() {
    // The shared list is emptied before the work starts, so a removal held back from here on
    // registers its controller afresh. Controllers destroyed in between are skipped.
    auto list = std::move(Deferring());
    Deferring().clear();
    for (const auto& c : list)
        if (c) c->ApplyPendingRemovals();
}

WorldSaveController* WorldSaveController::Instance() { return InstanceRef().get(); }

void WorldSaveController::MarkDirty() {
    if (WorldSaveController* c = Instance()) c->MarkSelfDirty();
}

void WorldSaveController::MarkSelfDirty() {
    if (isReady_) isDirty_ = true;
}

bool WorldSaveController::CanTrack(GridPiece* piece) const {
    return isReady_ && data_ && piece && piece->definition();
}

void WorldSaveController::EnsureData() {
    if (!data_) data_ = std::make_shared<SaveData>();
    if (!data_->PlacedObjects) data_->PlacedObjects.emplace();
}

WorldSaveController::Record WorldSaveController::RecordOf(const GridPiece* piece) const {
    if (!piece) return nullptr;
    auto it = records_.find(piece->GetInstanceID());
    return it == records_.end() ? nullptr : it->second;
}

bool WorldSaveController::UpdateRecord(PlacedObjectData* record, GridPiece* piece) {
    if (!record) return false;
    // Qualified because this class's own RecordOf, which looks up the map, hides the base's.
    std::optional<PlacedObjectData> v = PieceOwner::RecordOf(piece);
    if (!v) return false;
    // Compared before the move below, which gives v's strings away. A position difference too
    // small for Approximately returns false, yet the record still takes the new position.
    const bool changed = v->Name != record->Name || v->SpriteId != record->SpriteId ||
                         v->Category != record->Category || v->Layer != record->Layer || !SamePosition(*v, *record);
    *record = std::move(*v);
    return changed;
}

WorldSaveController::Record WorldSaveController::CreateRecord(GridPiece* piece) {
    std::optional<PlacedObjectData> v = PieceOwner::RecordOf(piece);
    if (!v) return nullptr;
    // Made and dropped by the board's thousands, next to their pieces.
    return std::allocate_shared<PlacedObjectData>(engine::BlockPoolAllocator<PlacedObjectData>(), std::move(*v));
}

void WorldSaveController::OnPiecePlaced(GridPiece* piece) {
    if (!CanTrack(piece)) return;
    EnsureData();
    auto it = records_.find(piece->GetInstanceID());
    if (it != records_.end()) {
        // Refreshed in place, so the record keeps its position in the list. The result is not
        // used: placing marks dirty even when no value differs.
        UpdateRecord(it->second.get(), piece);
    } else {
        Record r = CreateRecord(piece);
        if (!r) return;
        data_->PlacedObjects->push_back(r);
        records_.emplace(piece->GetInstanceID(), std::move(r));
    }
    if (isReady_) isDirty_ = true;
}

void WorldSaveController::OnPieceRemoved(GridPiece* piece) {
    if (!CanTrack(piece)) return;
    EnsureData();
    auto it = records_.find(piece->GetInstanceID());
    if (it != records_.end()) {
        if (GridPiece::IsBatching() || engine::Object::IsDestroyPending(piece->gameObject())) {
            auto& deferring = Deferring();
            // Registered once per round: the first held-back removal also books the pass after
            // destruction, and later ones only add their record.
            if (std::find(deferring.begin(), deferring.end(), this) == deferring.end()) {
                deferring.emplace_back(this);
                engine::World::Get().CallAfterDestroyPass(&WorldSaveController::ApplyAllPendingRemovals);
            }
            pendingRemovals_.push_back(it->second.get());
        } else {
            ApplyPendingRemovals();
            // The record appears once; pieces removed soon after they were placed (undo, a
            // stroke's own cells) have theirs near the end, so the search starts there.
            auto& list = *data_->PlacedObjects;
            auto pos = std::find(list.rbegin(), list.rend(), it->second);
            // A reverse iterator's base lies one element further on. With the match at index 1,
            // pos.base() is index 2 and next(pos).base() is index 1, the one to erase.
            if (pos != list.rend()) list.erase(std::next(pos).base());
        }
        records_.erase(it);
    } else if (!RemoveRecordByMatch(piece)) {
        return;
    }
    if (isReady_) isDirty_ = true;
}

bool WorldSaveController::RemoveRecordByMatch(GridPiece* piece) {
    if (!data_ || !data_->PlacedObjects || !piece || !piece->definition()) return false;
    // A held-back record with the same values could otherwise be taken for the match, and the
    // record meant here would stay in the list.
    ApplyPendingRemovals();
    std::optional<PlacedObjectData> v = PieceOwner::RecordOf(piece);
    if (!v) return false;
    auto& list = *data_->PlacedObjects;
    // Counts from the last index down to 0 without the unsigned index wrapping, and does nothing
    // for an empty list. Among equal records the latest goes.
    for (size_t i = list.size(); i-- > 0;) {
        const PlacedObjectData* r = list[i].get();
        if (!r) continue;
        if (r->Name == v->Name && r->SpriteId == v->SpriteId && r->Category == v->Category && r->Layer == v->Layer &&
            SamePosition(*r, *v)) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

void WorldSaveController::OnPieceChanged(GridPiece* piece) {
    if (!CanTrack(piece)) return;
    auto it = records_.find(piece->GetInstanceID());
    if (it == records_.end()) return;
    if (UpdateRecord(it->second.get(), piece) && isReady_) isDirty_ = true;
}

void WorldSaveController::CaptureAll() {
    if (engine::GameObject* root = BeginCapture())
        for (engine::Transform* child : root->transform()->children())
            CapturePiece(child->gameObject()->GetComponent<GridPiece>());
    // Runs without a root too: the list is then empty, but the tab is still taken.
    EndCapture();
}

engine::GameObject* WorldSaveController::BeginCapture(std::vector<Record>* previous) {
    EnsureData();
    records_.clear();
    // Dropped rather than applied, since the list they point into is emptied below.
    pendingRemovals_.clear();
    auto& list = *data_->PlacedObjects;
    // Whatever previous held comes into the list by the swap; the clear below discards it.
    if (previous) previous->swap(list);
    list.clear();
    engine::GameObject* root = objectsRoot_.get();
    if (!root) {
        engine::Debug::LogError("WorldSaveController: the objects root is not set; no piece was captured", this);
        return nullptr;
    }
    list.reserve(root->transform()->childCount());
    return root;
}

// Call BeginCapture first: it makes sure of the document and its list, which are used here
// unchecked.
void WorldSaveController::CapturePiece(GridPiece* piece) {
    if (!piece || !piece->definition()) return;
    Record r = CreateRecord(piece);
    if (!r) return;
    data_->PlacedObjects->push_back(r);
    records_[piece->GetInstanceID()] = std::move(r);
}

void WorldSaveController::EndCapture() {
    if (Tabs) data_->BackgroundTab = Tabs->CurrentIndex;
}

int32_t WorldSaveController::HashBytes(const SharedBytes& bytes) {
    if (!bytes || bytes->empty()) return 0;
    const std::vector<uint8_t>& b = *bytes;
    const size_t n = b.size();
    uint32_t h = static_cast<uint32_t>(n);
    // Sampling keeps the cost flat, at most 16 reads however long the array. 100 bytes give step
    // 12, so indices 0, 12 and so on to 96 are read, then the last byte, 99. Below 16 bytes the
    // step is 1 and the whole array is read.
    const size_t step = std::max<size_t>(1, n / 8);
    for (size_t i = 0; i < n; i += step) h = (h * 31u) ^ b[i];
    return static_cast<int32_t>((h * 31u) ^ b[n - 1]);
}

int32_t WorldSaveController::HashPlacedObject(const PlacedObjectData* r) {
    if (!r) return 0;
    return Combine({HashString(r->Name), HashString(r->SpriteId), r->Category, r->Layer, Milli(r->X), Milli(r->Y),
                    Milli(r->Z)});
}

int32_t WorldSaveController::HashCustomImage(const CustomImageEntry* e) {
    if (!e) return 0;
    return Combine({HashString(e->Name), e->Category, HashBytes(e->Png), HashBytes(e->VariantPng)});
}

int32_t WorldSaveController::HashPlacedObjects(const SaveData::List<PlacedObjectData>& list) {
    return HashList(list, &WorldSaveController::HashPlacedObject);
}

int32_t WorldSaveController::HashCustomImages(const SaveData::List<CustomImageEntry>& list) {
    return HashList(list, &WorldSaveController::HashCustomImage);
}

int32_t WorldSaveController::ContentHash(const SaveData* d) {
    if (!d) return 0;
    // Unlike elements inside a list, these four parts have fixed places; changing their order
    // changes every document's hash.
    return Combine({d->BackgroundTab, HashBytes(d->ReservedData), HashPlacedObjects(d->PlacedObjects),
                    HashCustomImages(d->CustomImages)});
}

std::vector<std::shared_ptr<PlacedObjectData>> WorldSaveController::ClonePlacedObjects(
    const SaveData::List<PlacedObjectData>& list) {
    std::vector<std::shared_ptr<PlacedObjectData>> out;
    if (!list) return out;
    out.reserve(list->size());
    // The copies must be new objects, because UpdateRecord overwrites live records in place and
    // would change the snapshot too.
    for (const auto& r : *list)
        if (r) out.push_back(std::make_shared<PlacedObjectData>(*r));
    return out;
}

std::vector<std::shared_ptr<CustomImageEntry>> WorldSaveController::CloneCustomImages(
    const SaveData::List<CustomImageEntry>& list) {
    std::vector<std::shared_ptr<CustomImageEntry>> out;
    if (!list) return out;
    out.reserve(list->size());
    for (const auto& e : *list) {
        if (!e) continue;
        auto copy = std::make_shared<CustomImageEntry>();
        copy->Name = e->Name;
        copy->Category = e->Category;
        // Only the pointer is copied, so large pictures are not duplicated; an absent array
        // becomes an empty one.
        copy->Png = OrEmpty(e->Png);
        copy->VariantPng = OrEmpty(e->VariantPng);
        out.push_back(std::move(copy));
    }
    return out;
}

std::vector<std::shared_ptr<HotbarEntry>> WorldSaveController::CloneHotbarEntries(const SaveData::List<HotbarEntry>& list) {
    std::vector<std::shared_ptr<HotbarEntry>> out;
    if (!list) return out;
    out.reserve(list->size());
    for (const auto& e : *list)
        if (e) out.push_back(std::make_shared<HotbarEntry>(*e));
    return out;
}

// Copies the list as it stands, so pass a document obtained through data(), which has taken
// held-back removals out.
std::shared_ptr<SaveData> WorldSaveController::Snapshot(const SaveData* d) {
    if (!d) return nullptr;
    auto copy = std::make_shared<SaveData>();
    copy->Thumbnail = MakeBytes();
    copy->BackgroundTab = d->BackgroundTab;
    copy->ReservedData = OrEmpty(d->ReservedData);
    copy->CustomImages = CloneCustomImages(d->CustomImages);
    copy->PlacedObjects = ClonePlacedObjects(d->PlacedObjects);
    copy->HotbarEntries = CloneHotbarEntries(d->HotbarEntries);
    return copy;
}

} // namespace mireholt
