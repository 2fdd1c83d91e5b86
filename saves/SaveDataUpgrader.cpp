/*
 * Completes layout documents and repairs or converts older ones: absent lists and byte arrays
 * become empty, and a layout whose stray pieces would all land on the board at half scale is
 * halved. FromLegacy builds records from the older shape, then sends them through the same
 * completion. The slot name in the repair warning travels through a thread-local string that
 * nested scopes swap in and out, so no signature has to carry it.
 */
#include "saves/SaveDataUpgrader.h"

#include <string>

#include "editor/BoardGeometry.h"
#include "engine/core/Debug.h"

namespace mireholt {

std::shared_ptr<SaveData> SaveDataUpgrader::Normalize(std::shared_ptr<SaveData> document) {
    if (!document) {
        auto fresh = std::make_shared<SaveData>();
        fresh->Thumbnail = MakeBytes();
        fresh->ReservedData = MakeBytes();
        return fresh;
    }
    Normalize(*document);
    return document;
}

void SaveDataUpgrader::Normalize(SaveData& document) {
    if (!document.CustomImages) document.CustomImages.emplace();
    if (!document.PlacedObjects) document.PlacedObjects.emplace();
    if (!document.HotbarEntries) document.HotbarEntries.emplace();
    if (!document.ReservedData) document.ReservedData = MakeBytes();
    if (!document.Thumbnail) document.Thumbnail = MakeBytes();
    for (auto& image : *document.CustomImages) {
        if (!image) continue;
        if (!image->Png) image->Png = MakeBytes();
        if (!image->VariantPng) image->VariantPng = MakeBytes();
    }
    FixHalfScale(document);
}

namespace {
// Separate for each thread, so a scope opened on one thread does not change the name another one
// logs.
thread_local std::string currentSlot;
}

// previous_ takes the outer name before the body stores the new one. Nested scopes therefore have
// to end in reverse order, on the thread that opened them.
SaveDataUpgrader::SlotScope::SlotScope(std::string slot) : previous_(std::move(currentSlot)) {
    currentSlot = std::move(slot);
}

SaveDataUpgrader::SlotScope::~SlotScope() { currentSlot = std::move(previous_); }

const std::string& SaveDataUpgrader::SlotScope::Current() { return currentSlot; }

bool SaveDataUpgrader::IsOnBoard(float x, float y) {
    return BoardGeometry::ContainsPosition(x, y, 0.001f);
}

void SaveDataUpgrader::FixHalfScale(SaveData& document) {
    if (!document.PlacedObjects || document.PlacedObjects->empty()) return;
    size_t records = 0, off = 0, onWhenHalved = 0;
    for (const auto& p : *document.PlacedObjects) {
        if (!p) continue;
        ++records;
        if (IsOnBoard(p->X, p->Y)) continue;
        ++off;
        // With 4 of 10 pieces off the board, this must count 4 as well; at 3 the layout is left
        // alone.
        if (IsOnBoard(p->X * 0.5f, p->Y * 0.5f)) ++onWhenHalved;
    }
    // Pieces of a doubled layout near the centre stay on the board, so any number of them may;
    // one piece that halving would not bring back means the layout is not doubled.
    if (off == 0 || onWhenHalved != off) return;
    for (auto& p : *document.PlacedObjects) {
        if (!p) continue;
        p->X *= 0.5f;
        p->Y *= 0.5f;
    }
    const std::string& slot = SlotScope::Current();
    engine::Debug::LogWarning("Save document" + (slot.empty() ? std::string() : " of slot '" + slot + "'") +
                              ": the layout was stored at twice its scale and has been halved (" +
                              std::to_string(records) + " pieces)");
}

std::shared_ptr<SaveData> SaveDataUpgrader::FromLegacy(const LegacySaveFile* legacy) {
    auto document = std::make_shared<SaveData>();
    if (!legacy || !legacy->Objects) return document;
    bool first = true;
    for (const auto& old : *legacy->Objects) {
        if (!old) continue;
        auto record = std::make_shared<PlacedObjectData>();
        record->Name = old->Name;
        record->SpriteId = old->SpriteId;
        record->Category = old->Category;
        record->Layer = old->Layer;
        if (old->Position) {
            record->X = old->Position->x;
            record->Y = old->Position->y;
            record->Z = old->Position->z;
        } else {
            record->X = old->X;
            record->Y = old->Y;
            record->Z = old->Z;
        }
        document->PlacedObjects->push_back(std::move(record));
        // Absent entries are passed over before this, so the tab comes from the first piece that
        // exists, whatever its index.
        if (first) document->BackgroundTab = old->Tab;
        first = false;
    }
    Normalize(*document);
    return document;
}

} // namespace mireholt
