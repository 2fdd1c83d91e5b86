#pragma once
#include <memory>
#include <string>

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

    // Layouts once stored at twice their coordinates are halved: only when at least one record
    // is off the board and halving puts every such record on it. Then X and Y of every record
    // are halved (Z stays) and a warning names the slot (see SlotScope); otherwise nothing changes.
    static void FixHalfScale(SaveData& document);

    // While one lives on this thread, repairs name that slot in their warnings: the slot store
    // opens one around reading a slot's files.
    class SlotScope {
    public:
        explicit SlotScope(std::string slot);
        ~SlotScope();
        SlotScope(const SlotScope&) = delete;
        SlotScope& operator=(const SlotScope&) = delete;
        // The innermost live scope's slot; empty outside every scope.
        static const std::string& Current();

    private:
        std::string previous_;
    };

    // The board with 0.001 of tolerance: every cell of BoardGeometry and 0.001 beyond.
    static bool IsOnBoard(float x, float y);

    // The document of an older file: its pieces (Position preferred over X, Y, Z), the first
    // piece's tab as the layout's, normalised. A null file or list gives a new empty document
    // without byte arrays.
    static std::shared_ptr<SaveData> FromLegacy(const LegacySaveFile* legacy);
};

} // namespace mireholt
