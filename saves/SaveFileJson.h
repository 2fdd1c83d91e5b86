#pragma once
#include <cstdint>
#include <memory>

#include "saves/SaveData.h"

namespace mireholt {

// The root of a document's text form: the format version and the document.
struct SaveFileJson {
    int32_t version = 0;
    std::shared_ptr<SaveData> data;  // none when the text has no document
};

} // namespace mireholt
