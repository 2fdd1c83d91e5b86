#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/PresenceActivityTimestamps.h"

namespace engine {

// What rich presence shows: two lines of text and a start time, with the presence service's
// kind values as plain numbers.
class PresenceActivity {
public:
    uint64_t applicationId() const { return applicationId_; }
    void SetApplicationId(uint64_t id) { applicationId_ = id; }
    int type() const { return type_; }
    void SetType(int type) { type_ = type; }
    const std::string& details() const { return details_; }
    void SetDetails(std::string details) { details_ = std::move(details); }
    // None until set: the second line is then left out.
    const std::optional<std::string>& state() const { return state_; }
    void SetState(std::string state) { state_ = std::move(state); }
    int statusDisplayType() const { return statusDisplayType_; }
    void SetStatusDisplayType(int type) { statusDisplayType_ = type; }
    int supportedPlatforms() const { return supportedPlatforms_; }
    void SetSupportedPlatforms(int platforms) { supportedPlatforms_ = platforms; }
    const std::optional<PresenceActivityTimestamps>& timestamps() const { return timestamps_; }
    void SetTimestamps(PresenceActivityTimestamps timestamps) { timestamps_ = timestamps; }

private:
    uint64_t applicationId_ = 0;
    int type_ = 0;
    std::string details_;
    std::optional<std::string> state_;
    int statusDisplayType_ = 0;
    int supportedPlatforms_ = 0;
    std::optional<PresenceActivityTimestamps> timestamps_;
};

} // namespace engine
