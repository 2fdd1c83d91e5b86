#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "saves/LegacyPlacedObject.h"

namespace mireholt {

// The layout document of older versions, read from XML and upgraded, never written.
struct LegacySaveFile {
    // The pieces; absent entries are skipped by the upgrade.
    std::optional<std::vector<std::shared_ptr<LegacyPlacedObject>>> Objects =
        std::vector<std::shared_ptr<LegacyPlacedObject>>{};
};

} // namespace mireholt
