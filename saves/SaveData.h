#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "saves/CustomImageEntry.h"
#include "saves/HotbarEntry.h"
#include "saves/PlacedObjectData.h"

namespace mireholt {

// The saved-layout document. Records are shared objects, so that the editor can keep the very
// record of each piece; a list or array may be absent (none) until SaveDataUpgrader::Normalize
// completes the document, and a list may hold absent entries, which are skipped.
struct SaveData {
    template <class T>
    using List = std::optional<std::vector<std::shared_ptr<T>>>;

    SharedBytes Thumbnail;       // encoded image of the board made at the last save; empty for none
    int32_t BackgroundTab = 0;   // page of the editor's background tab group shown at the save
    SharedBytes ReservedData;    // filled by nothing; kept, copied and counted like content
    List<CustomImageEntry> CustomImages = std::vector<std::shared_ptr<CustomImageEntry>>{};
    List<PlacedObjectData> PlacedObjects = std::vector<std::shared_ptr<PlacedObjectData>>{};
    List<HotbarEntry> HotbarEntries = std::vector<std::shared_ptr<HotbarEntry>>{};
};

} // namespace mireholt
