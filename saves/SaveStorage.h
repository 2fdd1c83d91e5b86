#pragma once
#include <cstdint>
#include <vector>

#include "saves/BackupNames.h"
#include "saves/SaveEnvelope.h"
#include "saves/SlotLoader.h"
#include "saves/SlotOperations.h"
#include "saves/SlotStore.h"

namespace mireholt {

// The slot store: the sealed envelope of slot files, writing slots and their timestamped
// backups, finding and describing slots, reading a slot's files wherever this or an older
// version put them, and the slot operations of the save browser. Static; main thread only; it
// keeps no state but the keys and the cached Android folders.
//
// Every file a user would miss is replaced atomically (a temporary beside it, flushed, renamed
// over it), so a crash leaves its old or its new content. A file belongs to slot N when its
// name, without the save-file extension, is N, or (a backup) N + separator + a text that reads
// exactly as a time stamp; names are compared ignoring case.
//
// Each part is a class of its own (SaveEnvelope, SlotStore, SlotLoader, SlotOperations,
// BackupNames); this one name reaches all of them.
class SaveStorage : public SaveEnvelope, public SlotStore, public SlotLoader, public SlotOperations, public BackupNames {
public:
    using Bytes = std::vector<uint8_t>;
    using FileReader = SlotLoader::FileReader;
};

} // namespace mireholt
