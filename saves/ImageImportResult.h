#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "saves/SaveData.h"

namespace mireholt {

// The outcome of one picture import.
struct ImageImportResult {
    bool Success = false;
    std::shared_ptr<SaveData> Data;  // the new layout; none on failure
    std::string Message;             // for the user, on failure
    int32_t PlacedCount = 0;         // records placed
    int32_t FailedCount = 0;         // board cells that received no record
    int32_t BackgroundTab = 0;       // also stored in the layout

    static ImageImportResult Failure(std::string message) {
        ImageImportResult r;
        r.Message = std::move(message);
        return r;
    }
};

} // namespace mireholt
