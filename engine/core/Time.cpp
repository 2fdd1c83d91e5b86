/*
 * Feeds one delta per frame into the running clocks, and only game time is capped and scaled.
 */
#include "engine/core/Time.h"
#include "engine/core/StaticReset.h"

namespace engine {

void Time::AdvanceFrame(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    realtime_ += realDelta;
    unscaledDeltaTime_ = static_cast<float>(realDelta);
    unscaledTime_ += realDelta;
    // With the default cap of 1/3 and a time scale of 0.5, a 2 s stall moves game time by about
    // 0.167 s.
    double capped = realDelta > maximumDeltaTime_ ? maximumDeltaTime_ : realDelta;
    deltaTime_ = static_cast<float>(capped * timeScale_);
    time_ += deltaTime_;
    ++frameCount_;
}

void Time::Reset() {
    time_ = 0.0;
    deltaTime_ = 0.0f;
    unscaledTime_ = 0.0;
    unscaledDeltaTime_ = 0.0f;
    realtime_ = 0.0;
    frameCount_ = 0;
    timeScale_ = 1.0f;
}

} // namespace engine

[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register(&engine::Time::Reset);
