#pragma once
#include <cstdint>

namespace engine {

// When the shown activity started, in Unix seconds; 0 = not set.
class PresenceActivityTimestamps {
public:
    int64_t start() const { return start_; }
    void SetStart(int64_t seconds) { start_ = seconds; }

private:
    int64_t start_ = 0;
};

} // namespace engine
