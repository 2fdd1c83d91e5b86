#pragma once
#include <memory>

#include "saves/LegacySaveFile.h"
#include "saves/SaveData.h"

namespace mireholt {

// Puts documents into their complete form and upgrades older ones.
class SaveDataUpgrader {
public:
    // Completes document in place (missing lists and byte arrays become empty, also the images'
    // arrays) and runs FixHalfScale; returns it. A null document gives a new complete one, on
    // which the repair does not run.
    static std::shared_ptr<SaveData> Normalize(std::shared_ptr<SaveData> document);
    static void Normalize(SaveData& document);

    // Layouts once stored at twice their coordinates are halved: only when at least half of
    // the records are off the board and halving puts every one of them on it. Then X and Y of
    // every record are halved (Z stays) and a warning is logged; otherwise nothing changes.
    static void FixHalfScale(SaveData& document);

    // The board with 0.001 of tolerance: every cell of BoardGeometry and 0.001 beyond.
    static bool IsOnBoard(float x, float y);

    // The document of an older file: its pieces (Position preferred over X, Y, Z), the first
    // piece's tab as the layout's, normalised. A null file or list gives a new empty document
    // without byte arrays.
    static std::shared_ptr<SaveData> FromLegacy(const LegacySaveFile* legacy);
};

} // namespace mireholt
