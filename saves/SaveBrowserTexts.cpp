/*
 * Turns sizes, times and counts into the short strings shown for a layout, with FormatSlotDetails
 * joining the results of the other count and size formatters. The functions keep no state and can
 * be called in any order; their wording comes from the header's constants.
 */
#include "saves/SaveBrowserTexts.h"

#include <ctime>

#include <cstdio>

namespace mireholt::browser_texts {

std::string FormatBytes(int64_t bytes) {
    if (bytes < 1024) return std::to_string(bytes) + std::string(kBytesUnit);
    const double kilobytes = static_cast<double>(bytes) / 1024.0;
    char text[64];
    // The unit is chosen before rounding: 1536 gives "1.5 KB", while 1048575 is still under 1024
    // kilobytes and prints as "1024.0 KB".
    if (kilobytes < 1024) {
        std::snprintf(text, sizeof text, "%.1f", kilobytes);
        return text + std::string(kKilobyteUnit);
    }
    std::snprintf(text, sizeof text, "%.1f", kilobytes / 1024.0);
    return text + std::string(kMegabyteUnit);
}

std::string FormatDate(SaveTime time) {
    if (time <= kEarliestSaveTime) return std::string(kNoDate);
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    if (!::localtime_r(&t, &local)) return std::string(kNoDate);
    char text[64];
    // strftime returns 0 when the text does not fit, leaving the buffer unusable, hence the
    // fallback.
    if (std::strftime(text, sizeof text, kDateFormat, &local) == 0) return std::string(kNoDate);
    return text;
}

std::string FileCountText(int32_t count) {
    // Only exactly 1 takes the singular; zero gives "0 files".
    return count == 1 ? std::string(kOneFile) : std::to_string(count) + std::string(kFileCountSuffix);
}

std::string BackupCountText(int32_t count) {
    return count == 1 ? std::string(kOneBackup) : std::to_string(count) + std::string(kBackupCountSuffix);
}

std::string FormatSlotDetails(int32_t files, int32_t backups, int64_t bytes) {
    return FileCountText(files) + std::string(kSeparator) + BackupCountText(backups) + std::string(kSeparator) +
           FormatBytes(bytes);
}

} // namespace mireholt::browser_texts
