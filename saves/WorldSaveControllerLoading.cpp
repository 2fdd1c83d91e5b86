// Opening the handed-over slot when the editor starts: the read, the repairs of older records, the
// pieces built in one batch over several frames, the records captured, the palette reloaded,
// then ready with the autosave armed.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <future>

#include "editor/BoardGeometry.h"
#include "editor/CustomSpriteCache.h"
#include "editor/EditorNames.h"
#include "editor/GridPiece.h"
#include "editor/ItemCategory.h"
#include "editor/ItemDefinition.h"
#include "editor/PlacementUtility.h"
#include "editor_ui/EditorHud.h"
#include "engine/core/Debug.h"
#include "engine/core/ObjectQueries.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Mathf.h"
#include "saves/SaveFileError.h"
#include "saves/SaveStorage.h"
#include "saves/SavedSprites.h"
#include "saves/WorldSaveController.h"
#include "shell/DiscordPresence.h"
#include "shell/SceneHandoff.h"
#include "shell/SteamSession.h"
#include "shell/TabGroup.h"

namespace mireholt {
namespace {

bool OnBoard(const PlacedObjectData& r) {
    if (!std::isfinite(r.X) || !std::isfinite(r.Y) || !std::isfinite(r.Z)) return false;
    return BoardGeometry::Contains(BoardGeometry::CellOf({r.X, r.Y, r.Z}));
}

// Ends the batch when the load leaves the spawning, however it leaves it.
struct BatchScope {
    bool open = false;
    void Begin() {
        GridPiece::BeginBatch();
        open = true;
    }
    void End() {
        if (open) GridPiece::EndBatch();
        open = false;
    }
    ~BatchScope() { End(); }
};

} // namespace

const std::unordered_map<std::string, std::string>& WorldSaveController::IdRenames() {
    // Ids of earlier versions of the catalogue; "Lamp" was itself renamed later, and one lookup
    // never follows such a chain.
    static const std::unordered_map<std::string, std::string> table = {
        {"Cobblestone", "Stone"},      {"Red Brick", "Brick"},     {"Wood Plank", "Plank"},
        {"Mud", "Dirt"},               {"Wooden Platform", "Platform"}, {"Old Lamp", "Lamp"},
        {"Lamp", "Lantern"},           {"Stone Block Wall", "Stone Wall"}, {"Moss", "Moss Wall"},
    };
    return table;
}

const std::unordered_map<std::string, int32_t>& WorldSaveController::CategoryById() {
    // Items an earlier version filed under another category.
    static const std::unordered_map<std::string, int32_t> table = {
        {"Platform", 2}, {"Ladder", 2}, {"Rope", 2}, {"Glass Wall", 1}, {"Stone", 0},
    };
    return table;
}

int32_t WorldSaveController::DefaultSortingOrder(int32_t category) {
    static constexpr int32_t orders[] = {7, 1, 4, 6, 6};
    return category >= 0 && category < 5 ? orders[category] : 6;
}

bool WorldSaveController::FixSwappedPair(PlacedObjectData& r) {
    if (r.Category != 2) return false;
    if (r.SpriteId == SwappedPairA && r.Name == SwappedPairB) {
        r.SpriteId = SwappedPairB;
        r.Name = SwappedPairA;
        return true;
    }
    if (r.SpriteId == SwappedPairB) {
        r.SpriteId = SwappedPairA;
        if (r.Name == SwappedPairB) r.Name = SwappedPairA;
        return true;
    }
    return false;
}

bool WorldSaveController::RepairRecord(PlacedObjectData& r) {
    if (r.SpriteId.empty()) r.SpriteId = r.Name;
    if (r.Name.empty()) r.Name = r.SpriteId;
    if (r.SpriteId.empty()) return false;
    if (!FixSwappedPair(r)) {
        const auto& renames = IdRenames();
        if (auto it = renames.find(r.SpriteId); it != renames.end()) r.SpriteId = it->second;
        if (auto it = renames.find(r.Name); it != renames.end()) r.Name = it->second;
    }
    if (auto it = CategoryById().find(r.SpriteId); it != CategoryById().end() && it->second != r.Category) {
        r.Category = it->second;
        r.Layer = DefaultSortingOrder(r.Category);
    }
    if (r.Category == 0 && r.Layer == 3) r.Layer = 7;
    if (r.Category == 3 && r.Layer == 5) r.Layer = 6;
    if (r.Name.size() >= NameSuffix.size() && std::string_view(r.Name).ends_with(NameSuffix))
        r.Name.resize(r.Name.size() - NameSuffix.size());
    if (!ItemCategories::IsNamed(static_cast<ItemCategory>(r.Category))) {
        engine::Debug::LogWarning("WorldSaveController: a saved piece of category " + std::to_string(r.Category) +
                                  " was dropped; only categories 0 to 4 exist");
        return false;
    }
    if (!OnBoard(r)) {
        engine::Debug::LogWarning("WorldSaveController: a saved piece off the board or at no finite position was dropped");
        return false;
    }
    return true;
}

AssetCache::SpritePtr WorldSaveController::ResolveCustomSprite(const SaveData* document, const std::string& id) {
    const CustomImageEntry* e = SavedSprites::FindCustomImage(document, id);
    if (!e) return nullptr;
    if (auto sprite = CustomSpriteCache::GetSprite(e->Name, e->Png)) return sprite;
    return AssetCache::Load(EditorNames::CustomImageFallbackSpriteKey);
}

AssetCache::SpritePtr WorldSaveController::ResolveSprite(const SaveData* document, const PlacedObjectData& record) {
    if (SavedSprites::IsCustomId(record.SpriteId)) return ResolveCustomSprite(document, record.SpriteId);
    return SavedSprites::CatalogueSprite(record);
}

void WorldSaveController::Start() {
    if (!SceneHandoff::HasPendingSave()) {
        engine::SceneManager::LoadScene(std::string(MenuSceneName));
        return;
    }
    slotName_ = *SceneHandoff::PendingSave;
    SteamSession::SetRichPresence(EditingPresenceText, slotName_);
    DiscordPresence::SetPresence(EditingPresenceText, slotName_);
    if (!data_) data_ = std::make_shared<SaveData>();
    hud_ = engine::FindAnyObjectByType<EditorHud>();
    StartCoroutine(LoadWorldRoutine());
}

// Progress 0; read the slot on a worker thread (a slot that has files none of which reads goes
// back to the menu untouched); repair and spawn every record inside one batch, yielding every
// 100 pieces (progress up to 0.65); select the saved tab; capture the records from the pieces,
// 2000 a frame, and take the hashes (0.75); reload the palette (0.75 to 0.98); then ready,
// overlay hidden, autosave armed (15 s, then every 60 s).
engine::IEnumerator WorldSaveController::LoadWorldRoutine() {
    isReady_ = false;
    loadFailed_ = false;
    CancelInvoke(std::string(AutosaveMethodName));
    if (!hud_) hud_ = engine::FindAnyObjectByType<EditorHud>();
    if (hud_) hud_->ShowProgress(0);
    co_yield nullptr;

    std::string error;
    {
        BatchScope batch;
        try {
            CustomSpriteCache::Clear();
            // A full board takes longer to read, decrypt and decode than a frame may: that is done
            // on a thread of its own while frames go on.
            struct Read {
                std::shared_ptr<SaveData> document;
                bool read = false;
                SaveFileProblem why;
            };
            std::future<Read> reading = std::async(std::launch::async, [slot = slotName_] {
                Read r;
                bool moved = false;
                r.read = SaveStorage::TryLoad(slot, r.document, moved, &r.why);
                return r;
            });
            while (reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready) co_yield nullptr;
            Read outcome = reading.get();
            std::shared_ptr<SaveData> loaded = std::move(outcome.document);
            const bool read = outcome.read;
            const SaveFileProblem why = outcome.why;
            // No file at all is a new slot; anything else that did not read is an error.
            if (!read && why.kind != SaveFileError::Kind::NoFile) error = std::string(why.Reason());
            if (read && loaded) {
                SetData(loaded);
                static const std::vector<Record> kNone;
                const std::vector<Record>& records = loaded->PlacedObjects ? *loaded->PlacedObjects : kNone;
                const int total = static_cast<int>(records.size());
                int spawned = 0;
                batch.Begin();
                for (const Record& source : records) {
                    if (!source) continue;
                    PlacedObjectData& record = *source;
                    if (!RepairRecord(record)) continue;
                    // Pieces of one look share one copy of their item.
                    ItemDefinition* definition = nullptr;
                    if (auto sprite = ResolveSprite(loaded.get(), record)) {
                        ItemDefinition::Picture png, variant;
                        if (SavedSprites::IsCustomId(record.SpriteId))
                            if (const CustomImageEntry* e = SavedSprites::FindCustomImage(loaded.get(), record.SpriteId)) {
                                png = e->Png;
                                variant = e->VariantPng;
                            }
                        definition = ItemDefinition::SharedCopy(record.Name, sprite,
                                                                static_cast<ItemCategory>(record.Category), record.Layer,
                                                                png, variant);
                    } else {
                        definition = ItemDefinition::SharedCopy(record.Name,
                                                                AssetCache::Load(SavedSprites::PlaceholderSpriteKey),
                                                                ItemCategory::Front, 7, nullptr, nullptr);
                    }
                    PlacementUtility::SpawnPlacedObject(objectsRoot_->transform(), {record.X, record.Y, record.Z},
                                                        definition, this);
                    if (++spawned % SpawnsPerStep == 0) {
                        if (hud_)
                            hud_->SetProgress(0.65f * (total < 1 ? 1.0f
                                                                 : engine::Mathf::Clamp01(static_cast<float>(spawned) /
                                                                                          static_cast<float>(total))));
                        co_yield nullptr;
                    }
                }
                batch.End();
                if (hud_) hud_->SetProgress(0.65f);
                co_yield nullptr;
                if (Tabs) Tabs->SelectTab(loaded->BackgroundTab);
            }
        } catch (const std::exception& e) {
            error = e.what();
            engine::Debug::LogError("WorldSaveController: the load of '" + slotName_ + "' failed: " + error, this);
        }
    }
    if (!error.empty()) {
        FailLoad(error);
        co_return;
    }

    // The records are taken from the pieces a part a frame (nothing edits the board before the
    // layout is ready; a piece gone meanwhile is skipped), the records read from the file let go
    // of a part at a time alongside, then hashed in a frame of their own.
    std::vector<Record> previous;
    if (engine::GameObject* root = BeginCapture(&previous)) {
        std::vector<engine::Ref<engine::GameObject>> pieces;
        pieces.reserve(static_cast<size_t>(root->transform()->childCount()));
        for (engine::Transform* child : root->transform()->children()) pieces.emplace_back(child->gameObject());
        size_t captured = 0;
        for (const engine::Ref<engine::GameObject>& piece : pieces) {
            if (piece) CapturePiece(piece->GetComponent<GridPiece>());
            if (++captured % CapturesPerStep == 0) {
                previous.resize(previous.size() - std::min(previous.size(), static_cast<size_t>(CapturesPerStep)));
                co_yield nullptr;
            }
        }
        previous.clear();
        co_yield nullptr;
    }
    previous.clear();
    EndCapture();
    ResetSaveState();
    if (hud_) hud_->SetProgress(0.75f);
    if (ReloadCatalogue) {
        if (hud_) hud_->SetProgress(0.75f);
        // Named locals, never temporaries, in a co_yield: GCC 12 destroys such temporaries twice,
        // and the second release of this handle freed the controller's handle state early.
        std::function<void(float)> report = [self = engine::Ref<WorldSaveController>(this)](float p) {
            if (self) self->ReportPaletteProgress(p);
        };
        engine::IEnumerator palette = ReloadCatalogue(report);
        co_yield std::move(palette);
    }
    isReady_ = true;
    if (hud_) hud_->HideProgress();
    ArmAutosave(FirstAutosaveDelay, AutosavePeriod);
}

void WorldSaveController::ReportPaletteProgress(float progress) {
    if (hud_) hud_->SetProgress(0.75f + 0.23f * engine::Mathf::Clamp01(progress));
}

// The slot stays as it is on disk; the menu shows why it did not open.
void WorldSaveController::FailLoad(const std::string& reason) {
    loadFailed_ = true;
    if (hud_) hud_->HideProgress();
    SceneHandoff::SetPendingLoadError(std::string(LoadErrorPrefix) + slotName_ + std::string(LoadErrorInfix) + reason);
    SceneHandoff::ClearPendingSave();
    engine::SceneManager::LoadScene(std::string(MenuSceneName));
}

} // namespace mireholt
